// Where the player's rounds land: a bullet hole on the surface, slightly off it so that it never
// flickers into the wall, and a puff of dust (or of blood, on a body) that is gone in a moment.
// A fixed number of holes, the oldest reused for the next, so a long fight costs nothing more
// than a short one.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class MuzzleFlash;

class ImpactMarks : public Component {
 public:
  FO_COMPONENT(ImpactMarks)

  static constexpr int kMarks = 48;
  float holeSize = 0.12f;  // metres across

  void Describe(Fields& fields) override;
  void OnCreate() override;

  // A round landed at `point` on a surface facing `normal`; on a body (`flesh`) there is no
  // hole, only a red puff.
  void Mark(Vec3 point, Vec3 normal, bool flesh);
  int marksMade() const { return marksMade_; }

 private:
  struct Slot {
    GameObject* hole = nullptr;
    MuzzleFlash* dust = nullptr;
    MuzzleFlash* blood = nullptr;
  };

  std::vector<Slot> slots_;
  int marksMade_ = 0;
};

}  // namespace fo
