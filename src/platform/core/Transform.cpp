/*
 * Works out where an object stands in the world from local values, and spreads the news when those
 * values change. World reads climb the parent chain each time, while a change takes the next
 * number from a process-wide counter and goes down to the followed nodes below. The way down is
 * kept by Relink, which updates the counts, child lists and shortcuts of every node above a
 * subtree whose number of followed nodes changed. TellFollowers relies on that upkeep, so parent
 * links have to change through LinkParent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace fo {

static_assert(alignof(Transform) == 64 && sizeof(Transform) == 128,
              "a walk up the chain reads one cache line per node");

// Normalized because rotating a vector by a quaternion assumes unit length, and products of many
// rotations drift away from it.
void Transform::setLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkChanged();
}

void PlacementBatch::SetLocalRotation(Transform& node, const Quat& rotation) {
  node.localRotation_ = glm::normalize(rotation);
  node.StampUntold();
  changed_ = true;
}

void PlacementBatch::SetPosition(const Vec3& world_position) {
  SetLocalPosition(top_, top_.LocalPointFor(world_position));
}

void PlacementBatch::SetRotation(const Quat& world_rotation) {
  SetLocalRotation(top_, top_.LocalRotationFor(world_rotation));
}

// Recurses to the root and composes on the way back. With an unrotated parent at (10, 0, 0) of
// scale 2, a local position of (1, 0, 0) gives (12, 0, 0). Scales multiply per component, so the
// shear of a rotated child under an uneven scale is not represented.
Transform::WorldPlacement Transform::world() const {
  const Transform* up_node = parent();
  if (up_node == nullptr) return {localPosition_, localRotation_, localScale_};
  const WorldPlacement above = up_node->world();
  return {above.position + above.rotation * (above.scale * localPosition_),
          above.rotation * localRotation_, above.scale * localScale_};
}

Vec3 Transform::position() const {
  return world().position;
}

Quat Transform::rotation() const {
  const Transform* up_node = parent();
  return up_node != nullptr ? up_node->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* up_node = parent();
  return up_node != nullptr ? up_node->lossyScale() * localScale_ : localScale_;
}

// For a root, local and world are the same. Where the parent's world scale is 0 on an axis, the
// local coordinate on it becomes 0.
Vec3 Transform::LocalPointFor(const Vec3& world_position) const {
  const Transform* up_node = parent();
  return up_node != nullptr ? up_node->InverseTransformPoint(world_position) : world_position;
}

// Solves parent * local = world for local, so the inverse has to stand on the left.
Quat Transform::LocalRotationFor(const Quat& world_rotation) const {
  const Transform* up_node = parent();
  return up_node != nullptr ? glm::inverse(up_node->rotation()) * world_rotation : world_rotation;
}

void Transform::setPosition(const Vec3& world_position) {
  localPosition_ = LocalPointFor(world_position);
  MarkChanged();
}

void Transform::setRotation(const Quat& world_rotation) {
  setLocalRotation(LocalRotationFor(world_rotation));
}

// A followed node's own stamp still counts beside the heard one, as a batch raises it before
// anyone is told.
std::uint64_t Transform::worldChangeStamp() const {
  if (follower_ != nullptr) return std::max(changeStamp_, heardStamp_);
  std::uint64_t newest = changeStamp_;
  for (const Transform* node = parent(); node != nullptr; node = node->parent())
    newest = std::max(newest, node->changeStamp_);
  return newest;
}

// The heard stamp is taken while follower_ is still null, so that worldChangeStamp() walks the
// chain instead of returning the old stored value. Following again only swaps follower and token:
// the node is already counted.
void Transform::Follow(PlacementFollower& follower, std::uint32_t token) {
  if (follower_ == nullptr) {
    heardStamp_ = worldChangeStamp();
    ++followedBelow_;
    Relink(followedBelow_ - 1, followedBelow_);
  }
  follower_ = &follower;
  followToken_ = token;
}

void Transform::Unfollow() {
  if (follower_ == nullptr) return;
  follower_ = nullptr;
  --followedBelow_;
  Relink(followedBelow_ + 1, followedBelow_);
}

// The old chain must give up the count before parent_ is overwritten, since Relink climbs through
// it. A subtree with 3 followed nodes takes 3 from each old ancestor and adds 3 to each new one.
void Transform::LinkParent(Transform* parent) {
  Relink(followedBelow_, 0);
  parent_ = parent;
  Relink(0, followedBelow_);
}

// Up the chain, each node's count changes by what its child's did, and a child is listed by its
// parent while its count is above 0.
void Transform::Relink(std::uint32_t before, std::uint32_t after) {
  // Starts at the parent, as this node's own shortcut_ describes only what lies below it. Going
  // from 0 to 1 under a parent that counts 2 lists the child there and makes the count 3; the
  // grandparent then sees 2 become 3 and needs no list change.
  Transform* child = this;
  for (Transform* node = parent(); node != nullptr && before != after;
       child = node, node = node->parent()) {
    if (before == 0) node->JoinFollowedChildren(*child);
    if (after == 0) node->LeaveFollowedChildren(*child);
    node->shortcut_ = nullptr;  // the followed nodes below it changed
    const std::uint32_t node_before = node->followedBelow_;
    node->followedBelow_ = node_before - before + after;
    before = node_before;
    after = node->followedBelow_;
  }
}

// At the end, as a hierarchy holds few followed children per node: a short walk.
void Transform::JoinFollowedChildren(Transform& child) {
  // Walking the links rather than the nodes lets an empty list and a tail be handled alike.
  Transform** link = &firstFollowedChild_;
  while (*link != nullptr)
    link = &(*link)->nextFollowedSibling_;
  *link = &child;
  child.nextFollowedSibling_ = nullptr;
}

void Transform::LeaveFollowedChildren(Transform& child) {
  for (Transform** link = &firstFollowedChild_; *link != nullptr;
       link = &(*link)->nextFollowedSibling_) {
    if (*link == &child) {
      *link = child.nextFollowedSibling_;
      child.nextFollowedSibling_ = nullptr;
      return;
    }
  }
}

// Called just after a change took the newest stamp.
void Transform::TellFollowers(bool settled) {
  // The stamp is stored before the calls, so a follower that asks for worldChangeStamp() already
  // gets the new one. The sibling links are walked around these calls, so a callback must not
  // follow, unfollow or reparent nodes.
  if (follower_ != nullptr) {
    heardStamp_ = latestStamp_;
    follower_->PlacementMarked(followToken_);
    if (settled) follower_->PlacementSettled(followToken_);
  }
  if (firstFollowedChild_ == nullptr) return;
  Transform* next = shortcut_ != nullptr ? shortcut_ : FindShortcut();
  if (next != this) {
    next->TellFollowers(settled);
    return;
  }
  for (Transform* below = firstFollowedChild_; below != nullptr;
       below = below->nextFollowedSibling_)
    below->TellFollowers(settled);
}

// Needs at least one followed child, which TellFollowers checks first. In a chain of hip, spine,
// neck and head where only the head is followed, the hip's shortcut is the head.
Transform* Transform::FindShortcut() {
  Transform* next = firstFollowedChild_;
  if (next->nextFollowedSibling_ != nullptr) {
    shortcut_ = this;
    return shortcut_;
  }
  while (next->follower_ == nullptr && next->firstFollowedChild_ != nullptr &&
         next->firstFollowedChild_->nextFollowedSibling_ == nullptr)
    next = next->firstFollowedChild_;
  shortcut_ = next;
  return shortcut_;
}

Vec3 Transform::right() const {
  return rotation() * kRight;
}
Vec3 Transform::up() const {
  return rotation() * kUp;
}
Vec3 Transform::forward() const {
  return rotation() * kForward;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  const WorldPlacement placement = world();
  return placement.position + placement.rotation * (placement.scale * local);
}

// Undoes TransformPoint in reverse order: position, rotation, scale. For an unrotated node at (10,
// 0, 0) with scale (2, 1, 1), the point (14, 3, 0) becomes (4, 3, 0) and then (2, 3, 0).
Vec3 Transform::InverseTransformPoint(const Vec3& world_point) const {
  const WorldPlacement placement = world();
  const Vec3 scale = placement.scale;
  const Vec3 unrotated = glm::inverse(placement.rotation) * (world_point - placement.position);
  // An axis scaled to 0 has no inverse; 0 keeps infinities and NaN out of the placements.
  auto safe_divide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
  return {safe_divide(unrotated.x, scale.x), safe_divide(unrotated.y, scale.y),
          safe_divide(unrotated.z, scale.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
  return rotation() * local;
}

// Each step multiplies on the right, so a point is scaled first, then rotated, then moved, as in
// TransformPoint.
Mat4 Transform::localToWorld() const {
  const WorldPlacement placement = world();
  Mat4 matrix = glm::translate(Mat4(1.0f), placement.position);
  matrix *= glm::mat4_cast(placement.rotation);
  return glm::scale(matrix, placement.scale);
}

}  // namespace fo
