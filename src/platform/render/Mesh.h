// Triangle meshes made in code: boxes, cylinders and cones, spheres, capsules and outlines
// extruded into slabs, each with normals and texture coordinates, and the bounds culling needs.
// Meshes are shared read-only (many soldiers draw one arm); combine several into one with Append.
//
// Every builder centres its shape on the origin unless it says otherwise, with y up and z
// forward. Texture coordinates run 0..1 over each face of a box, around a round shape and along
// its height, and in metres over an extruded outline's faces (so a texture's scale is the
// material's to choose).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  // The smallest box holding both; an empty box (min above max) takes the other one.
  Aabb Union(const Aabb& other) const;
  static Aabb Empty();
  bool empty() const { return min.x > max.x; }
};

// The box holding `box` once moved by `transform` (its eight corners' bounds).
Aabb TransformAabb(const Aabb& box, const Mat4& transform);

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

struct Mesh {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three a triangle, counter-clockwise seen from outside
  Aabb bounds = Aabb::Empty();

  void RecomputeBounds();
  std::size_t triangleCount() const { return indices.size() / 3; }
};

// Adds `part`, moved by `transform` (normals turned with it), to `into`.
void Append(Mesh& into, const Mesh& part, const Mat4& transform = Mat4(1.0f));

// A box of that size.
Mesh MakeBoxMesh(Vec3 size);
// A cylinder along y of that height, radius `bottom` at its foot and `top` at its head (a cone
// when one is 0), with `sides` faces around (at least 3) and both ends capped.
Mesh MakeCylinderMesh(float bottom, float top, float height, int sides);
// A sphere of that radius, `sides` around and `rings` from pole to pole.
Mesh MakeSphereMesh(float radius, int sides, int rings);
// A capsule along y: overall height (at least 2 radii), radius, `sides` around, `rings` per cap.
Mesh MakeCapsuleMesh(float radius, float height, int sides, int rings);
// A simple polygon in the x-y plane (counter-clockwise, convex or not), extruded `depth` along z
// and centred on z = 0. Outlines that are not simple polygons give no faces for their inside.
Mesh MakeExtrudedMesh(std::span<const Vec2> outline, float depth);

// Indices of the triangles that fill a simple polygon (ear clipping), counter-clockwise.
std::vector<std::uint32_t> TriangulatePolygon(std::span<const Vec2> outline);

}  // namespace fo
