/*
 * Walks the scene depth first, sorting enabled components into lists of borrowed pointers, then
 * orders the cameras. Visit takes an object's components before its children, and that order
 * decides which light and settings win. The scene keeps ownership, so a list is good only while
 * its components live.
 */
#include "platform/render/RenderList.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace fo {
namespace {

// The target outranks depth: a camera with a texture at depth 5 still precedes a screen camera at
// depth -1.
bool DrawsBefore(const Camera& a, const Camera& b) {
  const bool a_target = a.targetTexture != nullptr;
  const bool b_target = b.targetTexture != nullptr;
  if (a_target != b_target) return a_target;
  return a.depth < b.depth;
}

}  // namespace

// The two single pointers must be reset as well, since Visit fills them only while they are null.
void RenderList::Clear() {
  cameras.clear();
  statics.clear();
  dynamics.clear();
  sun = nullptr;
  settings = nullptr;
}

void RenderList::Gather(const Scene& scene) {
  Clear();
  for (std::size_t i = 0; i < scene.rootCount(); ++i)
    Visit(*scene.root(i));
  // Insertion sort: stable, and without std::stable_sort's scratch allocation.
  for (std::size_t i = 1; i < cameras.size(); ++i) {
    for (std::size_t j = i; j > 0 && DrawsBefore(*cameras[j], *cameras[j - 1]); --j)
      std::swap(cameras[j], cameras[j - 1]);
  }
}

void RenderList::Visit(const GameObject& object) {
  if (!object.activeInHierarchy() || object.pendingRemoval()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    const Component* part = component.get();
    // The cast also accepts classes derived from MeshRenderer, so skinned renderers land in these
    // lists too.
    if (const auto* renderer = dynamic_cast<const MeshRenderer*>(part)) {
      (renderer->isStatic ? statics : dynamics).push_back(renderer);
    } else if (const auto* camera = dynamic_cast<const Camera*>(part)) {
      cameras.push_back(camera);
    } else if (const auto* light = dynamic_cast<const Light*>(part)) {
      if (sun == nullptr) sun = light;
    } else if (const auto* look = dynamic_cast<const RenderSettings*>(part)) {
      if (settings == nullptr) settings = look;
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i)
    Visit(*object.child(i));
}

}  // namespace fo
