// The placement of an object: local position, rotation and scale relative to its parent, and the
// world values derived from them on demand (no cached matrices to fall out of step).
//
// Every change stamps the placement with a number from one process-wide counter, so that a
// service that mirrors placements (physics) finds what moved without comparing matrices: a
// world placement may have changed when worldChangeStamp() has grown. Such a service follows the
// nodes it mirrors and is told of every change at or above them, so it keeps a list of what may
// have moved instead of looking at everything it follows. Each node counts the followed nodes in
// its subtree, so a change walks down only the paths that lead to one: moving a figure's bones
// costs nothing below them unless a hit zone hangs there.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

class GameObject;

// A service that mirrors placements, told of every change of a node it follows or of one above
// it (so of the same node again and again until it looks: keeping it once is its own business).
// Called from inside the placement setters: it may only take note.
class PlacementFollower {
 public:
  virtual void PlacementMarked(std::uint32_t token) = 0;

 protected:
  ~PlacementFollower() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  // A node that goes while followed leaves its parents' lists (its parents still stand: an
  // object's children go before it).
  ~Transform() { Unfollow(); }
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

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
    if (followedBelow_ != 0) TellFollowers();
  }

  // One follower at a time, which names the node by `token`.
  void Follow(PlacementFollower& follower, std::uint32_t token);
  void Unfollow();
  bool followedBy(const PlacementFollower& follower) const { return follower_ == &follower; }
  std::uint32_t followToken() const { return followToken_; }
  // For GameObject::SetParent: the followed nodes of this subtree leave the chain above it before
  // the parent link changes, and join the new chain after.
  void LeaveParent() { Relink(followedBelow_, 0); }
  void JoinParent() { Relink(0, followedBelow_); }

 private:
  // Tells the follower of this node and of every followed node below it.
  void TellFollowers();
  // This subtree's count, as the parent had it and as it should have it now, taken up the chain.
  void Relink(std::uint32_t before, std::uint32_t after);

  static inline std::uint64_t latestStamp_ = 0;

  GameObject* owner_;
  PlacementFollower* follower_ = nullptr;
  std::uint32_t followToken_ = 0;
  std::uint32_t followedBelow_ = 0;           // followed nodes in this subtree, this one included
  std::vector<Transform*> followedChildren_;  // the children whose subtree holds one
  std::uint64_t heardStamp_ = 0;  // followed: the newest change above it
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.0f};
  std::uint64_t changeStamp_ = 0;
};

}  // namespace fo
