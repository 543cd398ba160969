/*
 * Sorts whatever enters the trigger by the component found on it or above it: a player has the
 * directory move his followers, an NPC gets its order straight from its brain, and other objects
 * are ignored.
 */
#include "platform/kit/NpcMoveZone.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/NpcBrain.h"
#include "platform/kit/NpcDirectory.h"
#include "platform/kit/PlayerVitals.h"

namespace fo {

void NpcMoveZone::Describe(Fields& fields) {
  fields("destination", destination);
  fields("runToDestination", runToDestination);
  fields("sendFollowers", sendFollowers);
  fields("moveNpcs", moveNpcs);
  fields("faceTowards", faceTowards);
}

Vec3 NpcMoveZone::point() const {
  return destination ? destination->transform().position() : transform().position();
}

void NpcMoveZone::OnTriggerEnter(GameObject& other) {
  // This branch returns even when sendFollowers is off, so the player never falls through to the
  // NPC orders below.
  if (other.GetComponentInParent<PlayerVitals>() != nullptr) {
    if (!sendFollowers) return;
    if (NpcDirectory* directory = NpcDirectory::Find(scene())) directory->MoveFollowers(point());
    return;
  }
  if (!moveNpcs) return;
  NpcBrain* brain = other.GetComponentInParent<NpcBrain>();
  if (brain == nullptr || !brain->living()) return;
  brain->GoToPosition(point(), runToDestination);
  if (faceTowards) brain->TurnTowards(faceTowards->transform().position(), kTurnRate, kTurnTime);
}

}  // namespace fo
