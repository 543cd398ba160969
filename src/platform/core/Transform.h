// The placement of an object: local position, rotation and scale relative to its parent, and the
// world values derived from them on demand (no cached matrices to fall out of step).
//
// Every change stamps the placement with a number from one process-wide counter, so that a
// service that mirrors placements (physics) finds what moved without comparing matrices: a
// world placement may have changed when worldChangeStamp() has grown. The world stamp is kept
// with a dirty flag: a change marks the node and everything below it (stopping where a node is
// marked already: below a marked node all are marked), and a read works it out again only from the
// nearest clean ancestor, so a deep hit zone on a moving figure costs a look-up, not a walk.
// A node that a service follows tells it when it is marked, so that the service keeps a list of
// what may have moved instead of looking at everything it follows.
#pragma once

#include <cstdint>

#include "platform/math/Vector.h"

namespace fo {

class GameObject;

// A service that mirrors placements. Told once when a node it follows is marked (its own change,
// or one above it); told again only after it has read the node's world stamp, which clears the
// mark. Called from inside the placement setters: it may only take note.
class PlacementFollower {
 public:
  virtual void PlacementMarked(std::uint32_t token) = 0;

 protected:
  ~PlacementFollower() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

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
  // Walks the parent chain once, without arithmetic.
  std::uint64_t worldChangeStamp() const;
  // The newest stamp of any placement: nothing has moved while it stays the same.
  static std::uint64_t latestChangeStamp() { return latestStamp_; }
  // For a change the node cannot see itself (a new parent).
  void MarkChanged() {
    changeStamp_ = ++latestStamp_;
    MarkWorldStampDirty();
  }

  // One follower at a time, which names the node by `token`. Following reads the world stamp,
  // so the node starts unmarked; the follower must read it again each time it is told.
  void Follow(PlacementFollower& follower, std::uint32_t token);
  void Unfollow() { follower_ = nullptr; }
  bool followedBy(const PlacementFollower& follower) const { return follower_ == &follower; }
  std::uint32_t followToken() const { return followToken_; }

 private:
  struct WorldPlacement {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  // Position, rotation and scale in one walk up the chain.
  WorldPlacement world() const;
  void MarkWorldStampDirty();

  static inline std::uint64_t latestStamp_ = 0;

  GameObject* owner_;
  PlacementFollower* follower_ = nullptr;
  std::uint32_t followToken_ = 0;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.0f};
  std::uint64_t changeStamp_ = 0;
  mutable std::uint64_t worldStamp_ = 0;
  mutable bool worldStampDirty_ = true;
};

}  // namespace fo
