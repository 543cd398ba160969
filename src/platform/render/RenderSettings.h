// How the world around the lit surfaces looks: the sky's colours, the light it gives everything
// (brighter from above than from below), and the haze that swallows distant things into the
// horizon's colour. One per scene; without one the renderer uses these defaults.
//
// Fog is linear between fogStart and fogEnd metres from the eye, and is left out of
// orthographic views (a map seen from above has no distance to haze over).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class RenderSettings : public Component {
 public:
  FO_COMPONENT(RenderSettings)

  Vec4 skyZenith{0.24f, 0.45f, 0.76f, 1.0f};
  Vec4 skyHorizon{0.78f, 0.85f, 0.90f, 1.0f};
  Vec4 skyGround{0.40f, 0.42f, 0.32f, 1.0f};      // land below the horizon, beyond the world
  Vec4 ambientSky{0.46f, 0.52f, 0.60f, 1.0f};     // the light from above
  Vec4 ambientGround{0.30f, 0.27f, 0.22f, 1.0f};  // the light from below
  bool fog = true;
  Vec4 fogColor{0.76f, 0.82f, 0.87f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 320.0f;

  void Describe(Fields& fields) override;
};

}  // namespace fo
