/*
 * Ties the pointer request to the component's enabled state: both callbacks go through Want, which
 * does nothing without an application.
 */
#include "mission_play/PointerCapture.h"

#include "platform/app/Application.h"
#include "platform/core/Core.h"

namespace fo {

void PointerCapture::Describe(Fields& fields) {
  // The text is worked out from the application's state on each read, so no copy here can go
  // stale. It reads "false" without an application, and the setter refuses writes by returning
  // false.
  fields.Visit("captureWanted",
               FieldSlot{TextSlot{this,
                                  [](const void* target) -> std::string {
                                    const Application* app =
                                        static_cast<const PointerCapture*>(target)->services().app;
                                    return app != nullptr && app->pointerCaptureWanted() ? "true"
                                                                                         : "false";
                                  },
                                  [](void*, std::string_view) { return false; }}});
}

void PointerCapture::OnEnable() {
  Want(true);
}

void PointerCapture::OnDisable() {
  Want(false);
}

void PointerCapture::Want(bool wanted) const {
  if (Application* app = services().app) app->setPointerCaptureWanted(wanted);
}

}  // namespace fo
