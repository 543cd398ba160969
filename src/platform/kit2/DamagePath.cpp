/*
 * Delivers a hit by one of two routes; the message route carries only the damage number, not who
 * struck.
 */
#include "platform/kit2/DamagePath.h"

#include "platform/core/GameObject.h"
#include "platform/kit/HitZone.h"

namespace fo {

void SendDamage(GameObject& receiver, const DamageHit& hit) {
  if (auto* zone = receiver.GetComponentInParent<HitZone>()) {
    zone->TakeHit(hit);
    return;
  }
  receiver.SendMessageUpwards("Damage", hit.damage);
}

}  // namespace fo
