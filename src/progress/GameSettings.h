// The player's settings of this machine, beside the preference store's progress (Progress.h):
// graphics, the window, the view, the mouse and controller, key bindings, the interface and
// the difficulty, as typed accessors on the settings file (platform/config/SettingsFile.h). No
// other code spells a key; each is read with its one default, and every set writes the file.
//
//   key                      values                              default
//   graphics.quality         low, medium, high, auto             auto
//   window.mode              windowed, fullscreen                windowed
//   window.vsync             on, off                             on
//   window.frame_cap         0 (none) or 30 to 500 frames a s    0
//   view.field_of_view       60 to 100 degrees (vertical)        65
//   mouse.sensitivity        0.1 to 5 (1: the kit's own rate)    1
//   mouse.invert_y           on, off                             off
//   gamepad.sensitivity      0.1 to 5                            1
//   gamepad.invert_y         on, off                             off
//   interface.scale          0.7 to 1.2                          1
//   interface.captions       on, off                             off
//   interface.enemy_marks    red, contrast                       red
//   game.difficulty          easy, normal, hard                  normal
//   bind.ACTION, pad.ACTION  key names (InputBindings.h)         the table's defaults
//
// Check reads the file once at start: a value it cannot use is reported with the file and line
// and the default it falls back on, and is kept in the file as a comment when it is next
// written. Reads then never meet a bad value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/InputBindings.h"
#include "platform/render/GraphicsQuality.h"

namespace fo {

class SettingsFile;

enum class EnemyMarks : std::uint8_t { kRed, kContrast };
enum class Difficulty : std::uint8_t { kEasy, kNormal, kHard };

class GameSettings {
 public:
  static constexpr float kMinFieldOfView = 60.0f;
  static constexpr float kMaxFieldOfView = 100.0f;
  static constexpr float kDefaultFieldOfView = 65.0f;
  static constexpr float kMinLookSensitivity = 0.1f;
  static constexpr float kMaxLookSensitivity = 5.0f;
  static constexpr float kMinInterfaceScale = 0.7f;
  static constexpr float kMaxInterfaceScale = 1.2f;
  static constexpr int kMinFrameCap = 30;
  static constexpr int kMaxFrameCap = 500;
  // The first lines of a new settings file.
  static constexpr std::string_view kHeader =
      "Field Ops settings: one \"key = value\" a line; \"#\" starts a comment.\n"
      "The game rewrites a value where it stands when it is changed in the settings panel, and\n"
      "keeps the rest of this file as it is. A value it cannot use is named on standard error\n"
      "(and in the game's log) with its line, and the default is used instead.";

  explicit GameSettings(SettingsFile& file) : file_(&file) {}

  GraphicsQuality Quality() const;
  void SetQuality(GraphicsQuality quality);
  bool Fullscreen() const;
  void SetFullscreen(bool fullscreen);
  bool Vsync() const;
  void SetVsync(bool vsync);
  int FrameCap() const;  // frames a second at most, 0 for none
  void SetFrameCap(int cap);
  float FieldOfView() const;  // vertical degrees at the hip
  void SetFieldOfView(float degrees);
  float MouseSensitivity() const;
  void SetMouseSensitivity(float factor);
  bool InvertMouseY() const;
  void SetInvertMouseY(bool invert);
  float GamepadSensitivity() const;
  void SetGamepadSensitivity(float factor);
  bool InvertGamepadY() const;
  void SetInvertGamepadY(bool invert);
  float InterfaceScale() const;
  void SetInterfaceScale(float scale);
  bool Captions() const;
  void SetCaptions(bool captions);
  EnemyMarks Marks() const;
  void SetMarks(EnemyMarks marks);
  Difficulty GameDifficulty() const;
  void SetDifficulty(Difficulty difficulty);

  // The file's bindings over the table's defaults.
  void ReadBindings(InputBindings& bindings) const;
  // Every side of every action that the file does not hold as the table has it now.
  void WriteBindings(const InputBindings& bindings);

  // Checks what the file gives: each value that cannot be used (a key the game does not know
  // counts as one too) is reported through `report` as "FILE:LINE: reason", rejected, and read
  // as its default from then on; each problem the file's form has is reported the same way.
  static void Check(SettingsFile& file, const std::function<void(const std::string&)>& report);

  // The value the game reads the key as while the file does not give it; nothing for a key that
  // is not a setting.
  static std::optional<std::string> DefaultText(std::string_view key);

  // Names of the choices, as the file and the settings panel spell them.
  static std::string_view DifficultyName(Difficulty difficulty);
  static std::string_view MarksName(EnemyMarks marks);

 private:
  std::string_view Value(std::string_view key) const;
  void SetValue(std::string_view key, std::string_view value);
  float Real(std::string_view key) const;
  void SetReal(std::string_view key, float value, float min, float max);
  bool On(std::string_view key) const;

  SettingsFile* file_;
};

}  // namespace fo
