/*
 * Forwards the navigation calls and the engine's step and scene-unload events to the one
 * NavigationBackend it owns, which holds the mesh and the agents' records. It also registers
 * NavAgent as a component class.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationBackend.h"

namespace fo {

NavigationWorld::NavigationWorld() : backend_(std::make_unique<NavigationBackend>()) {}

// Defined where NavigationBackend is a complete type, which unique_ptr needs in order to delete
// it.
NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::Bake(std::span<const NavBox> boxes, const NavBakeSettings& settings,
                           std::string& error) {
  return backend_->Bake(boxes, settings, error);
}

bool NavigationWorld::hasMesh() const {
  return backend_->hasMesh();
}

bool NavigationWorld::lastBakeReused() const {
  return backend_->lastBakeReused();
}

bool NavigationWorld::lastBakeFromCache() const {
  return backend_->lastBakeFromCache();
}

const std::string& NavigationWorld::lastBakeNote() const {
  return backend_->lastBakeNote();
}

// Takes effect at the next Bake; the mesh in use is not touched.
void NavigationWorld::setCacheFolder(std::filesystem::path folder, bool writable) {
  backend_->setCacheFolder(std::move(folder), writable);
}

bool NavigationWorld::SamplePosition(const Vec3& position, float maxDistance, Vec3& onMesh) const {
  return backend_->SamplePosition(position, maxDistance, onMesh);
}

bool NavigationWorld::CalculatePath(const Vec3& from, const Vec3& to,
                                    std::vector<Vec3>& corners) const {
  return backend_->CalculatePath(from, to, corners);
}

// A scaled_dt of 0 still answers pending paths; only the movement is left out.
void NavigationWorld::StepPhysics(Engine&, float scaled_dt) {
  backend_->Step(scaled_dt);
}

void NavigationWorld::SceneUnloading(Engine&, Scene&) {
  backend_->DropScene();
}

void RegisterNavigationClasses() {
  RegisterComponentClass<NavAgent>();
}

}  // namespace fo
