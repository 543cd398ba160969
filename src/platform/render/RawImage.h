// An interface widget that shows a picture a camera draws (a minimap's view from above), tinted
// by a colour, optionally cut to the disc its rectangle holds. It never catches pointers.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"

namespace fo {

class RawImage : public Component {
 public:
  FO_COMPONENT(RawImage)

  std::shared_ptr<RenderTexture> texture;  // none: nothing is drawn
  Vec4 color{1.0f};
  bool circular = false;

  void Describe(Fields& fields) override;
};

}  // namespace fo
