// The player's look: a base orientation, and the look input accumulated on top of it as a yaw and
// a pitch, which together turn the node it sits on (the camera pivot) every frame.
//
// The base is taken from the node when it is created, unless someone has set it already: the
// mission director sets it once from the spawn point, and whichever of the two runs first, the
// director's base is the one the look uses from then on.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class InputState;

class LookController : public Component {
 public:
  FO_COMPONENT(LookController)

  Quat baseRotation = IdentityRotation();
  float lookYaw = 0.0f;    // degrees turned right of the base
  float lookPitch = 0.0f;  // degrees tipped down from the base
  float minPitch = -80.0f;
  float maxPitch = 80.0f;
  float degreesPerLookUnit = 10.0f;
  bool thirdPerson = false;
  // Set while the third-person camera orbits the player by itself: the look still turns the
  // view (the orbit follows it), but the node it sits on stays as it is and the player keeps his
  // heading.
  bool idleOrbit = false;
  Ref<InputState> inputState;  // looked up above the node when not set

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  void SetBaseRotation(const Quat& rotation);
  // The base turned by the accumulated look: where the view faces.
  Quat ViewRotation() const;
  // Sets the look so that the view faces `point` (pitch clamped), and turns the node at once.
  void LookAt(const Vec3& point);

 private:
  bool baseSet_ = false;
};

}  // namespace fo
