// The collider components: each tells the running world when it comes in, goes, or changes
// shape; the world does the rest.
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsBackend.h"

namespace fo {
void Collider::Describe(Fields& fields) {
  fields("isTrigger", isTrigger);
  fields("center", center);
}

void Collider::OnEnable() {
  if (PhysicsBackend* backend = BackendOf(*this)) backend->AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsBackend* backend = BackendOf(*this)) backend->RemoveCollider(*this);
}

// Disabling only takes the collider out of the world; removal also makes the backend forget it,
// since ignored pairs outlast hiding but not the collider itself.
void Collider::OnRemove() {
  if (PhysicsBackend* backend = BackendOf(*this)) {
    backend->RemoveCollider(*this);
    backend->ForgetCollider(*this);
  }
}

// Out of the world there is nothing to refresh: the fields are read when the world takes the
// collider in. Setters therefore write their field first and call this last.
void Collider::ShapeChanged() {
  if (handle_ == 0) return;
  if (PhysicsBackend* backend = BackendOf(*this)) backend->RefreshCollider(*this);
}

void Collider::setCenter(const Vec3& new_center) {
  center = new_center;
  ShapeChanged();
}

void Collider::setTrigger(bool trigger) {
  isTrigger = trigger;
  ShapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<RigidBody>();
}

void Collider::WorldBounds(Vec3& min, Vec3& max) const {
  PhysicsBackend* backend = BackendOf(*this);
  if (handle_ == 0 || backend == nullptr) {
    // A box of no size at the node, leaving `center` out: a node at (2, 0, 0) with center (0, 1,
    // 0) gives (2, 0, 0) for both corners.
    min = max = transform().position();
    return;
  }
  backend->Bounds(*this, min, max);
}

void BoxCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields("size", size);
}

void BoxCollider::setSize(const Vec3& new_size) {
  size = new_size;
  ShapeChanged();
}

void SphereCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields("radius", radius);
}

void SphereCollider::setRadius(float new_radius) {
  radius = new_radius;
  ShapeChanged();
}

void CapsuleCollider::Describe(Fields& fields) {
  Collider::Describe(fields);
  fields("radius", radius);
  fields("height", height);
}

void CapsuleCollider::setDimensions(float new_radius, float new_height) {
  radius = new_radius;
  height = new_height;
  ShapeChanged();
}

}  // namespace fo
