/*
 * Late in each frame, shows either the third-person model or the first-person ones, by the look's
 * mode, and passes the motor's gait to the animator. Without a look the view counts as first
 * person.
 */
#include "platform/kit/PlayerAvatar.h"

#include "platform/animation/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/LookController.h"
#include "platform/kit/PlayerMotor.h"

namespace fo {

void PlayerAvatar::Describe(Fields& fields) {
  fields("model", model);
  fields("look", look);
  fields("animator", animator);
  fields("motor", motor);
  fields("firstPersonModels", firstPersonModels);
  fields("lastFirstPersonTime", lastFirstPersonTime);
  fields("constantLooking", constantLooking);
}

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  // Objects already in the wanted state are left alone, though this is asked every frame; unset
  // references are skipped.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void PlayerAvatar::OnCreate() {
  if (!motor) motor = gameObject().GetComponent<PlayerMotor>();
}

void PlayerAvatar::OnLateUpdate() {
  const bool third_person = look && look->thirdPerson;
  Show(model, third_person);
  if (animator && motor) {
    // 0 is standing, 1 moving, 2 sprinting; the sprint flag counts only while moving.
    const int stride = !motor->moving ? 0 : motor->sprinting ? 2 : 1;
    animator->SetInteger(kAnimState, stride);
  }
  for (const Ref<GameObject>& own : firstPersonModels)
    Show(own, !third_person);
}

}  // namespace fo
