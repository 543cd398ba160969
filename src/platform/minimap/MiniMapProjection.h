// Where a point of the world lands on a round map that is centred on someone and turned with
// him: his forward is up on the map, his right is right. Map units run from -1 to 1 across the
// circle's diameter; a point `radius` metres away lands on the rim.
#pragma once

#include "platform/math/Vector.h"

namespace fo {

struct MiniMapProjection {
  Vec3 centre{0.0f};        // the map's middle in the world (height is ignored)
  Vec3 forward = kForward;  // the direction shown as up (its height is ignored)
  float radius = 40.0f;     // metres from the middle to the rim

  // The point in map units: x to the right, y up.
  Vec2 ToMap(Vec3 world) const;
  // The same, brought in to the rim when it lies beyond it.
  Vec2 ToMapWithin(Vec3 world) const;
};

}  // namespace fo
