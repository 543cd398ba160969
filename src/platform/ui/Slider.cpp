/*
 * Keeps a slider's value within its range and tells the target of changes through OnClick, as a
 * button does. Every setter goes through Assign, and they differ only in when they notify.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace fo {

void Slider::Describe(Fields& fields) {
  fields("minValue", minValue);
  fields("maxValue", maxValue);
  fields("value", value);
  fields("interactable", interactable);
  fields("target", target);
}

std::string Slider::ScriptValue() const {
  return RealText(value);
}

bool Slider::SetScriptValue(std::string_view text) {
  const std::optional<float> parsed = ParseFloat(text);
  if (!parsed) return false;
  SetValue(*parsed);
  return true;
}

bool Slider::Assign(float newValue) {
  if (std::isnan(newValue)) return false;
  // The ends are sorted because std::clamp needs low before high: with minValue 10 and maxValue 0,
  // 12 becomes 10.
  const float clamped =
      std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (clamped == value) return false;
  value = clamped;
  return true;
}

void Slider::Notify() {
  if (auto* handler = dynamic_cast<ClickHandler*>(target.get())) handler->OnClick(gameObject());
}

void Slider::SetValue(float newValue) {
  // A target that sets the same value again from OnClick is not called a second time.
  if (Assign(newValue)) Notify();
}

void Slider::SetValueWithoutNotify(float newValue) {
  Assign(newValue);
}

bool Slider::Slide(float newValue) {
  if (!interactable || !isActiveAndEnabled() || std::isnan(newValue)) return false;
  // Assign's result is ignored: a drag held past the end still notifies, though the value stays
  // put.
  Assign(newValue);
  Notify();
  return true;
}

}  // namespace fo
