#include "platform/ui/Button.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace fo {

void Button::Describe(Fields& fields) {
  fields("interactable", interactable);
  fields("disabledIsChosen", disabledIsChosen);
  fields("target", target);
}

std::string Button::ScriptValue() const {
  return interactable ? "interactable" : "disabled";
}

bool Button::SetScriptValue(std::string_view value) {
  if (value != "interactable" && value != "disabled") return false;
  interactable = value == "interactable";
  return true;
}

// While a click runs, the listener list stays as it is: a listener runs from its place in the
// list, so the list must neither grow (moving it) nor shrink under it. A click from within a
// click of the same button is refused.
void Button::AddListener(std::function<void()> listener) {
  (clicking_ ? addedDuringClick_ : listeners_).push_back(std::move(listener));
}

void Button::RemoveAllListeners() {
  addedDuringClick_.clear();
  if (clicking_) {
    clearAfterClick_ = true;
  } else {
    listeners_.clear();
  }
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled() || clicking_) return false;
  clicking_ = true;
  if (auto* handler = dynamic_cast<ClickHandler*>(target.get())) handler->OnClick(gameObject());
  for (std::size_t i = 0; i < listeners_.size() && !clearAfterClick_; ++i)
    listeners_[i]();
  clicking_ = false;
  if (clearAfterClick_) listeners_.clear();
  clearAfterClick_ = false;
  for (auto& added : addedDuringClick_)
    listeners_.push_back(std::move(added));
  addedDuringClick_.clear();
  return true;
}

}  // namespace fo
