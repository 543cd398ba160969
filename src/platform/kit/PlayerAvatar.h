// The player's third-person body: the model that stands for him, shown while the view is in third
// person (the look controller's third-person flag, which the camera rig sets every frame) and
// hidden in first person, and moved by its animator as the motor moves (the "AnimState" integer:
// 0 standing, 1 walking, 2 running); when the view last came back to first person; and whether
// the body wants the view kept with it (no idle orbit around a player who stands still).
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace fo {

class Animator;
class LookController;
class PlayerMotor;

class PlayerAvatar : public Component {
 public:
  FO_COMPONENT(PlayerAvatar)

  Ref<GameObject> model;     // shown only while the view is in third person
  Ref<LookController> look;  // in third person while its third-person flag is set
  Ref<Animator> animator;    // the model's; may be empty
  Ref<PlayerMotor> motor;    // on the body when not set
  // What the player sees of his own hands and weapons, shown only in first person: seen from
  // behind they would hang in the air in front of the camera.
  std::vector<Ref<GameObject>> firstPersonModels;
  float lastFirstPersonTime = -16.0f;
  bool constantLooking = false;

  static constexpr std::string_view kAnimState = "AnimState";

  void Describe(Fields& fields) override;
  void OnCreate() override;
  // After the camera rig has set the view's mode for the frame.
  void OnLateUpdate() override;
};

}  // namespace fo
