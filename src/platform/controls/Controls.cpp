/*
 * Enters the button, pad and stick in the component registry, each under its kClassName.
 */
#include "platform/controls/Controls.h"

#include "platform/core/ComponentRegistry.h"

namespace fo {

void RegisterControlClasses() {
  RegisterComponentClass<VirtualButton>();
  RegisterComponentClass<TouchPad>();
  RegisterComponentClass<TouchStick>();
}

}  // namespace fo
