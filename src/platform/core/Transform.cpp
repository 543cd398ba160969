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

void Transform::setPosition(const Vec3& world_position) {
  const Transform* up_node = parent();
  localPosition_ =
      up_node != nullptr ? up_node->InverseTransformPoint(world_position) : world_position;
  MarkChanged();
}

void Transform::setRotation(const Quat& world_rotation) {
  const Transform* up_node = parent();
  setLocalRotation(up_node != nullptr ? glm::inverse(up_node->rotation()) * world_rotation
                                      : world_rotation);
}

// Ancestors are worked out first, so a node is made clean only below clean ones and the rule
// "below a marked node all are marked" holds.
std::uint64_t Transform::worldChangeStamp() const {
  if (!worldStampDirty_) return worldStamp_;
  const Transform* up_node = parent();
  const std::uint64_t above = up_node != nullptr ? up_node->worldChangeStamp() : 0;
  worldStamp_ = std::max(above, changeStamp_);
  worldStampDirty_ = false;
  return worldStamp_;
}

void Transform::MarkWorldStampDirty() {
  if (worldStampDirty_) return;
  worldStampDirty_ = true;
  if (follower_ != nullptr) follower_->PlacementMarked(followToken_);
  for (std::size_t i = 0; i < owner_->childCount(); ++i)
    owner_->child(i)->transform().MarkWorldStampDirty();
}

void Transform::Follow(PlacementFollower& follower, std::uint32_t token) {
  follower_ = &follower;
  followToken_ = token;
  (void)worldChangeStamp();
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

Vec3 Transform::InverseTransformPoint(const Vec3& world_point) const {
  const WorldPlacement placement = world();
  const Vec3 scale = placement.scale;
  const Vec3 unrotated = glm::inverse(placement.rotation) * (world_point - placement.position);
  auto safe_divide = [](float value, float by) { return by != 0.0f ? value / by : 0.0f; };
  return {safe_divide(unrotated.x, scale.x), safe_divide(unrotated.y, scale.y),
          safe_divide(unrotated.z, scale.z)};
}

Vec3 Transform::TransformDirection(const Vec3& local) const {
  return rotation() * local;
}

Mat4 Transform::localToWorld() const {
  const WorldPlacement placement = world();
  Mat4 matrix = glm::translate(Mat4(1.0f), placement.position);
  matrix *= glm::mat4_cast(placement.rotation);
  return glm::scale(matrix, placement.scale);
}

}  // namespace fo
