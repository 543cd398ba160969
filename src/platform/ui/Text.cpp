/*
 * Converts alignments to field text and back through one table indexed by the enum's value, and
 * sends script writes through setText.
 */
#include "platform/ui/Text.h"

#include <array>

#include "platform/core/Fields.h"

namespace fo {
namespace {
// The order must follow TextAlignment: kMiddleCenter is 4, and so is the index of "MiddleCenter".
constexpr std::array<std::string_view, 9> kAlignmentNames{
    "TopLeft",     "TopCenter",  "TopRight",     "MiddleLeft", "MiddleCenter",
    "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight"};
}  // namespace

std::string FieldText(TextAlignment alignment) {
  return std::string(kAlignmentNames[static_cast<std::size_t>(alignment)]);
}

// The match is exact, case included; an unknown name leaves the alignment as it was.
bool ParseFieldText(TextAlignment& alignment, std::string_view text) {
  for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
    if (kAlignmentNames[i] == text) {
      alignment = static_cast<TextAlignment>(i);
      return true;
    }
  }
  return false;
}

void Text::Describe(Fields& fields) {
  fields("text", text);
  fields("fontSize", fontSize);
  fields("color", color);
  fields("alignment", alignment);
  fields("raycastTarget", raycastTarget);
}

bool Text::SetScriptValue(std::string_view value) {
  setText(value);
  return true;
}

}  // namespace fo
