/*
 * Turns a renderer's shape and size into the mesh to draw and the matrix to draw it with.
 * DrawnMesh picks a shared unit mesh or the custom one, and DrawMatrix scales the object's world
 * placement by ShapeScale, so one mesh serves every size. The skinned variant swaps in a bone's
 * placement when it has one.
 */
#include "platform/render/MeshRenderer.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace fo {
namespace {

// Indexed by the enum's value, so the order must match MeshShape: kSphere is 2 and gives "Sphere".
constexpr std::array<std::string_view, 5> kShapeNames{"Box", "Cylinder", "Sphere", "Capsule",
                                                      "Custom"};

// Scale applies to a point first, then rotation, then translation, so the offset itself is not
// scaled.
Mat4 LocalMatrix(const Transform& node) {
  Mat4 matrix =
      glm::translate(Mat4(1.0f), node.localPosition()) * glm::mat4_cast(node.localRotation());
  return glm::scale(matrix, node.localScale());
}

}  // namespace

std::string FieldText(MeshShape shape) {
  return std::string(kShapeNames[static_cast<std::size_t>(shape)]);
}

// The match is exact, case included; an unknown name leaves `shape` as it was.
bool ParseFieldText(MeshShape& shape, std::string_view text) {
  for (std::size_t i = 0; i < kShapeNames.size(); ++i) {
    if (kShapeNames[i] == text) {
      shape = static_cast<MeshShape>(i);
      return true;
    }
  }
  return false;
}

const Mesh* UnitMesh(MeshShape shape) {
  // Built once, on first use, and kept for the run: every renderer of a shape shares it.
  static const Mesh box = MakeBoxMesh(Vec3(1.0f));
  static const Mesh cylinder = MakeCylinderMesh(0.5f, 0.5f, 1.0f, 16);
  static const Mesh sphere = MakeSphereMesh(0.5f, 16, 10);
  // At radius 0.5 the caps take 1 of the height, leaving a straight middle 1 long.
  static const Mesh capsule = MakeCapsuleMesh(0.5f, 2.0f, 16, 5);
  switch (shape) {
    case MeshShape::kBox:
      return &box;
    case MeshShape::kCylinder:
      return &cylinder;
    case MeshShape::kSphere:
      return &sphere;
    case MeshShape::kCapsule:
      return &capsule;
    case MeshShape::kCustom:
      return nullptr;
  }
  return nullptr;
}

void MeshRenderer::Describe(Fields& fields) {
  fields("mesh", mesh);
  fields("size", size);
  fields("material", material);
  fields("isStatic", isStatic);
  fields("castShadows", castShadows);
}

const Mesh* MeshRenderer::DrawnMesh() const {
  return mesh == MeshShape::kCustom ? customMesh.get() : UnitMesh(mesh);
}

// A capsule of size (0.6, 1.8, 0.6) scales by (0.6, 0.9, 0.6), and 2 × 0.9 gives back the 1.8.
Vec3 MeshRenderer::ShapeScale() const {
  // A capsule's unit mesh is 2 high for a diameter of 1: its size's height is taken whole.
  if (mesh == MeshShape::kCapsule) return {size.x, size.y * 0.5f, size.z};
  if (mesh == MeshShape::kSphere) return Vec3(size.x);
  return size;
}

Mat4 MeshRenderer::DrawMatrix() const {
  return glm::scale(transform().localToWorld(), ShapeScale());
}

void SkinnedMeshRenderer::Describe(Fields& fields) {
  MeshRenderer::Describe(fields);
  fields("bone", bone);
}

Mat4 SkinnedMeshRenderer::DrawMatrix() const {
  const GameObject* carrier = bone.get();
  if (carrier == nullptr) return MeshRenderer::DrawMatrix();
  // The bone's world matrix replaces that of the object's parents, which play no part here.
  return glm::scale(carrier->transform().localToWorld() * LocalMatrix(transform()), ShapeScale());
}

void RegisterMeshRendererClasses() {
  RegisterComponentClass<MeshRenderer>();
  RegisterComponentClass<SkinnedMeshRenderer>();
}

}  // namespace fo
