// A button, and ClickHandler, what the panel that owns it implements. A click goes first to the
// target (the panel's OnClick with the button's own object, on which the panel dispatches by
// name), then to the extra listeners (a click sound) in the order they were added.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace fo {

class ClickHandler {
 public:
  virtual ~ClickHandler() = default;
  virtual void OnClick(GameObject& control) = 0;
};

class Button : public Component {
 public:
  FO_COMPONENT(Button)

  bool interactable = true;  // false: greyed, takes no click
  // One of a row of choices (on and off, low to high): the choice in force is the one that is
  // not interactable, and it is drawn in its own colours as the one chosen, not greyed.
  bool disabledIsChosen = false;
  Ref<Component> target;  // a component that is also a ClickHandler (another is ignored)

  void Describe(Fields& fields) override;
  // "interactable" or "disabled", and the same two words back.
  std::string ScriptValue() const override;
  bool SetScriptValue(std::string_view value) override;

  void setInteractable(bool value) { interactable = value; }
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();

  // A click: when the button is shown, enabled and interactable, calls the target and then the
  // listeners and returns true; otherwise does nothing and returns false. Listeners added or
  // removed during a click take effect once it is over.
  bool Click();

 private:
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> addedDuringClick_;
  bool clicking_ = false;
  bool clearAfterClick_ = false;
};

}  // namespace fo
