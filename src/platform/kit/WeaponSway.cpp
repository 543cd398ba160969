/*
 * Each frame sets the holder's local position to the sights' weapon position plus an offset. The
 * side and raise parts are kept between frames and eased towards their targets; the bob and the
 * jump amount are added as they are, unsmoothed.
 */
#include "platform/kit/WeaponSway.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/kit/AimDownSights.h"
#include "platform/kit/ViewAnimator.h"
#include "platform/math/Math.h"

namespace fo {

void WeaponSway::Describe(Fields& fields) {
  fields("sideDistance", sideDistance);
  fields("raiseDistance", raiseDistance);
  fields("bobDistance", bobDistance);
  fields("easeSpeed", easeSpeed);
  fields("sights", sights);
  fields("viewAnimator", viewAnimator);
  fields("localSide", localSide);
  fields("localRaise", localRaise);
}

void WeaponSway::OnUpdate() {
  const float dt = engine().clock().deltaTime;
  const AimDownSights* aim = sights.get();
  if (dt <= 0.0f || aim == nullptr) return;
  // At the default speed of 10, a 0.02 second frame closes a fifth of the remaining gap. From 0.1
  // seconds on the clamp holds it at 1, so a long frame lands on the target without overshooting.
  const float ease = Clamp01(dt * easeSpeed);
  localSide = Lerp(localSide, aim->sideValue * sideDistance, ease);
  localRaise = Lerp(localRaise, aim->raiseValue * raiseDistance, ease);
  Vec2 bob{0.0f};
  if (const ViewAnimator* animator = viewAnimator.get()) bob = animator->weaponPositionAnim;
  transform().setLocalPosition(aim->WeaponPosition() +
                               Vec3(localSide + bob.x * bobDistance,
                                    localRaise + bob.y * bobDistance + aim->jumpAmount, 0.0f));
}

}  // namespace fo
