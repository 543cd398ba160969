// What an object shows of itself in the world: a mesh shape of a size, in a material. Data only;
// the renderer draws it. Level geometry and the enemies' bodies use boxes, centred on the
// object's position and turned with it.
//
// SkinnedMeshRenderer marks the meshes a character's skeleton deforms (an enemy's uniform): the
// same data, a class of its own so that code that dresses a character finds exactly those.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace fo {

enum class MeshShape : std::uint8_t { kBox };

std::string FieldText(MeshShape shape);  // "Box"
bool ParseFieldText(MeshShape& shape, std::string_view text);

class MeshRenderer : public Component {
 public:
  FO_COMPONENT(MeshRenderer)

  MeshShape mesh = MeshShape::kBox;
  Vec3 size{1.0f};  // edge lengths in local units, before the object's scale
  std::shared_ptr<const Material> material;

  void Describe(Fields& fields) override;
};

class SkinnedMeshRenderer : public MeshRenderer {
 public:
  FO_COMPONENT(SkinnedMeshRenderer)
};

// Makes both renderer classes known by name to scene data and automation scripts. Calling it
// again is harmless.
void RegisterMeshRendererClasses();

}  // namespace fo
