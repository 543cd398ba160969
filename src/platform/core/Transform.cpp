#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace fo {

Transform* Transform::parent() const {
  GameObject* parent_object = owner_->parent();
  return parent_object != nullptr ? &parent_object->transform() : nullptr;
}

void Transform::setLocalRotation(const Quat& rotation) {
  localRotation_ = glm::normalize(rotation);
  MarkChanged();
}

Vec3 Transform::position() const {
  const Transform* up_node = parent();
  return up_node != nullptr ? up_node->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* up_node = parent();
  return up_node != nullptr ? up_node->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* up_node = parent();
  return up_node != nullptr ? up_node->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* up_node = parent();
  localPosition_ = up_node != nullptr ? up_node->InverseTransformPoint(world) : world;
  MarkChanged();
}

void Transform::setRotation(const Quat& world) {
  const Transform* up_node = parent();
  setLocalRotation(up_node != nullptr ? glm::inverse(up_node->rotation()) * world : world);
}

std::uint64_t Transform::worldChangeStamp() const {
  std::uint64_t newest = changeStamp_;
  for (const GameObject* object = owner_->parent(); object != nullptr; object = object->parent())
    newest = std::max(newest, object->transform().changeStamp_);
  return newest;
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
  return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Vec3 scale = lossyScale();
  const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
  auto safe_divide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
  return {safe_divide(unrotated.x, scale.x), safe_divide(unrotated.y, scale.y),
          safe_divide(unrotated.z, scale.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
  return rotation() * local;
}

Mat4 Transform::localToWorld() const {
  Mat4 matrix = glm::translate(Mat4(1.0f), position());
  matrix *= glm::mat4_cast(rotation());
  return glm::scale(matrix, lossyScale());
}

}  // namespace fo
