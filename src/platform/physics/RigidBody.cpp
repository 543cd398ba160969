// The rigid body component: settings the world reads each step, and velocities and forces
// handed straight to its Bullet body.
#include <algorithm>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {
namespace {

// Null when the component has no backend or the backend has no Bullet body for it; each caller
// here has to test for that.
btRigidBody* BulletBodyOf(const RigidBody& body) {
  const PhysicsBackend* backend = BackendOf(body);
  return backend != nullptr ? backend->BulletBody(body) : nullptr;
}

}  // namespace

void RigidBody::Describe(Fields& fields) {
  fields("mass", mass);
  fields("drag", drag);
  fields("angularDrag", angularDrag);
  fields("useGravity", useGravity);
  fields("isKinematic", isKinematic);
}

void RigidBody::OnEnable() {
  if (PhysicsBackend* backend = BackendOf(*this)) backend->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (PhysicsBackend* backend = BackendOf(*this)) backend->RemoveBody(*this);
}

// Makes the same call as OnDisable, so where both run, RemoveBody is called twice for one
// component and has to tolerate it.
void RigidBody::OnRemove() {
  if (PhysicsBackend* backend = BackendOf(*this)) backend->RemoveBody(*this);
}

Vec3 RigidBody::velocity() const {
  const btRigidBody* rigid = BulletBodyOf(*this);
  // The live Bullet value wins, since steps change it; velocity_ answers only while there is no
  // Bullet body.
  return rigid != nullptr ? FromBullet(rigid->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const Vec3& new_velocity) {
  // Stored even without a Bullet body, so that velocity() still returns what was set.
  velocity_ = new_velocity;
  if (btRigidBody* rigid = BulletBodyOf(*this)) {
    rigid->setLinearVelocity(ToBullet(new_velocity));
    // Bullet does not move a sleeping body, so a real velocity has to wake it. Setting zero does
    // not, which lets a resting body stay asleep when its velocity is cleared repeatedly.
    if (new_velocity != Vec3(0.0f)) rigid->activate(true);
  }
}

Vec3 RigidBody::angularVelocity() const {
  const btRigidBody* rigid = BulletBodyOf(*this);
  return rigid != nullptr ? FromBullet(rigid->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& new_velocity) {
  angularVelocity_ = new_velocity;
  if (btRigidBody* rigid = BulletBodyOf(*this)) {
    rigid->setAngularVelocity(ToBullet(new_velocity));
    // As in setVelocity, only a spin other than zero wakes the body.
    if (new_velocity != Vec3(0.0f)) rigid->activate(true);
  }
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* rigid = BulletBodyOf(*this);
  if (rigid == nullptr || isKinematic) return;
  const btVector3 amount = ToBullet(force);
  // Bullet gives a body that cannot be pushed an inverse mass of zero; the test avoids dividing by
  // it, and the mass-scaled modes then add nothing.
  const btScalar body_mass = rigid->getInvMass() > 0.0f ? 1.0f / rigid->getInvMass() : 0.0f;
  // The first two modes build up force for Bullet to integrate over a step, while the last two
  // change the velocity at once. For mass 2 and an amount of 10, kAcceleration applies a force of
  // 20, kImpulse adds 5 to the velocity and kVelocityChange adds 10.
  switch (mode) {
    case ForceMode::kForce:
      rigid->applyCentralForce(amount);
      break;
    case ForceMode::kAcceleration:
      rigid->applyCentralForce(amount * body_mass);
      break;
    case ForceMode::kImpulse:
      rigid->applyCentralImpulse(amount);
      break;
    case ForceMode::kVelocityChange:
      rigid->setLinearVelocity(rigid->getLinearVelocity() + amount);
      break;
  }
  rigid->activate(true);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode) {
  btRigidBody* rigid = BulletBodyOf(*this);
  if (rigid == nullptr || isKinematic) return;
  // Bullet wants the point relative to the centre of mass, in world axes; this offset is what
  // turns an off-centre push into spin.
  const btVector3 arm = ToBullet(point) - rigid->getCenterOfMassPosition();
  const btScalar body_mass = rigid->getInvMass() > 0.0f ? 1.0f / rigid->getInvMass() : 0.0f;
  btVector3 amount = ToBullet(force);
  switch (mode) {
    case ForceMode::kAcceleration:
      amount *= body_mass;
      [[fallthrough]];
    case ForceMode::kForce:
      rigid->applyForce(amount, arm);
      break;
    // Multiplying by the mass turns the velocity change into an impulse, so it can spin the body
    // as well: for mass 2, a change of 3 becomes an impulse of 6.
    case ForceMode::kVelocityChange:
      amount *= body_mass;
      [[fallthrough]];
    case ForceMode::kImpulse:
      rigid->applyImpulse(amount, arm);
      break;
  }
  rigid->activate(true);
}

void RigidBody::AddExplosionForce(float force, const Vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  btRigidBody* rigid = BulletBodyOf(*this);
  if (rigid == nullptr || isKinematic) return;
  btVector3 low, high;
  rigid->getAabb(low, high);
  // Distance is measured to the body's bounding box, not its exact shape. A centre inside the box
  // clamps to itself, giving distance 0 and the full force.
  const Vec3 nearest = glm::clamp(centre, FromBullet(low), FromBullet(high));
  const float distance = glm::length(nearest - centre);
  if (radius > 0.0f && distance > radius) return;
  // Fades linearly: at distance 2.5 with radius 10 the factor is 0.75, and at the radius it is 0.
  // A radius of zero or less means no limit and no fading.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Lifted: the push comes from a point that much below the centre.
  const Vec3 from = centre - kUp * upwardsModifier;
  // Only the direction uses the lowered point; the falloff keeps the real centre. A body 3 units
  // to the side at the same height, with a modifier of 4, is pushed 0.6 sideways and 0.8 up.
  Vec3 direction = FromBullet(rigid->getCenterOfMassPosition()) - from;
  const float length = glm::length(direction);
  // A body centred on the push point has no direction of its own, so it goes straight up.
  direction = length > 1e-6f ? direction / length : kUp;
  AddForce(direction * (force * falloff), mode);
}

bool RigidBody::IsSleeping() const {
  const btRigidBody* rigid = BulletBodyOf(*this);
  // A component without a Bullet body counts as asleep.
  return rigid == nullptr || !rigid->isActive();
}

void RigidBody::Sleep() {
  btRigidBody* rigid = BulletBodyOf(*this);
  if (rigid == nullptr || isKinematic) return;
  // Both velocities are cleared so that the body does not resume its old motion when something
  // wakes it.
  rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
  rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
  rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (btRigidBody* rigid = BulletBodyOf(*this)) rigid->activate(true);
}

}  // namespace fo
