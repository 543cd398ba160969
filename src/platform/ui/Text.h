// A text label. Its text is kept verbatim, colour markup included
// ("<color=#00FF00FF>5</color>/5"): the game parses some labels back, and the renderer is the
// one that reads the markup. Labels are rewritten every frame, so writing reuses the string's
// storage and allocates only when a text outgrows every earlier one.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

enum class TextAlignment : std::uint8_t {
  kTopLeft,
  kTopCenter,
  kTopRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kBottomLeft,
  kBottomCenter,
  kBottomRight,
};

// As field text: "TopLeft", "MiddleCenter", "BottomRight", …
std::string FieldText(TextAlignment alignment);
bool ParseFieldText(TextAlignment& alignment, std::string_view text);

class Text : public Component {
 public:
  FO_COMPONENT(Text)

  std::string text;
  int fontSize = 14;  // canvas units
  Vec4 color{1.0f};   // RGBA, 0..1
  TextAlignment alignment = TextAlignment::kTopLeft;
  // Labels let pointers through to what lies below unless asked to catch them.
  bool raycastTarget = false;

  void Describe(Fields& fields) override;
  std::string ScriptValue() const override { return text; }
  bool SetScriptValue(std::string_view value) override;

  void setText(std::string_view value) { text.assign(value); }
  // Writes the parts one after another: texts as they are, integers in decimal
  // (setTextJoined(rounds, "/", reserve) gives "30/90"). Allocates like setText.
  template <typename... Parts>
  void setTextJoined(const Parts&... parts) {
    text.clear();
    (Append(parts), ...);
  }

 private:
  void Append(std::string_view part) { text.append(part); }
  template <std::integral Number>
  requires(!std::same_as<Number, bool> && !std::same_as<Number, char>) void Append(Number number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    text.append(digits, result.ptr);
  }
};

}  // namespace fo
