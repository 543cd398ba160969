// The on-screen controls: virtual buttons and touch pads that the pointer feed presses, drags
// and releases (the automation runner presses and releases them by object name).
//
//   VirtualButton       held from press to release; handlers and a named input   (VirtualButton.h)
//   TouchDrag           what the two below share: hold, drag, axes, let go      (TouchDrag.h)
//   TouchPad            pointer travel as two named axes, "TPadHor"/"TPadVer"    (TouchPad.h)
//   TouchStick          a floating stick: the finger's offset as "TStickHor"/"TStickVer"
//                                                                              (TouchStick.h)
#pragma once

#include "platform/controls/TouchPad.h"
#include "platform/controls/TouchStick.h"
#include "platform/controls/VirtualButton.h"

namespace fo {

// Makes the controls known by name to scene data and automation scripts. Calling it again is
// harmless.
void RegisterControlClasses();

}  // namespace fo
