// The animation state machine every soldier's Animator runs, driven by the brain's "AnimState"
// (0 idle, 1 walk, 2 run, 3 attack, with the trigger "Attack") and, at death, by the kit's
// dying state (4). The states are named "Idle", "Walk", "Run", "Attack" and "Dying"; the figure
// is posed from the current state and its normalized time. "Dying" is never left.
#pragma once

#include <memory>

#include "platform/animation/Animator.h"

namespace fo {

std::shared_ptr<const AnimatorController> MakeSoldierController();

}  // namespace fo
