// Asks for the pointer while the mission is played, so that the mouse turns the view and fires
// instead of pointing at the interface. It sits on the display's main panel, which is shown
// exactly while the mission runs: the pause panel and the result screens hide it, and leaving the
// scene removes it. Showing asks for the pointer, hiding gives it back; the window does the rest
// (and gives the pointer back on its own while it is out of focus).
#pragma once

#include "platform/core/Component.h"

namespace fo {

class PointerCapture : public Component {
 public:
  FO_COMPONENT(PointerCapture)

  // "captureWanted": what the application has been asked, as the window will apply it.
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Want(bool wanted) const;
};

}  // namespace fo
