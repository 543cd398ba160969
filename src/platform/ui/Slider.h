// A slider between minValue and maxValue. A change is sent to the target: the owning panel's
// OnClick with the slider's own object. Three ways to set it:
// Slide is the player's drag (always sends), SetValue is code changing it (sends when the value
// changed), SetValueWithoutNotify is code showing a stored value (never sends).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace fo {

class Slider : public Component {
 public:
  FO_COMPONENT(Slider)

  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;  // written directly (scene data), it is neither clamped nor sent
  bool interactable = true;
  Ref<Component> target;  // a component that is also a ClickHandler (another is ignored)

  void Describe(Fields& fields) override;
  // The value as the shortest text that reads back the same; setting it is SetValue.
  std::string ScriptValue() const override;
  bool SetScriptValue(std::string_view text) override;

  // Clamp to [minValue, maxValue] (either order); a value that is not a number is ignored.
  void SetValue(float newValue);
  void SetValueWithoutNotify(float newValue);
  // A drag to newValue: false, and nothing changed, unless the slider is shown, enabled and
  // interactable.
  bool Slide(float newValue);

 private:
  bool Assign(float newValue);  // true when the value changed
  void Notify();
};

}  // namespace fo
