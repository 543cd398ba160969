/*
 * Casts one ray for a melee strike and turns what it meets into a push, a damage hit and a mark,
 * in that order. Every call counts as a strike, but it counts as landed only when the ray meets an
 * object within the range and the layer mask.
 */
#include "platform/kit2/HitScanner.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit2/DamagePath.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"

namespace fo {

void HitScanner::Describe(Fields& fields) {
  fields("inaccuracy", inaccuracy);
  fields("damage", damage);
  fields("range", range);
  fields("force", force);
  fields("projectilecount", projectilecount);
  fields("owner", owner);
  fields("strikes", strikes);
  fields("strikesLanded", strikesLanded);
}

bool HitScanner::MeleeStrike() {
  ++strikes;
  PhysicsWorld* physics = services().physics;
  if (physics == nullptr) return false;
  RandomGenerator& random = engine().random();
  const Transform& aim = transform();
  const Vec3 origin = aim.position();
  // Each offset is at most 0.1 of a unit axis, so one at its limit tilts the ray by about 5.7
  // degrees and both together by about 8. Normalizing brings the sum back to unit length.
  const Vec3 direction =
      glm::normalize(aim.forward() + aim.right() * random.Range(-kMeleeSpread, kMeleeSpread) +
                     aim.up() * random.Range(-kMeleeSpread, kMeleeSpread));
  RayHit hit;
  if (!physics->Raycast(origin, direction, kMeleeRange, &hit, layerMask) || hit.object == nullptr)
    return false;
  ++strikesLanded;
  // When the ray meets a rigid body, the body's object takes the damage and the mark; otherwise
  // the hit object itself does.
  GameObject& struck = hit.body != nullptr ? hit.body->gameObject() : *hit.object;
  if (hit.body != nullptr) hit.body->AddForceAtPosition(aim.forward() * kMeleePush, hit.point);
  DamageHit strike;
  strike.damage = kMeleeDamage;
  strike.attacker = owner.get();
  strike.attackerPosition = origin;
  // The strike counts as the player's only if the owner is set and carries PlayerVitals.
  strike.fromPlayer = owner && owner->GetComponent<PlayerVitals>() != nullptr;
  strike.melee = true;
  SendDamage(struck, strike);
  LeaveMark(hit, struck);
  return true;
}

// Laid from the world's up onto the surface, then spun about its own up by whole degrees.
void HitScanner::LeaveMark(const RayHit& hit, GameObject& struck) {
  const bool flesh = struck.CompareTag(kFleshTag);
  const ImpactEffect& effect = flesh ? blood : meleeMark;
  const int spin = engine().random().Range(-90, 90);
  // The right-hand rotation applies first. Swapped, the spin would turn about the world's up and
  // tip the mark off a wall; on level ground, where the normal is already up, only the spin
  // remains.
  const Quat placement = FromToRotation(kUp, hit.normal) * AngleAxis(static_cast<float>(spin), kUp);
  // A melee mark stays on what was struck and goes with it; blood hangs in the air alone.
  GameObject& mark = flesh ? scene().CreateObject(effect.name) : struck.AddChild(effect.name);
  mark.transform().setPosition(hit.point);
  mark.transform().setRotation(placement);
  auto& renderer = mark.AddComponent<MeshRenderer>();
  renderer.size = effect.size;
  renderer.material = effect.material;
  scene().Remove(mark, effect.lifetime);
}

}  // namespace fo
