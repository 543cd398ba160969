// The character controller's move: collide and slide with capsule sweeps, in three passes as a
// walking body moves. Up by the step height (and any rise) as far as a ceiling allows, and no
// higher than passes under what the raised capsule would meet on its way across; across,
// sliding along what it meets (a slope too steep to walk turns it aside like a wall); down by the
// step height again (and any fall), sliding off what is too steep to stand on. A step that ends
// higher up on nothing walkable is taken back and the move made without it, so steep slopes are
// not climbed step by step. The capsule stops a skin short of what it meets.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {
namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
// How many times a step is tried lower when the raised capsule meets something overhead.
constexpr int kHeadroomTries = 3;
constexpr int kMostPieces = 64;
constexpr float kLeastMove = 1e-6f;
constexpr float kAllowedPenetration = 1e-3f;
// A contact normal with this much upward (downward) part meets the bottom (top) cap.
constexpr float kCapNormal = 0.05f;
// How far beyond an edge, and from how high, the surface there is looked for.
constexpr float kEdgeProbe = 0.03f;

void Classify(const Vec3& normal, CollisionFlags& flags) {
  if (normal.y > kCapNormal) {
    flags.below = true;
  } else if (normal.y < -kCapNormal) {
    flags.above = true;
  } else {
    flags.sides = true;
  }
}

void Merge(CollisionFlags& into, const CollisionFlags& flags) {
  into.sides = into.sides || flags.sides;
  into.above = into.above || flags.above;
  into.below = into.below || flags.below;
}

}  // namespace

CollisionFlags PhysicsBackend::MoveCharacter(CharacterController& character, const Vec3& motion,
                                             bool& grounded) {
  SyncMoved();
  const std::uint32_t index = character.handle_ - 1;
  btTransform place = colliders_[index].object->getWorldTransform();
  const btVector3 start = place.getOrigin();
  RecoverFromPenetration(index, place);

  // Long moves go in pieces no longer than the capsule is wide, each with its own slides.
  const auto& capsule = static_cast<const btCapsuleShape&>(*colliders_[index].shape);
  const float piece = std::max(capsule.getRadius(), 0.05f);
  const int pieces =
      std::clamp(static_cast<int>(std::ceil(glm::length(motion) / piece)), 1, kMostPieces);
  CollisionFlags flags;
  for (int i = 0; i < pieces; ++i)
    Merge(flags, MovePiece(character, index, place, motion / static_cast<float>(pieces), grounded));

  ColliderRecord& record = colliders_[index];
  Transform& node = character.transform();
  node.setPosition(node.position() + FromBullet(place.getOrigin() - start));
  record.object->setWorldTransform(place);
  Rebox(record, false);
  record.stamp = node.worldChangeStamp();
  return flags;
}

// What every try at one piece of a move shares.
struct PhysicsBackend::PieceMove {
  const btCapsuleShape& capsule;
  QueryFilter filter;
  float skin = 0.0f;
  float walkable = 0.0f;  // the least upward part of a normal it can stand on
  Vec3 start{0.0f};       // the capsule's centre
  float rise = 0.0f;      // the motion's upward part (negative: falling)
  Vec3 across{0.0f};
  float top = 0.0f;         // of the capsule where it starts
  float lowestEdge = 0.0f;  // the highest edge it can step onto
};

// Where one try at a piece ends, and what it met on the way.
struct PhysicsBackend::PieceTry {
  Vec3 position{0.0f};
  CollisionFlags flags;
  bool landed = false;
  float stepped = 0.0f;  // how far it rose for the step
  // The lowest point met on the way across that lies above the capsule's top where it started:
  // the rise for the step brought it into the way, and a lower rise passes under it.
  float overhead = std::numeric_limits<float>::infinity();
};

CollisionFlags PhysicsBackend::MovePiece(CharacterController& character, std::uint32_t index,
                                         btTransform& place, const Vec3& motion, bool& grounded) {
  const auto& capsule = static_cast<const btCapsuleShape&>(*colliders_[index].shape);
  const float step = std::max(character.stepOffset, 0.0f);
  const float skin = std::max(character.skinWidth, 1e-3f);
  const Vec3 start = FromBullet(place.getOrigin());
  const float half = capsule.getHalfHeight() + capsule.getRadius();
  const PieceMove move{
      .capsule = capsule,
      .filter = QueryFilter{character.collisionMask, false, index + 1},
      .skin = skin,
      .walkable = std::cos(glm::radians(std::clamp(character.slopeLimit, 0.0f, 90.0f))),
      .start = start,
      .rise = motion.y,
      .across = Vec3(motion.x, 0.0f, motion.z),
      .top = start.y + half,
      .lowestEdge = start.y - half + step + skin,
  };
  const float step_up = grounded && glm::length(move.across) > kLeastMove ? step : 0.0f;
  const auto along = [&](const PieceTry& tried) { return glm::dot(tried.position, move.across); };

  PieceTry best = TryPiece(move, step_up, place);
  // A low roof's edge that only the raised capsule meets: the step takes only the headroom
  // there is along the way, so that a capsule that fits under the roof walks in under it.
  PieceTry tried = best;
  for (int i = 0; i < kHeadroomTries && std::isfinite(tried.overhead); ++i) {
    const float headroom = std::max(tried.overhead - move.top - skin, 0.0f);
    if (headroom >= tried.stepped) break;
    tried = TryPiece(move, headroom, place);
    if (along(tried) > along(best) + kLeastMove) best = tried;
  }
  if (best.stepped > 0.0f && !best.landed && best.position.y > start.y + 1e-4f)
    best = TryPiece(move, 0.0f, place);

  grounded = best.landed;
  place.setOrigin(ToBullet(best.position));
  return best.flags;
}

PhysicsBackend::PieceTry PhysicsBackend::TryPiece(const PieceMove& move, float step_up,
                                                  btTransform& place) {
  const float skin = move.skin;
  PieceTry result;
  Vec3& position = result.position;
  position = move.start;
  // Looks `reach` beyond the way, so that the capsule can stop a skin short of a hit.
  const auto sweep = [&](const Vec3& direction, float distance, float reach, RayHit& hit) {
    place.setOrigin(ToBullet(position));
    return Sweep(move.capsule, place, direction, distance + reach, &hit, move.filter);
  };
  CollisionFlags& flags = result.flags;
  const float rise = move.rise;

  // Up.
  if (const float way = step_up + std::max(rise, 0.0f); way > kLeastMove) {
    float travel = way;
    RayHit hit;
    if (sweep(kUp, way, skin, hit)) {
      travel = std::clamp(hit.distance - skin, 0.0f, way);
      if (rise > 0.0f && travel < way) flags.above = true;
    }
    position += kUp * travel;
    result.stepped = std::min(step_up, travel);
  }

  // Across.
  Vec3 remaining = move.across;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float distance = glm::length(remaining);
    if (distance < kLeastMove) break;
    const Vec3 direction = remaining / distance;
    RayHit hit;
    if (!sweep(direction, distance, skin, hit)) {
      position += remaining;
      break;
    }
    const float travel = std::clamp(hit.distance - skin, 0.0f, distance);
    position += direction * travel;
    Classify(hit.normal, flags);
    if (hit.point.y > move.top) result.overhead = std::min(result.overhead, hit.point.y);
    Vec3 normal = hit.normal;
    if (normal.y < move.walkable) {
      // A wall, or a slope too steep to walk: it turns the capsule aside, never up.
      normal.y = 0.0f;
      const float flat = glm::length(normal);
      if (flat < kLeastMove) break;
      normal /= flat;
    }
    const Vec3 rest = direction * (distance - travel);
    remaining = rest - normal * glm::dot(rest, normal);
    if (glm::dot(remaining, move.across) <= 0.0f) break;  // never back against the intended way
  }

  // Down. Unless rising, the first sweep looks a skin further, so that a capsule standing still
  // finds the ground it stands on. An edge it can stand on lies no higher than a step above
  // where the feet started.
  Vec3 down = -kUp * (result.stepped + std::max(-rise, 0.0f));
  float probe = rise <= 0.0f ? skin : 0.0f;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float distance = glm::length(down);
    if (distance + probe < kLeastMove) break;
    const Vec3 direction = distance > kLeastMove ? down / distance : -kUp;
    RayHit hit;
    if (!sweep(direction, distance, skin + probe, hit)) {
      position += down;
      break;
    }
    const float travel = std::clamp(hit.distance - skin, 0.0f, distance);
    position += direction * travel;
    Classify(hit.normal, flags);
    if (hit.normal.y >= move.walkable ||
        (hit.point.y <= move.lowestEdge &&
         StandsOnEdge(hit, position, move.walkable, move.filter))) {
      result.landed = true;
      break;
    }
    // Too steep to stand on: it slides down along it.
    const Vec3 rest = direction * (distance - travel);
    down = rest - hit.normal * glm::dot(rest, hit.normal);
    probe = 0.0f;
    if (down.y > -kLeastMove) break;
  }
  return result;
}

bool PhysicsBackend::StandsOnEdge(const RayHit& hit, const Vec3& centre, float walkable,
                                  const QueryFilter& filter) {
  // The capsule's round bottom meets the edge of a step or a crate with a slanted normal; what
  // counts is the surface just beyond the edge, found with a short ray down onto it.
  if (hit.normal.y <= kCapNormal) return false;
  Vec3 outward = hit.point - centre;
  outward.y = 0.0f;
  const float length = glm::length(outward);
  if (length < kLeastMove) return false;
  const Vec3 above = hit.point + outward * (kEdgeProbe / length) + kUp * kEdgeProbe;
  RayHit surface;
  return Raycast(above, -kUp, 2.0f * kEdgeProbe, &surface, filter) && surface.normal.y >= walkable;
}

void PhysicsBackend::RecoverFromPenetration(std::uint32_t index, btTransform& place) {
  const auto& character = static_cast<const CharacterController&>(*colliders_[index].collider);
  const QueryFilter filter{character.collisionMask, false, index + 1};
  btCollisionObject& object = *colliders_[index].object;
  for (int i = 0; i < kRecoverIterations; ++i) {
    object.setWorldTransform(place);
    btVector3 push(0.0f, 0.0f, 0.0f);
    VisitContacts(object, filter, [&](std::uint32_t, const btManifoldPoint& point, bool first) {
      const btScalar depth = -point.getDistance();
      if (depth <= kAllowedPenetration) return;
      // The normal points from the second object to the first.
      const btVector3 out = first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
      // Each contact asks for its depth along its normal; what an earlier one already pushed
      // counts, so two boxes under one capsule do not push it twice as far.
      const btScalar needed = depth - push.dot(out);
      if (needed > 0.0f) push += out * needed;
    });
    if (push.length2() < kAllowedPenetration * kAllowedPenetration) break;
    place.setOrigin(place.getOrigin() + push);
  }
  object.setWorldTransform(place);
}

bool PhysicsBackend::CharacterFits(const CharacterController& character, float height) {
  SyncMoved();
  const std::uint32_t index = character.handle_ - 1;
  const ColliderRecord& record = colliders_[index];
  const auto& capsule = static_cast<const btCapsuleShape&>(*record.shape);
  const btScalar radius = capsule.getRadius();
  const btVector3 centre = record.object->getWorldTransform().getOrigin();
  const btScalar feet = centre.y() - capsule.getHalfHeight() - radius;
  const btScalar top_now = centre.y() + capsule.getHalfHeight();
  const btScalar top_then =
      feet + std::max(height * std::abs(record.scale.y), 2.0f * radius) - radius;
  if (top_then <= top_now) return true;
  // Only the room the capsule would grow into is tested, a little narrower than the capsule, so
  // that the ground it stands on and a wall it leans on do not count.
  const btScalar narrower = std::max(radius - std::max(character.skinWidth, 1e-3f), radius * 0.5f);
  const btCapsuleShape room(narrower, top_then - top_now);
  const btTransform place(btQuaternion::getIdentity(),
                          btVector3(centre.x(), (top_now + top_then) * 0.5f, centre.z()));
  return Overlap(room, place, nullptr, QueryFilter{character.collisionMask, false, index + 1}) == 0;
}

}  // namespace fo
