/*
 * Runs a throw as a timed routine and builds the grenade in code. BeginThrow shows the hand's
 * object and broadcasts the message; the thrower answers by playing the animation and starting the
 * routine, which waits, takes one grenade from the inventory and spawns it. The caller of
 * BeginThrow waits out the returned length before hiding the object.
 */
#include "platform/kit2/GrenadeThrower.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/kit2/Grenade.h"
#include "platform/kit2/WeaponSwitcher.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace fo {

void GrenadeThrower::Describe(Fields& fields) {
  fields("inventory", inventory);
  fields("owner", owner);
  fields("hand", hand);
  fields("releaseTime", releaseTime);
  fields("throwSpeed", throwSpeed);
  fields("throwLift", throwLift);
  fields("fuse", fuse);
  fields("thrown", thrown);
}

bool GrenadeThrower::OnMessage(const Message& message) {
  if (!message.Is("throwstuff")) return false;
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play(kThrowState);
  // A repeated message restarts the wait, so a throw still waiting for its release spends no
  // grenade.
  StopRoutine("Throw");
  Start(Throw(), "Throw");
  return true;
}

void GrenadeThrower::OnUpdate() {
  GameObject* model = hand.get();
  const auto* animator = gameObject().GetComponent<Animator>();
  if (model == nullptr || animator == nullptr) return;
  const float swing = animator->Channel("Swing");
  // Halfway through the swing, at 0.5, the model is turned by -55 degrees about its local x axis.
  model->transform().setLocalRotation(Euler(-110.0f * swing, 0.0f, 0.0f));
}

Routine GrenadeThrower::Throw() {
  co_await Wait(releaseTime);
  // The count is read at the release, not at the start: with none left the animation still plays,
  // but nothing is spawned.
  if (!inventory || inventory->grenade <= 0) co_return;
  --inventory->grenade;
  ThrowGrenade();
}

float GrenadeThrower::BeginThrow(GameObject& hand) {
  hand.SetActive(true);
  hand.BroadcastMessage("throwstuff");
  const auto* animator = hand.GetComponentInChildren<Animator>();
  return animator != nullptr ? animator->StateLength(kThrowState) : 0.0f;
}

GameObject& GrenadeThrower::ThrowGrenade() {
  ++thrown;
  const Transform& from = transform();
  GameObject& grenade = scene().CreateObject("Grenade");
  grenade.SetActive(false);  // put together whole before the world sees it
  grenade.transform().setPosition(from.position());
  grenade.transform().setRotation(from.rotation());
  auto& shape = grenade.AddComponent<SphereCollider>();
  shape.radius = grenadeRadius;
  auto& body = grenade.AddComponent<RigidBody>();
  body.mass = grenadeMass;
  body.angularDrag = 0.5f;
  auto& look = grenade.AddComponent<MeshRenderer>();
  look.mesh = MeshShape::kSphere;
  look.size = Vec3(grenadeRadius * 2.0f);
  look.material = grenadeMaterial;
  auto& charge = grenade.AddComponent<Explosive>();
  charge.hitPoints = 0.0f;  // any blow sets it off
  charge.explosion = explosion;
  charge.cause = owner;
  grenade.AddComponent<Grenade>().fuse = fuse;
  grenade.SetActive(true);
  // With the defaults, a level throw starts at 14 ahead and 3 up, about 14.3 units a second in
  // all.
  body.setVelocity(from.forward() * throwSpeed + kUp * throwLift);
  if (PhysicsWorld* physics = services().physics; physics != nullptr && owner) {
    // Pairs the grenade with the colliders the owner has now; one added to the body later would
    // still collide with this grenade.
    for (Collider* part : owner->GetComponentsInChildren<Collider>())
      physics->IgnoreCollision(shape, *part);
  }
  return grenade;
}

}  // namespace fo
