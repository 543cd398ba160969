/*
 * Maps typed getters and setters onto text values in a settings file, with one table, kSpecs,
 * giving each plain key its default, its file comment and its accepted values. A getter goes
 * through Value, which takes the file's text or else the table's default, and then parses it; a
 * setter turns its argument into text and hands it to the file with the table's comment. Key
 * bindings take a separate path, since their keys are built from a prefix and an action id and
 * their defaults come from InputBindings. Check is meant to run before the getters, so that what
 * it rejects is already read as the default.
 */
#include "progress/GameSettings.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/config/SettingsFile.h"
#include "platform/core/InputText.h"

namespace fo {
namespace {

// How a value is judged: one of the listed words, a number between min and max, or a whole number
// that is 0 or lies in the frame cap's range. The last has its own kind because a plain minimum
// and maximum cannot express the gap from 1 to 29.
enum class Kind { kChoice, kReal, kFrameCap };

// One row of the table. The text is held as views, so a row has to be built from literals or other
// text that lives as long as the program.
struct Spec {
  std::string_view key;
  std::string_view fallback;
  std::string_view comment;
  Kind kind;
  // Unused slots stay empty and must come last: ChoicesText stops counting at the first empty one.
  std::array<std::string_view, 4> choices{};
  // Doubles, so that a message names 0.1 and not the float nearest to it.
  double min = 0.0;
  double max = 0.0;
};

constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";
constexpr std::array<std::string_view, 4> kOnOff{kOn, kOff};

constexpr std::string_view kQuality = "graphics.quality";
constexpr std::string_view kWindowMode = "window.mode";
constexpr std::string_view kVsync = "window.vsync";
constexpr std::string_view kFrameCap = "window.frame_cap";
constexpr std::string_view kFieldOfView = "view.field_of_view";
constexpr std::string_view kMouseSensitivity = "mouse.sensitivity";
constexpr std::string_view kMouseInvert = "mouse.invert_y";
constexpr std::string_view kPadSensitivity = "gamepad.sensitivity";
constexpr std::string_view kPadInvert = "gamepad.invert_y";
constexpr std::string_view kInterfaceScale = "interface.scale";
constexpr std::string_view kCaptions = "interface.captions";
constexpr std::string_view kMarks = "interface.enemy_marks";
constexpr std::string_view kDifficulty = "game.difficulty";
constexpr std::string_view kWindowed = "windowed";
constexpr std::string_view kFullscreen = "fullscreen";
constexpr std::string_view kKeysPrefix = "bind.";
constexpr std::string_view kPadPrefix = "pad.";

// Indexed by the enum's number, so the order has to follow Difficulty, as that of kMarksNames has
// to follow EnemyMarks. The words are also what the file stores, so renaming one makes existing
// files fail Check.
constexpr std::array<std::string_view, 3> kDifficultyNames{"easy", "normal", "hard"};
constexpr std::array<std::string_view, 2> kMarksNames{"red", "contrast"};

// The ranges here repeat the limits in the header, and both must change together. Check and Real
// use these, while the setters clamp to the header's: if only kMaxFieldOfView rose to 110, a
// setter could store 105, which Real would refuse and read as 65.
const std::array<Spec, 13> kSpecs{{
    {kQuality,
     "auto",
     "Graphics quality: low, medium, high or auto (chosen for the graphics driver).",
     Kind::kChoice,
     {"low", "medium", "high", "auto"}},
    {kWindowMode,
     kWindowed,
     "windowed or fullscreen (F11 switches, and is remembered).",
     Kind::kChoice,
     {kWindowed, kFullscreen}},
    {kVsync, kOn, "Wait for the display's refresh: on or off.", Kind::kChoice, kOnOff},
    {kFrameCap, "0", "Frames a second at most: 0 for no cap, or 30 to 500.", Kind::kFrameCap},
    {kFieldOfView,
     "65",
     "Field of view, vertical degrees, 60 to 100; sights zoom from it.",
     Kind::kReal,
     {},
     60.0,
     100.0},
    {kMouseSensitivity,
     "1",
     "Mouse look, 0.1 to 5 times the usual rate.",
     Kind::kReal,
     {},
     0.1,
     5.0},
    {kMouseInvert, kOff, "Moving the mouse forward looks down: on or off.", Kind::kChoice, kOnOff},
    {kPadSensitivity,
     "1",
     "Controller look (right stick), 0.1 to 5 times the usual rate.",
     Kind::kReal,
     {},
     0.1,
     5.0},
    {kPadInvert, kOff, "Pushing the right stick forward looks down: on or off.", Kind::kChoice,
     kOnOff},
    {kInterfaceScale,
     "1",
     "Size of the interface, 0.7 to 1.2 (menus grow no larger than 1).",
     Kind::kReal,
     {},
     0.7,
     1.2},
    {kCaptions, kOff, "Captions of the soldiers' voices: on or off.", Kind::kChoice, kOnOff},
    {kMarks,
     "red",
     "Enemy marks on the minimap: red (red dots) or contrast (yellow diamonds, dark rim).",
     Kind::kChoice,
     {kMarksNames[0], kMarksNames[1]}},
    {kDifficulty,
     "normal",
     "Enemies' damage, reaction and aim: easy, normal or hard.",
     Kind::kChoice,
     {kDifficultyNames[0], kDifficultyNames[1], kDifficultyNames[2]}},
}};

// Null means the key is not in the table, which is also the answer for every binding key; callers
// other than Real test for it.
const Spec* FindSpec(std::string_view key) {
  for (const Spec& spec : kSpecs) {
    if (spec.key == key) return &spec;
  }
  return nullptr;
}

// Counts first, so that the loop knows which word is last and joins it with "or": four choices
// give "low, medium, high or auto", two give "on or off".
std::string ChoicesText(const Spec& spec) {
  std::string text;
  std::size_t count = 0;
  while (count < spec.choices.size() && !spec.choices[count].empty())
    ++count;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += spec.choices[i];
  }
  return text;
}

// Why the value cannot be used, or "" when it can.
std::string Problem(const Spec& spec, std::string_view value) {
  std::string error;
  switch (spec.kind) {
    case Kind::kChoice:
      for (std::string_view choice : spec.choices) {
        // The emptiness test matters for rows with fewer than four choices: without it an empty
        // value would equal an unused slot and be accepted.
        if (!choice.empty() && choice == value) return {};
      }
      return std::string(spec.key) + " must be " + ChoicesText(spec) + ", got \"" +
             Excerpt(value, 40) + "\"";
    case Kind::kReal:
      // Only the error text is wanted here; the number itself is parsed again by Real when it is
      // read.
      ReadNumber(value, spec.min, spec.max, spec.key, error);
      return error;
    case Kind::kFrameCap: {
      const auto cap = ReadWholeNumber(value, 0, GameSettings::kMaxFrameCap, spec.key, error);
      // The range check above lets 0 to 500 through, so 15 passes it and is caught here, while 0
      // stays valid as no cap. The message spells the limits out and has to follow the constants.
      if (cap && *cap > 0 && *cap < GameSettings::kMinFrameCap) {
        error = std::string(spec.key) + " must be 0 or from 30 to 500, got " + std::string(value);
      }
      return error;
    }
  }
  return {};
}

std::string RealText(float value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

std::string BindingKey(std::string_view prefix, std::string_view id) {
  return std::string(prefix) + std::string(id);
}

std::string BindingComment(const InputAction& action, BindingSide side) {
  return std::string(side == BindingSide::kPad ? "Controller" : "Keys and mouse buttons") +
         " for " + std::string(action.caption) + " (at most two, or none).";
}

}  // namespace

// Does no checking of its own. A key that is in neither the file nor the table gives an empty
// view.
std::string_view GameSettings::Value(std::string_view key) const {
  if (auto given = file_->Get(key)) return *given;
  const Spec* spec = FindSpec(key);
  return spec != nullptr ? spec->fallback : std::string_view{};
}

// Stores the text unchecked, so callers must pass a value that Check would accept at the next
// start.
void GameSettings::SetValue(std::string_view key, std::string_view value) {
  const Spec* spec = FindSpec(key);
  file_->Set(key, value, spec != nullptr ? spec->comment : std::string_view{});
}

// Read every frame by some (the field of view), so it allocates nothing: Check has refused what
// is not a number in range, and the default stands in for anything else.
float GameSettings::Real(std::string_view key) const {
  // The lambda uses spec without a test, so the key has to be one from the table, and one whose
  // limits are filled in.
  const Spec* spec = FindSpec(key);
  const auto parse = [spec](std::string_view text) -> std::optional<float> {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so 70deg is refused, and isfinite keeps out inf and nan,
    // which from_chars accepts. The limits are narrowed to float before comparing: 0.7f is
    // slightly below the double 0.7 and 1.2f slightly above 1.2, so both ends of the interface
    // scale would otherwise be refused.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < static_cast<float>(spec->min) || value > static_cast<float>(spec->max)) {
      return std::nullopt;
    }
    return value;
  };
  return parse(Value(key)).value_or(parse(spec->fallback).value_or(0.0f));
}

void GameSettings::SetReal(std::string_view key, float value, float min, float max) {
  // Infinity and NaN leave the stored value as it was; clamp alone would let NaN through. Other
  // values move to the nearest limit, so a field of view of 120 is stored as 100.
  if (!std::isfinite(value)) return;
  SetValue(key, RealText(std::clamp(value, min, max)));
}

// Anything but the exact word on counts as off. A switch the file does not give still follows its
// table default, so vsync is then on.
bool GameSettings::On(std::string_view key) const {
  return Value(key) == kOn;
}

GraphicsQuality GameSettings::Quality() const {
  return ParseGraphicsQuality(Value(kQuality)).value_or(GraphicsQuality::Auto);
}
void GameSettings::SetQuality(GraphicsQuality quality) {
  // The name has to be one of the words in the quality row, or Check would reject the stored value
  // at the next start.
  SetValue(kQuality, GraphicsQualityName(quality));
}

bool GameSettings::Fullscreen() const {
  return Value(kWindowMode) == kFullscreen;
}
void GameSettings::SetFullscreen(bool fullscreen) {
  SetValue(kWindowMode, fullscreen ? kFullscreen : kWindowed);
}

bool GameSettings::Vsync() const {
  return On(kVsync);
}
void GameSettings::SetVsync(bool vsync) {
  SetValue(kVsync, vsync ? kOn : kOff);
}

int GameSettings::FrameCap() const {
  std::string ignored;
  const auto cap = ReadWholeNumber(Value(kFrameCap), 0, kMaxFrameCap, kFrameCap, ignored);
  // Applies the same rule as Problem, so a value that slipped past Check, such as 20, reads as no
  // cap.
  return cap && (*cap == 0 || *cap >= kMinFrameCap) ? static_cast<int>(*cap) : 0;
}
void GameSettings::SetFrameCap(int cap) {
  // 0 is left alone because it means no cap; clamping it would turn it into 30. Other values move
  // into the range: 10 becomes 30 and 900 becomes 500.
  if (cap != 0) cap = std::clamp(cap, kMinFrameCap, kMaxFrameCap);
  SetValue(kFrameCap, std::to_string(std::max(cap, 0)));
}

float GameSettings::FieldOfView() const {
  return Real(kFieldOfView);
}
void GameSettings::SetFieldOfView(float degrees) {
  SetReal(kFieldOfView, degrees, kMinFieldOfView, kMaxFieldOfView);
}

float GameSettings::MouseSensitivity() const {
  return Real(kMouseSensitivity);
}
void GameSettings::SetMouseSensitivity(float factor) {
  SetReal(kMouseSensitivity, factor, kMinLookSensitivity, kMaxLookSensitivity);
}
bool GameSettings::InvertMouseY() const {
  return On(kMouseInvert);
}
void GameSettings::SetInvertMouseY(bool invert) {
  SetValue(kMouseInvert, invert ? kOn : kOff);
}

float GameSettings::GamepadSensitivity() const {
  return Real(kPadSensitivity);
}
void GameSettings::SetGamepadSensitivity(float factor) {
  SetReal(kPadSensitivity, factor, kMinLookSensitivity, kMaxLookSensitivity);
}
bool GameSettings::InvertGamepadY() const {
  return On(kPadInvert);
}
void GameSettings::SetInvertGamepadY(bool invert) {
  SetValue(kPadInvert, invert ? kOn : kOff);
}

float GameSettings::InterfaceScale() const {
  return Real(kInterfaceScale);
}
void GameSettings::SetInterfaceScale(float scale) {
  SetReal(kInterfaceScale, scale, kMinInterfaceScale, kMaxInterfaceScale);
}

bool GameSettings::Captions() const {
  return On(kCaptions);
}
void GameSettings::SetCaptions(bool captions) {
  SetValue(kCaptions, captions ? kOn : kOff);
}

std::string_view GameSettings::MarksName(EnemyMarks marks) {
  return kMarksNames[static_cast<std::size_t>(marks)];
}
EnemyMarks GameSettings::Marks() const {
  // Only contrast is compared, so any other text reads as red, the default.
  return Value(kMarks) == MarksName(EnemyMarks::kContrast) ? EnemyMarks::kContrast
                                                           : EnemyMarks::kRed;
}
void GameSettings::SetMarks(EnemyMarks marks) {
  SetValue(kMarks, MarksName(marks));
}

std::string_view GameSettings::DifficultyName(Difficulty difficulty) {
  return kDifficultyNames[static_cast<std::size_t>(difficulty)];
}
Difficulty GameSettings::GameDifficulty() const {
  const std::string_view value = Value(kDifficulty);
  // Normal is not tried, since it is also the result for text that matches nothing.
  for (Difficulty difficulty : {Difficulty::kEasy, Difficulty::kHard}) {
    if (value == DifficultyName(difficulty)) return difficulty;
  }
  return Difficulty::kNormal;
}
void GameSettings::SetDifficulty(Difficulty difficulty) {
  SetValue(kDifficulty, DifficultyName(difficulty));
}

// Looks in the table first, then treats the key as a binding: the prefix is cut off and the rest
// must be a known action id, whose default text comes from a newly made InputBindings. A known
// prefix with an unknown action falls through to nothing.
std::optional<std::string> GameSettings::DefaultText(std::string_view key) {
  if (const Spec* spec = FindSpec(key)) return std::string(spec->fallback);
  for (const auto& [prefix, side] : {std::pair{kKeysPrefix, BindingSide::kKeyboardMouse},
                                     std::pair{kPadPrefix, BindingSide::kPad}}) {
    if (!key.starts_with(prefix)) continue;
    if (auto action = InputBindings::FindAction(key.substr(prefix.size()))) {
      return InputBindings().SlotsText(*action, side);
    }
  }
  return std::nullopt;
}

void GameSettings::ReadBindings(InputBindings& bindings) const {
  // The reset has to come first: an action the file does not mention would otherwise keep whatever
  // the caller's table held.
  bindings.ResetToDefaults();
  const auto actions = InputBindings::Actions();
  for (std::size_t action = 0; action < actions.size(); ++action) {
    for (const auto& [prefix, side] : {std::pair{kKeysPrefix, BindingSide::kKeyboardMouse},
                                       std::pair{kPadPrefix, BindingSide::kPad}}) {
      if (auto text = file_->Get(BindingKey(prefix, actions[action].id))) {
        std::string ignored;  // Check has reported and rejected what does not parse
        bindings.ParseSlots(action, side, *text, ignored);
      }
    }
  }
}

void GameSettings::WriteBindings(const InputBindings& bindings) {
  const auto actions = InputBindings::Actions();
  InputBindings stored;
  // The comparison is with what the file would give now, defaults included. An untouched action
  // therefore adds no line, while one set back to its default after a change differs from the
  // file's old entry and is written out with the default keys.
  ReadBindings(stored);
  for (std::size_t action = 0; action < actions.size(); ++action) {
    for (const auto& [prefix, side] : {std::pair{kKeysPrefix, BindingSide::kKeyboardMouse},
                                       std::pair{kPadPrefix, BindingSide::kPad}}) {
      if (stored.SlotsOf(action, side) == bindings.SlotsOf(action, side)) continue;
      file_->Set(BindingKey(prefix, actions[action].id), bindings.SlotsText(action, side),
                 BindingComment(actions[action], side));
    }
  }
}

void GameSettings::Check(SettingsFile& file,
                         const std::function<void(const std::string&)>& report) {
  const std::string where = file.path().string();
  const auto at = [&](int line) {
    // A line number of 0 or less stands for no particular line, so only the file is named.
    return line > 0 ? where + ":" + std::to_string(line) + ": " : where + ": ";
  };
  for (const SettingsProblem& problem : file.problems()) {
    report(at(problem.line) + problem.reason + (problem.line > 0 ? "; the line is not used" : ""));
  }
  // Copies: rejecting a key changes what Keys() lists.
  std::vector<std::string> keys;
  for (std::string_view key : file.Keys())
    keys.emplace_back(key);
  for (const std::string& key : keys) {
    const std::string_view value = *file.Get(key);
    const int line = file.LineOf(key);
    std::string reason;
    std::string fallback;
    if (const Spec* spec = FindSpec(key)) {
      reason = Problem(*spec, value);
      fallback = "the default " + std::string(spec->fallback) + " is used";
    } else {
      const bool keys_side = key.starts_with(kKeysPrefix);
      const bool pad_side = key.starts_with(kPadPrefix);
      const std::string_view id =
          std::string_view(key).substr(keys_side ? kKeysPrefix.size() : kPadPrefix.size());
      const auto action = keys_side || pad_side ? InputBindings::FindAction(id) : std::nullopt;
      // A binding prefix with an unknown action ends here too. There is no default to name for
      // such a key, so it is reported and rejected apart from the common path below.
      if (!action) {
        report(at(line) + "\"" + Excerpt(key, 40) + "\" is not a setting of this game; ignored");
        file.Reject(key, "not a setting of this game");
        continue;
      }
      // Parsing is tried on a throwaway table, so no live bindings change. The default named below
      // is read from the same table, which relies on ParseSlots leaving the slots as they were
      // when it fails.
      InputBindings scratch;
      scratch.ParseSlots(*action, pad_side ? BindingSide::kPad : BindingSide::kKeyboardMouse, value,
                         reason);
      // The reasons from Problem already begin with the key; this gives those from ParseSlots the
      // same form.
      if (!reason.empty()) reason = key + ": " + reason;
      fallback =
          "the default " +
          scratch.SlotsText(*action, pad_side ? BindingSide::kPad : BindingSide::kKeyboardMouse) +
          " is used";
    }
    if (reason.empty()) continue;
    report(at(line) + reason + "; " + fallback);
    // Without the rejection, Value would go on returning the bad text, and the default named in
    // the report would not be what every getter reads.
    file.Reject(key, reason);
  }
}

}  // namespace fo
