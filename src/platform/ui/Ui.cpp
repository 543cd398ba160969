/*
 * Registers each widget component class by its type; a new widget needs its own line here.
 */
#include "platform/ui/Ui.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterUiClasses() {
  RegisterComponentClass<Canvas>();
  RegisterComponentClass<UiRect>();
  RegisterComponentClass<Text>();
  RegisterComponentClass<Image>();
  RegisterComponentClass<Button>();
  RegisterComponentClass<Slider>();
}

}  // namespace fo
