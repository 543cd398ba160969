// The placement of an object: local position, rotation and scale relative to its parent, and the
// world values derived from them on demand (no cached matrices to fall out of step).
#pragma once

#include "platform/math/Vector.h"

namespace fo {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& position) { localPosition_ = position; }
  void setLocalRotation(const Quat& rotation);
  void setLocalScale(const Vec3& scale) { localScale_ = scale; }

  // World values; each walks the parent chain once.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;
  Mat4 localToWorld() const;

 private:
  GameObject* owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.0f};
};

}  // namespace fo
