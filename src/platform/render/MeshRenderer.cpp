#include "platform/render/MeshRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace fo {

std::string FieldText(MeshShape shape) {
  switch (shape) {
    case MeshShape::kBox:
      return "Box";
  }
  return "Box";
}

bool ParseFieldText(MeshShape& shape, std::string_view text) {
  if (text != "Box") return false;
  shape = MeshShape::kBox;
  return true;
}

void MeshRenderer::Describe(Fields& fields) {
  fields("mesh", mesh);
  fields("size", size);
  fields("material", material);
}

void RegisterMeshRendererClasses() {
  RegisterComponentClass<MeshRenderer>();
  RegisterComponentClass<SkinnedMeshRenderer>();
}

}  // namespace fo
