/*
 * Forwards an agent's navigation calls to the backend it belongs to, passing the agent itself
 * along. Enabling joins through the navigation service; disabling and removal both leave. While
 * backend_ is null, queries give neutral answers and commands are dropped, not kept for later.
 */
#include "platform/core/Fields.h"
#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationBackend.h"

namespace fo {

void NavAgent::Describe(Fields& fields) {
  fields("speed", speed);
  fields("acceleration", acceleration);
  fields("angularSpeed", angularSpeed);
  fields("stoppingDistance", stoppingDistance);
  fields("radius", radius);
  fields("height", height);
  fields("updateRotation", updateRotation);
  fields("avoidOthers", avoidOthers);
}

void NavAgent::OnEnable() {
  // With no navigation service nothing is joined, and this method does not try again until the
  // next enable.
  if (NavigationWorld* world = services().navigation) world->backend().Join(*this);
}

void NavAgent::OnDisable() {
  if (backend_ != nullptr) backend_->Leave(*this);
}

void NavAgent::OnRemove() {
  if (backend_ != nullptr) backend_->Leave(*this);
}

// False means either no backend or a target the backend turned down.
bool NavAgent::SetDestination(const Vec3& target) {
  return backend_ != nullptr && backend_->SetDestination(*this, target);
}

Vec3 NavAgent::destination() const {
  // The agent's own position stands in, so a caller measuring the way to go gets zero.
  return backend_ != nullptr ? backend_->destination(*this) : transform().position();
}

bool NavAgent::hasPath() const {
  return backend_ != nullptr && backend_->hasPath(*this);
}

bool NavAgent::pathPending() const {
  return backend_ != nullptr && backend_->pathPending(*this);
}

// Zero also comes back without a backend, so it does not prove arrival by itself.
float NavAgent::remainingDistance() const {
  return backend_ != nullptr ? backend_->remainingDistance(*this) : 0.0f;
}

bool NavAgent::isStopped() const {
  return backend_ != nullptr && backend_->isStopped(*this);
}

void NavAgent::Stop() {
  if (backend_ != nullptr) backend_->SetStopped(*this, true);
}

void NavAgent::Resume() {
  if (backend_ != nullptr) backend_->SetStopped(*this, false);
}

void NavAgent::ResetPath() {
  if (backend_ != nullptr) backend_->ResetPath(*this);
}

bool NavAgent::Warp(const Vec3& position) {
  return backend_ != nullptr && backend_->Warp(*this, position);
}

bool NavAgent::isOnNavMesh() const {
  return backend_ != nullptr && backend_->isOnNavMesh(*this);
}

Vec3 NavAgent::velocity() const {
  return backend_ != nullptr ? backend_->velocity(*this) : Vec3(0.0f);
}

void NavAgent::setVelocity(const Vec3& new_velocity) {
  if (backend_ != nullptr) backend_->SetVelocity(*this, new_velocity);
}

void NavAgent::setSpeed(float new_speed) {
  // Unlike setVelocity, this makes no backend call, so it takes effect on the field even before
  // joining.
  speed = new_speed;
}

}  // namespace fo
