// Meshes made in code: closed, facing outwards (so back-face culling keeps their outside), and
// as large as asked; outlines fill their inside whichever way they turn.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/Mesh.h"

namespace fo {
namespace {

// The L of a rifle stock: concave, counter-clockwise.
const std::array<Vec2, 6> kLetterL{Vec2(0, 0), Vec2(3, 0), Vec2(3, 1),
                                   Vec2(1, 1), Vec2(1, 2), Vec2(0, 2)};

struct ShapeCase {
  std::string name;
  std::function<Mesh()> make;
  Vec3 size;  // of the bounds
};

std::vector<ShapeCase> Shapes() {
  return {
      {"box",
       [] {
         return MakeBoxMesh({2.0f, 1.0f, 3.0f});
       },
       {2.0f, 1.0f, 3.0f}},
      {"cylinder", [] { return MakeCylinderMesh(0.5f, 0.5f, 2.0f, 12); }, {1.0f, 2.0f, 1.0f}},
      {"cone", [] { return MakeCylinderMesh(0.5f, 0.0f, 1.0f, 8); }, {1.0f, 1.0f, 1.0f}},
      {"sphere", [] { return MakeSphereMesh(1.0f, 16, 8); }, {2.0f, 2.0f, 2.0f}},
      {"capsule", [] { return MakeCapsuleMesh(0.25f, 1.8f, 12, 4); }, {0.5f, 1.8f, 0.5f}},
      {"extruded L", [] { return MakeExtrudedMesh(kLetterL, 0.5f); }, {3.0f, 2.0f, 0.5f}},
  };
}

// The sum of the faces' area vectors (outward) is zero for a closed surface, whichever way it
// is wound, so a missing cap or side shows; each face agreeing with its vertices' normals shows
// that the winding faces outwards.
void ExpectClosedAndOutward(const Mesh& mesh, const std::string& name) {
  ASSERT_FALSE(mesh.indices.empty()) << name;
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << name;
  Vec3 total(0.0f);
  float area = 0.0f;
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The world is left-handed: a front face's edge cross product points inwards.
    const Vec3 inward = glm::cross(b.position - a.position, c.position - a.position);
    const Vec3 normals = a.normal + b.normal + c.normal;
    EXPECT_LE(glm::dot(inward, normals), 1e-6f) << name << ": triangle " << i / 3;
    total -= inward * 0.5f;
    area += glm::length(inward) * 0.5f;
  }
  EXPECT_LT(glm::length(total), area * 1e-4f) << name << ": the surface is not closed";
  for (const MeshVertex& vertex : mesh.vertices)
    EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << name;
}

TEST(MeshTest, EveryShapeIsClosedFacesOutwardsAndFillsItsSize) {
  for (const ShapeCase& shape : Shapes()) {
    const Mesh mesh = shape.make();
    ExpectClosedAndOutward(mesh, shape.name);
    const Vec3 size = mesh.bounds.max - mesh.bounds.min;
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(size[axis], shape.size[axis], 1e-4f) << shape.name << " axis " << axis;
  }
}

TEST(MeshTest, OutlinesFillTheirAreaWhicheverWayTheyTurn) {
  std::array<Vec2, 6> clockwise = kLetterL;
  std::reverse(clockwise.begin(), clockwise.end());
  for (const auto& outline : {kLetterL, clockwise}) {
    const std::vector<std::uint32_t> triangles = TriangulatePolygon(outline);
    ASSERT_EQ(triangles.size(), 3u * (outline.size() - 2));
    float area = 0.0f;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
      const Vec2 a = outline[triangles[i]];
      const Vec2 b = outline[triangles[i + 1]];
      const Vec2 c = outline[triangles[i + 2]];
      const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_GT(turn, 0.0f) << "triangle " << i / 3 << " is reversed or flat";
      area += turn * 0.5f;
    }
    EXPECT_NEAR(area, 4.0f, 1e-5f);
  }
  const std::array<Vec2, 6> clockwise_extruded = clockwise;
  ExpectClosedAndOutward(MakeExtrudedMesh(clockwise_extruded, 0.2f), "clockwise L");
}

TEST(MeshTest, AppendMovesTurnsAndKeepsMirroredPartsFacingOut) {
  const Mesh box = MakeBoxMesh(Vec3(1.0f));
  Mesh joined;
  Append(joined, box, glm::translate(Mat4(1.0f), Vec3(10.0f, 0.0f, 0.0f)));
  Append(joined, box, glm::scale(Mat4(1.0f), Vec3(-2.0f, 1.0f, 1.0f)));
  ExpectClosedAndOutward(joined, "joined");
  EXPECT_EQ(joined.vertices.size(), 2 * box.vertices.size());
  EXPECT_NEAR(joined.bounds.min.x, -1.0f, 1e-5f);
  EXPECT_NEAR(joined.bounds.max.x, 10.5f, 1e-5f);
}

TEST(MeshTest, TransformedBoundsHoldTheTurnedBox) {
  const Aabb unit{Vec3(-0.5f), Vec3(0.5f)};
  const Mat4 turned =
      glm::rotate(glm::translate(Mat4(1.0f), Vec3(0.0f, 2.0f, 0.0f)), glm::radians(45.0f), kUp);
  const Aabb moved = TransformAabb(unit, turned);
  EXPECT_NEAR(moved.max.x, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(moved.min.z, -std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(moved.min.y, 1.5f, 1e-5f);
  EXPECT_TRUE(TransformAabb(Aabb::Empty(), turned).empty());
}

}  // namespace
}  // namespace fo
