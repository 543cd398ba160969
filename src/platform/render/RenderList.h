// What one frame draws, gathered from the scene in one walk that skips hidden objects whole:
// the enabled cameras in drawing order, the enabled mesh renderers of shown objects (level
// geometry apart from what moves), the sun and the sky settings. A hidden object's renderers
// are never in the list, nor are those of objects below it.
//
// Keeps its storage, so that gathering a steady scene allocates nothing.
#pragma once

#include <vector>

namespace fo {

class Camera;
class GameObject;
class Light;
class MeshRenderer;
class RenderSettings;
class Scene;

struct RenderList {
  // Cameras that draw into a picture come first (the interface shows their pictures), then
  // the others by rising depth, each over the ones before; scene order among equals.
  std::vector<const Camera*> cameras;
  std::vector<const MeshRenderer*> statics;   // in scene order
  std::vector<const MeshRenderer*> dynamics;  // in scene order
  const Light* sun = nullptr;                 // the first enabled one
  const RenderSettings* settings = nullptr;   // the first enabled one

  void Gather(const Scene& scene);
  // Empties the list, keeping its storage.
  void Clear();

 private:
  void Visit(const GameObject& object);
};

}  // namespace fo
