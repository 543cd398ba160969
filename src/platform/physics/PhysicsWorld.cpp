// The world as the game and the frame see it: queries checked and handed to the Bullet side,
// the fixed steps in the physics phase, and the scene's end.
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {
namespace {

// A unit direction, or nothing for a zero or broken one.
bool UnitDirection(const Vec3& direction, Vec3& unit) {
  const float length = glm::length(direction);
  // Written as a negated comparison so that a NaN length fails too, since NaN > 1e-8f is false.
  // The second test turns away an infinite length, and unit is written only on success.
  if (!(length > 1e-8f) || !std::isfinite(length)) return false;
  unit = direction / length;
  return true;
}

// Zero, negative and NaN values fail. Infinity passes, and as a distance it is then cut down by
// the backend's Reach to a point just beyond the world's box.
bool Usable(float distance) {
  return distance > 0.0f && !std::isnan(distance);
}

QueryFilter FilterOf(LayerMask mask, QueryTriggers triggers) {
  // Only kCollide turns the trigger flag on; any other setting leaves it off.
  return QueryFilter{mask, triggers == QueryTriggers::kCollide, 0};
}

// A capsule shape's place: its axis (Bullet's y) turned from up onto bottom→top.
btTransform CapsulePlace(const Vec3& bottom, const Vec3& top) {
  const Vec3 axis = top - bottom;
  const float length = glm::length(axis);
  btQuaternion turn = btQuaternion::getIdentity();
  // Ends that coincide keep the identity turn, because dividing by their zero length would give a
  // broken axis.
  if (length > 1e-6f) turn = shortestArcQuat(btVector3(0.0f, 1.0f, 0.0f), ToBullet(axis / length));
  // Bullet centres a capsule on its origin, hence the midpoint: ends at heights 0 and 2 put the
  // origin at height 1.
  return btTransform(turn, ToBullet((bottom + top) * 0.5f));
}

}  // namespace

// The backend takes gravity's value at construction, so gravity must already be set when backend_
// is built.
PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<PhysicsBackend>(gravity)) {}

// Defined here, where PhysicsBackend is a complete type, as the unique_ptr needs that to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RayHit* hit, LayerMask mask, QueryTriggers triggers) const {
  Vec3 unit;
  // The direction's length does not scale the reach: (0, 0, 5) with maxDistance 10 looks 10 units
  // ahead, not 50. On a miss or a refused query, hit keeps what it held.
  if (!UnitDirection(direction, unit) || !Usable(maxDistance)) return false;
  return backend_->Raycast(origin, unit, maxDistance, hit, FilterOf(mask, triggers));
}

std::size_t PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     std::vector<RayHit>& hits, LayerMask mask,
                                     QueryTriggers triggers) const {
  // Cleared before the checks, so that a refused query does not leave an earlier query's hits
  // behind.
  hits.clear();
  Vec3 unit;
  if (!UnitDirection(direction, unit) || !Usable(maxDistance)) return 0;
  return backend_->RaycastAll(origin, unit, maxDistance, hits, FilterOf(mask, triggers));
}

bool PhysicsWorld::Linecast(const Vec3& from, const Vec3& to, RayHit* hit, LayerMask mask,
                            QueryTriggers triggers) const {
  // From (0, 0, 0) to (3, 4, 0) the ray runs 5 units along (0.6, 0.8, 0). Equal points give no
  // direction, so the answer is false even inside a collider.
  return Raycast(from, to - from, glm::length(to - from), hit, mask, triggers);
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, RayHit* hit, LayerMask mask,
                              QueryTriggers triggers) const {
  Vec3 unit;
  if (!UnitDirection(direction, unit) || !Usable(maxDistance) || !Usable(radius)) return false;
  const btSphereShape sphere(radius);
  // The final true makes Sweep first collect the colliders that the sphere already overlaps by
  // more than kStartDepth and then pass over them, so a cast starting inside one can still hit
  // what lies beyond.
  return backend_->Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)), unit,
                         maxDistance, hit, FilterOf(mask, triggers), true);
}

bool PhysicsWorld::CapsuleCast(const Vec3& bottom, const Vec3& top, float radius,
                               const Vec3& direction, float maxDistance, RayHit* hit,
                               LayerMask mask, QueryTriggers triggers) const {
  Vec3 unit;
  if (!UnitDirection(direction, unit) || !Usable(maxDistance) || !Usable(radius)) return false;
  // Bullet's capsule height runs between the centres of its end spheres, so bottom and top are
  // those centres, not the tips. With radius 0.5 and ends 1 apart, the capsule is 2 tall overall.
  const btCapsuleShape capsule(radius, glm::length(top - bottom));
  return backend_->Sweep(capsule, CapsulePlace(bottom, top), unit, maxDistance, hit,
                         FilterOf(mask, triggers), true);
}

std::size_t PhysicsWorld::OverlapSphere(const Vec3& centre, float radius,
                                        std::vector<Collider*>& found, LayerMask mask,
                                        QueryTriggers triggers) const {
  // Overlap appends, and it counts only colliders not yet in the list, so leftovers from an
  // earlier query would both remain and lower the count.
  found.clear();
  if (!Usable(radius)) return 0;
  const btSphereShape sphere(radius);
  return backend_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(centre)),
                           &found, FilterOf(mask, triggers));
}

bool PhysicsWorld::CheckCapsule(const Vec3& bottom, const Vec3& top, float radius, LayerMask mask,
                                QueryTriggers triggers) const {
  if (!Usable(radius)) return false;
  const btCapsuleShape capsule(radius, glm::length(top - bottom));
  // Without a list Overlap stops counting at 1, which is enough for a yes or no and needs no
  // storage.
  return backend_->Overlap(capsule, CapsulePlace(bottom, top), nullptr, FilterOf(mask, triggers)) >
         0;
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  backend_->IgnoreCollision(a, b, ignore);
}

bool PhysicsWorld::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return backend_->IsIgnoringCollision(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  backend_->IgnoreLayerCollision(a, b, ignore);
}

void PhysicsWorld::StepPhysics(Engine&, float scaled_dt) {
  // Handed over before every advance, so a change to gravity takes effect from the next call.
  backend_->setGravity(gravity);
  backend_->Advance(scaled_dt);
}

void PhysicsWorld::SceneUnloading(Engine&, Scene&) {
  // A fresh Bullet world for the next scene, so that what this one leaves in Bullet's caches
  // (the order of its pairs, the shape of its trees) cannot change the next one's steps.
  auto next = std::make_unique<PhysicsBackend>(gravity);
  // Must come before the move below, which destroys the old backend along with its layer pairs.
  next->TakeLayerPairs(*backend_);
  backend_ = std::move(next);
}

void RegisterPhysicsClasses() {
  RegisterComponentClass<BoxCollider>();
  RegisterComponentClass<SphereCollider>();
  RegisterComponentClass<CapsuleCollider>();
  RegisterComponentClass<RigidBody>();
  RegisterComponentClass<CharacterController>();
}

}  // namespace fo
