/*
 * Sets off an explosion from OnStart in one go, leaving only the timed removal for later.
 * PlaySound reorders explodeSounds as its memory of the last clip, while Blast gathers the
 * colliders into inRange_ and hands each the same DamageHit. Without a physics world the sound
 * still plays, but nothing is pushed or hurt.
 */
#include "player_view/explosionForce.h"

#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kit/PlayerVitals.h"
#include "platform/kit2/DamagePath.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace fo {

void explosionForce::Describe(Fields& fields) {
  fields("radius", radius);
  fields("power", power);
  fields("waitTime", waitTime);
  fields("damage", damage);
  fields("myaudio", myaudio);
  fields("explodeSounds", explodeSounds);
  fields("myrotation", myrotation);
}

void explosionForce::OnStart() {
  transform().setRotation(Euler(myrotation));
  myaudio = gameObject().GetComponent<AudioSource>();
  // The source playing the sound goes with the object, so waitTime should outlast the clips.
  scene().Remove(gameObject(), waitTime);
  PlaySound();
  Blast();
}

void explosionForce::PlaySound() {
  if (!myaudio || explodeSounds.empty()) return;
  RandomGenerator& random = engine().random();
  // Entry 0 is the clip played last time. With a single clip there is nothing else to play, so
  // that one plays rather than none.
  const int count = static_cast<int>(explodeSounds.size());
  // The upper bound is left out: with three clips the pick is 1 or 2.
  const int pick = count > 1 ? random.Range(1, count) : 0;
  myaudio->clip = explodeSounds[static_cast<std::size_t>(pick)];
  myaudio->pitch = 0.9f + random.Value() * 0.1f;
  myaudio->Play();
  std::swap(explodeSounds[static_cast<std::size_t>(pick)], explodeSounds[0]);
}

void explosionForce::Blast() {
  PhysicsWorld* physics = services().physics;
  if (physics == nullptr) return;
  const Vec3 centre = transform().position();
  physics->OverlapSphere(centre, radius, inRange_);
  DamageHit blast;
  blast.damage = damage;
  blast.attackerPosition = centre;
  blast.explosion = true;
  blast.attacker = instigator.get();
  // The instigator must itself carry the vitals; a child object of the player would not count.
  blast.fromPlayer = instigator && instigator->GetComponent<PlayerVitals>() != nullptr;
  for (Collider* collider : inRange_) {
    GameObject& struck = collider->gameObject();
    if (auto* body = struck.GetComponent<RigidBody>())
      body->AddExplosionForce(power, centre, radius, kUpwardsModifier);
    SendDamage(struck, blast);
  }
}

}  // namespace fo
