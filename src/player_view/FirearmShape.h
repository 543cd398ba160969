// The six firearms' shapes, measured once for both of their looks: the shop's side-on picture
// (src/app/Art.cpp) and the model in the player's hands (FirearmModels.h). Lengths are picture
// pixels of the shop picture, in which a firearm seen from the side points its muzzle right.
#pragma once

#include "platform/math/Vector.h"

namespace fo {

struct FirearmShape {
  float barrel;    // barrel length
  float body;      // receiver length
  float magazine;  // magazine depth (0: none, a tube under the barrel instead)
  bool scope;
  bool drum;
  Vec4 accent;
};

// The shape of firearm `number` (1..6, the shop's numbering; others get the first).
const FirearmShape& FirearmShapeOf(int number);

}  // namespace fo
