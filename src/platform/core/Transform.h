// The placement of an object: local position, rotation and scale relative to its parent, and the
// world values derived from them on demand (no cached matrices to fall out of step).
//
// Every change stamps the placement with a number from one process-wide counter, so that a
// service that mirrors placements (physics) finds what moved without comparing matrices: a
// world placement may have changed when worldChangeStamp() has grown. Such a service follows the
// nodes it mirrors and is told of every change at or above them, so it keeps a list of what may
// have moved instead of looking at everything it follows. Each node counts the followed nodes in
// its subtree, so a change walks down only the paths that lead to one: moving a figure's bones
// costs nothing below them unless a hit zone hangs there. The walk also skips the nodes on such a
// path that only pass it on, so that it reads the nodes it tells and the nodes where paths part.
//
// Layout: what a walk up the chain reads of a node (its parent, its local placement, its stamp)
// fills the first cache line, so that a world placement costs one line per level; the follower's
// side of the node (the node's owner, its follower and the followed children, linked through the
// nodes themselves) fills the second.
#pragma once

#include <cstdint>

#include "platform/math/Vector.h"

namespace fo {

class GameObject;

// A service that mirrors placements, told of every change of a node it follows or of one above
// it (so of the same node again and again until it looks: keeping it once is its own business).
// PlacementMarked is called from inside the placement setters: it may only take note.
// PlacementSettled follows it at the end of a batch, when the nodes the batch set are final for
// now and still in the cache: a follower may read world placements then and mirror them at once,
// instead of walking the same chains cold later.
class PlacementFollower {
 public:
  virtual void PlacementMarked(std::uint32_t token) = 0;
  virtual void PlacementSettled(std::uint32_t /*token*/) {}

 protected:
  ~PlacementFollower() = default;
};

class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  // A node that goes while followed leaves its parents' lists (its parents still stand: an
  // object's children go before it).
  ~Transform() { Unfollow(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& position) {
    localPosition_ = position;
    MarkChanged();
  }
  void setLocalRotation(const Quat& rotation);
  void setLocalScale(const Vec3& scale) {
    localScale_ = scale;
    MarkChanged();
  }

  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;  // lossy, as lossyScale()
  };
  // Position, rotation and scale in one walk up the chain.
  WorldPlacement world() const;

  // World values; each walks the parent chain once.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world_position);
  void setRotation(const Quat& world_rotation);

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Mat4 localToWorld() const;

  // The stamp of the last change of this node's own placement (or of its parent link).
  std::uint64_t changeStamp() const { return changeStamp_; }
  // The newest stamp on the way to the root: grows whenever the world placement may have changed.
  // Kept by a followed node (it hears of every change above it); other nodes walk the parent
  // chain once, without arithmetic.
  std::uint64_t worldChangeStamp() const;
  // For a change the node cannot see itself (a new parent).
  void MarkChanged() {
    changeStamp_ = ++latestStamp_;
    if (followedBelow_ != 0) TellFollowers(false);
  }

  // One follower at a time, which names the node by `token`.
  void Follow(PlacementFollower& follower, std::uint32_t token);
  void Unfollow();
  bool followedBy(const PlacementFollower& follower) const { return follower_ == &follower; }
  std::uint32_t followToken() const { return followToken_; }
  // For GameObject, which keeps this in step with its own parent: the followed nodes of this
  // subtree leave the chain above it and join the new one. Not a change of placement by itself.
  void LinkParent(Transform* parent);

 private:
  friend class PlacementBatch;

  // The local values that put this node at a world position or rotation under its parent.
  Vec3 LocalPointFor(const Vec3& world_position) const;
  Quat LocalRotationFor(const Quat& world_rotation) const;
  // A change that takes the newest stamp and tells no one: a batch tells from above it.
  void StampUntold() { changeStamp_ = ++latestStamp_; }
  // Tells the follower of this node and of every followed node below it; `settled` at the end of
  // a batch.
  void TellFollowers(bool settled);
  // Where a walk from this node goes on (see shortcut_), worked out and kept.
  Transform* FindShortcut();
  // This subtree's count, as the parent had it and as it should have it now, taken up the chain.
  void Relink(std::uint32_t before, std::uint32_t after);
  // The parent's list of children whose subtree holds a followed node, in the order they joined.
  void JoinFollowedChildren(Transform& child);
  void LeaveFollowedChildren(Transform& child);

  static inline std::uint64_t latestStamp_ = 0;

  // The first line: a walk up the chain reads these.
  Transform* parent_ = nullptr;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.0f};
  std::uint32_t followedBelow_ = 0;  // followed nodes in this subtree, this one included
  std::uint64_t changeStamp_ = 0;
  // The second: the follower's side.
  GameObject* owner_;
  PlacementFollower* follower_ = nullptr;
  Transform* firstFollowedChild_ = nullptr;   // the children whose subtree holds a followed node,
  Transform* nextFollowedSibling_ = nullptr;  // linked through them
  std::uint64_t heardStamp_ = 0;              // followed: the newest change above it
  // Where a walk that tells followers goes on below this node: past the nodes that only pass it
  // on (no follower, one followed child; a figure's bones above its head's hit zone), straight
  // to the first that does more; this node itself where several children lead to followed nodes;
  // null until worked out again after the followed nodes below changed.
  Transform* shortcut_ = nullptr;
  std::uint32_t followToken_ = 0;
};

// Changes to several nodes of one subtree, told to the followers once, when the batch ends, from
// its top, and as settled: for code that sets many joints of one figure each frame, where each
// change told on its own would walk down to the same followed nodes again, and for code that
// moves many objects one after another, each of which is best mirrored while still in the cache.
// Every node changed through the batch must be the top or lie below it; no world value below the
// top may be read while the batch lasts. A batch that changed nothing tells no one.
class PlacementBatch {
 public:
  explicit PlacementBatch(Transform& top) : top_(top) {}
  ~PlacementBatch() {
    if (!changed_) return;
    top_.StampUntold();
    if (top_.followedBelow_ != 0) top_.TellFollowers(true);
  }
  PlacementBatch(const PlacementBatch&) = delete;
  PlacementBatch& operator=(const PlacementBatch&) = delete;

  void SetLocalPosition(Transform& node, const Vec3& position) {
    node.localPosition_ = position;
    node.StampUntold();
    changed_ = true;
  }
  void SetLocalRotation(Transform& node, const Quat& rotation);
  // The top's world placement (its parent lies outside the batch, so the parent's stands).
  void SetPosition(const Vec3& world_position);
  void SetRotation(const Quat& world_rotation);

 private:
  Transform& top_;
  bool changed_ = false;
};

}  // namespace fo
