/*
 * Casts a ray along this node's facing on a use press, and lets the first hit outside the player's
 * own body decide the result.
 */
#include "platform/kit/PlayerUse.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"
#include "platform/kit/InputState.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/PlayerVitals.h"

namespace fo {

void PlayerUse::Describe(Fields& fields) {
  fields("useRange", useRange);
  fields("inputState", inputState);
}

void PlayerUse::OnCreate() {
  if (!inputState) inputState = gameObject().GetComponentInParent<InputState>();
}

void PlayerUse::OnUpdate() {
  if (inputState && inputState->usePress) Use();
}

bool PlayerUse::Use() {
  PhysicsWorld* physics = services().physics;
  if (physics == nullptr) return false;
  physics->RaycastAll(transform().position(), transform().forward(), useRange, hits_);
  for (const RayHit& hit : hits_) {
    // Anything under an object with PlayerVitals is the player himself and must not block the
    // order.
    if (hit.object == nullptr || hit.object->GetComponentInParent<PlayerVitals>() != nullptr) {
      continue;
    }
    NpcBrain* brain = hit.object->GetComponentInParent<NpcBrain>();
    // A wall or a dead NPC ends the search, so an order does not reach someone standing behind it.
    if (brain == nullptr || !brain->living()) return false;
    brain->CommandNPC();
    return true;
  }
  return false;
}

}  // namespace fo
