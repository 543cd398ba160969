// The world's queries: rays, sweeps and overlaps, each one Bullet query through a result
// callback of our own that filters by layer, trigger and ignore pair as Bullet finds candidates,
// and writes our hit records straight into the caller's storage.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {
namespace {

// A sweep that touches a surface it is moving away from or along does not stop there: a capsule
// sliding along a wall keeps sliding.
constexpr float kLeastApproach = 1e-3f;
// A sweep's start overlaps a collider when it is this deep in it.
constexpr float kStartDepth = 1e-3f;

btVector3 WorldNormal(const btCollisionObject& object, const btVector3& normal, bool in_world) {
  return in_world ? normal : object.getWorldTransform().getBasis() * normal;
}

}  // namespace

struct RayCallback final : btCollisionWorld::RayResultCallback {
  // Every hit into `all`, or the nearest into `closest` (when not null).
  RayCallback(const PhysicsBackend& backend, const QueryFilter& filter, const btVector3& from,
              const btVector3& to, float length, std::vector<RayHit>* all, RayHit* closest)
      : backend_(backend),
        filter_(filter),
        from_(from),
        to_(to),
        length_(length),
        all_(all),
        closest_(closest) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return backend_.MayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool in_world) override {
    const std::uint32_t record =
        backend_.ColliderAt(*result.m_collisionObject, result.m_localShapeInfo);
    if (!backend_.Passes(record, filter_)) return m_closestHitFraction;
    btVector3 point;
    point.setInterpolate3(from_, to_, result.m_hitFraction);
    const btVector3 normal =
        WorldNormal(*result.m_collisionObject, result.m_hitNormalLocal, in_world);
    const RayHit hit = backend_.MakeHit(record, point, normal, result.m_hitFraction * length_);
    m_collisionObject = result.m_collisionObject;
    if (all_ != nullptr) {
      all_->push_back(hit);
      return m_closestHitFraction;  // 1: the ray goes on to its end
    }
    if (closest_ != nullptr) *closest_ = hit;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

 private:
  const PhysicsBackend& backend_;
  const QueryFilter& filter_;
  btVector3 from_, to_;
  float length_;
  std::vector<RayHit>* all_;
  RayHit* closest_;
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsBackend& backend, const QueryFilter& filter,
                const btVector3& direction, float length, std::span<const std::uint32_t> skip)
      : backend_(backend), filter_(filter), direction_(direction), length_(length), skip_(skip) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return backend_.MayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool in_world) override {
    const std::uint32_t record =
        backend_.ColliderAt(*result.m_hitCollisionObject, result.m_localShapeInfo);
    if (!backend_.Passes(record, filter_)) return m_closestHitFraction;
    if (std::find(skip_.begin(), skip_.end(), record) != skip_.end()) return m_closestHitFraction;
    const btVector3 normal =
        WorldNormal(*result.m_hitCollisionObject, result.m_hitNormalLocal, in_world);
    if (normal.dot(direction_) > -kLeastApproach) return m_closestHitFraction;
    hit_ = backend_.MakeHit(record, result.m_hitPointLocal, normal, result.m_hitFraction * length_);
    found_ = true;
    m_closestHitFraction = result.m_hitFraction;
    return result.m_hitFraction;
  }

  bool found() const { return found_; }
  const RayHit& hit() const { return hit_; }

 private:
  const PhysicsBackend& backend_;
  const QueryFilter& filter_;
  btVector3 direction_;
  float length_;
  std::span<const std::uint32_t> skip_;
  RayHit hit_;
  bool found_ = false;
};

RayHit PhysicsBackend::MakeHit(std::uint32_t index, const btVector3& point, const btVector3& normal,
                               float distance) const {
  const ColliderRecord& record = colliders_[index];
  RayHit hit;
  hit.collider = record.collider;
  hit.object = &record.collider->gameObject();
  hit.body = BodyOf(record);
  hit.point = FromBullet(point);
  hit.normal = FromBullet(normal);
  hit.distance = distance;
  return hit;
}

float PhysicsBackend::Reach(const Vec3& origin, float max_distance) const {
  // Bullet's rays are fractions of their length: a ray far longer than the world would lose
  // precision, so it ends just beyond the world's box.
  btVector3 low, high;
  broadphase_.getBroadphaseAabb(low, high);
  const Vec3 centre = FromBullet((low + high) * 0.5f);
  const float radius = (high - low).length() * 0.5f;
  return std::min(max_distance, glm::length(origin - centre) + radius + 1.0f);
}

bool PhysicsBackend::Raycast(const Vec3& origin, const Vec3& direction, float max_distance,
                             RayHit* hit, const QueryFilter& filter) {
  SyncMoved();
  const float length = Reach(origin, max_distance);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * length);
  RayCallback callback(*this, filter, from, to, length, nullptr, hit);
  world_.rayTest(from, to, callback);
  return callback.hasHit();
}

std::size_t PhysicsBackend::RaycastAll(const Vec3& origin, const Vec3& direction,
                                       float max_distance, std::vector<RayHit>& hits,
                                       const QueryFilter& filter) {
  SyncMoved();
  hits.clear();
  const float length = Reach(origin, max_distance);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction * length);
  RayCallback callback(*this, filter, from, to, length, &hits, nullptr);
  world_.rayTest(from, to, callback);
  // Bullet finds hits in its tree's order; a ray's hits are few, and sorting them allocates
  // nothing.
  std::sort(hits.begin(), hits.end(),
            [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return hits.size();
}

bool PhysicsBackend::Sweep(const btConvexShape& shape, const btTransform& start,
                           const Vec3& direction, float max_distance, RayHit* hit,
                           const QueryFilter& filter, bool past_start_overlaps) {
  SyncMoved();
  startOverlaps_.clear();
  if (past_start_overlaps) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));  // Bullet only reads it
    probe.setWorldTransform(start);
    VisitContacts(probe, filter, [this](std::uint32_t record, const btManifoldPoint& point, bool) {
      if (point.getDistance() < -kStartDepth) startOverlaps_.push_back(record);
    });
  }
  const float length = Reach(FromBullet(start.getOrigin()), max_distance);
  btTransform end = start;
  end.setOrigin(start.getOrigin() + ToBullet(direction * length));
  SweepCallback callback(*this, filter, ToBullet(direction), length, startOverlaps_);
  world_.convexSweepTest(&shape, start, end, callback);
  if (callback.found() && hit != nullptr) *hit = callback.hit();
  return callback.found();
}

std::size_t PhysicsBackend::Overlap(const btConvexShape& shape, const btTransform& place,
                                    std::vector<Collider*>* found, const QueryFilter& filter) {
  SyncMoved();
  btCollisionObject probe;
  probe.setCollisionShape(const_cast<btConvexShape*>(&shape));  // Bullet only reads it
  probe.setWorldTransform(place);
  std::size_t count = 0;
  VisitContacts(probe, filter, [&](std::uint32_t record, const btManifoldPoint&, bool) {
    Collider* collider = colliders_[record].collider;
    if (found == nullptr) {
      count = std::max<std::size_t>(count, 1);
      return;
    }
    // A collider touched at several points is listed once.
    if (std::find(found->begin(), found->end(), collider) == found->end()) {
      found->push_back(collider);
      ++count;
    }
  });
  return count;
}

}  // namespace fo
