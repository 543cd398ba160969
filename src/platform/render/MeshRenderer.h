// What an object shows of itself in the world: a mesh of a size, in a material. Data only; the
// renderer draws it while the object is shown and the renderer enabled.
//
// The built-in shapes fill `size` (local units, before the object's scale), centred on the
// object: a box of those edges, a cylinder or capsule standing along y with a diameter of
// size.x, a sphere of diameter size.x. A custom mesh is drawn as built, scaled by `size`.
//
// Static renderers (level geometry) promise never to move: the renderer merges them into a few
// large batches once, so a map of hundreds of boxes costs a few dozen draws. Hiding or showing
// one, or changing its material, is seen at the next frame; moving one is not.
//
// SkinnedMeshRenderer marks the meshes a character's skeleton moves (an enemy's uniform): the
// same data, a class of its own so that code that dresses a character finds exactly those. With
// a `bone` it is drawn at that bone's placement, its own object's local placement taken as its
// offset from the bone; without one, at its own object's placement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace fo {

enum class MeshShape : std::uint8_t { kBox, kCylinder, kSphere, kCapsule, kCustom };

// "Box", "Cylinder", "Sphere", "Capsule", "Custom"
std::string FieldText(MeshShape shape);
bool ParseFieldText(MeshShape& shape, std::string_view text);

// The shared unit mesh of a built-in shape (size 1), or null for kCustom.
const Mesh* UnitMesh(MeshShape shape);

class MeshRenderer : public Component {
 public:
  FO_COMPONENT(MeshRenderer)

  MeshShape mesh = MeshShape::kBox;
  Vec3 size{1.0f};
  std::shared_ptr<const Material> material;
  std::shared_ptr<const Mesh> customMesh;  // drawn when mesh is kCustom
  bool isStatic = false;
  bool castShadows = true;

  void Describe(Fields& fields) override;

  // The mesh drawn (null when a custom one is missing), and the placement it is drawn at:
  // local units to world, the size included.
  const Mesh* DrawnMesh() const;
  virtual Mat4 DrawMatrix() const;

 protected:
  // What the unit mesh is scaled by to fill `size`.
  Vec3 ShapeScale() const;
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  FO_COMPONENT(SkinnedMeshRenderer)

  Ref<GameObject> bone;

  void Describe(Fields& fields) override;
  Mat4 DrawMatrix() const override;
};

// Makes both renderer classes known by name to scene data and automation scripts. Calling it
// again is harmless.
void RegisterMeshRendererClasses();

}  // namespace fo
