// The flash at a gun's muzzle: a burst of light along the object's forward axis that shows for
// a moment after each shot, turned and sized a little differently every time. Put it on an
// object at the muzzle, facing where the barrel points, and call Flash() as the round leaves;
// the flash draws on its object's layer (a first-person view's own layer, say).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class MeshRenderer;

class MuzzleFlash : public Component {
 public:
  FO_COMPONENT(MuzzleFlash)
  MuzzleFlash() { Doze(); }  // woken by a shot, until its flash is out

  float duration = 0.05f;  // seconds of game time the flash shows
  float size = 0.3f;       // metres the flash reaches ahead of the muzzle
  Vec4 color{1.0f, 0.78f, 0.42f, 1.0f};
  float lastFlashTime = -16.0f;  // game time of the last shot

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  void Flash();
  bool showing() const;

 private:
  MeshRenderer* burst_ = nullptr;
  int flashes_ = 0;
};

}  // namespace fo
