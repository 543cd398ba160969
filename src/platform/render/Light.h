// The sun: a light from infinitely far along its object's forward axis, with the shadows it
// casts. A scene has one; without one the renderer lights the world from a default sun high in
// the south-west sky.
//
// Shadows cover the ground within shadowDistance metres of the main camera, in one shadow map
// that follows the view in steps of its own texels, so standing still keeps shadows still.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class Light : public Component {
 public:
  FO_COMPONENT(Light)

  Vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0: no darkening in shadow, 1: none of the sun's light
  float shadowDistance = 70.0f;  // metres from the camera

  void Describe(Fields& fields) override;
};

}  // namespace fo
