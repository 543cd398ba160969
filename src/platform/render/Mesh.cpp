/*
 * Builds triangle meshes for boxes, cylinders, spheres, capsules and extruded outlines, and merges
 * and measures them. Builders add vertices first, then pass their indices with an outward
 * direction to AddTriangle, which settles the winding, so corners may be given in either turn.
 * Round shapes are stacks of vertex rings stitched by JoinRings, and extrusions fill their two
 * ends through TriangulatePolygon. Faces that meet at a hard edge have their own vertices there,
 * because a vertex carries a single normal. Bounds are not kept up while vertices are added; they
 * are computed once a shape is complete.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <limits>

namespace fo {
namespace {

constexpr float kTau = glm::two_pi<float>();

std::uint32_t AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
  mesh.vertices.push_back({position, normal, uv});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Front faces are counter-clockwise on screen. The world is left-handed, so seen from outside a
// front face's edge cross product points inwards: against the outward normal.
void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
  const Vec3 pa = mesh.vertices[a].position;
  const Vec3 turn = glm::cross(mesh.vertices[b].position - pa, mesh.vertices[c].position - pa);
  // Only the sign matters, so outward need not have length 1. A triangle without area gives 0 and
  // keeps the order it came in.
  if (glm::dot(turn, outward) > 0.0f) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Corners in order around the quad.
void AddQuad(Mesh& mesh, std::array<std::uint32_t, 4> corners, Vec3 outward) {
  // The quad is split along the diagonal from corner 0 to corner 2, and each half finds its own
  // winding.
  AddTriangle(mesh, corners[0], corners[1], corners[2], outward);
  AddTriangle(mesh, corners[0], corners[2], corners[3], outward);
}

// A ring of vertices at height y, radius r, with normals leaning by `slope` (for cones).
void AddRing(Mesh& mesh, float y, float r, float v, int sides, float slope) {
  // A ring has sides + 1 vertices: the last lies where the first does but has u = 1 instead of 0.
  // Without it the last face would run the whole texture backwards.
  for (int i = 0; i <= sides; ++i) {
    const float angle = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const Vec3 around(std::sin(angle), 0.0f, std::cos(angle));
    const Vec3 normal = glm::normalize(around + Vec3(0.0f, slope, 0.0f));
    AddVertex(mesh, around * r + Vec3(0.0f, y, 0.0f), normal,
              {static_cast<float>(i) / static_cast<float>(sides), v});
  }
}

// Both rings must have been made with this number of sides, as each is read up to index sides.
void JoinRings(Mesh& mesh, std::uint32_t lower, std::uint32_t upper, int sides) {
  for (int i = 0; i < sides; ++i) {
    const auto step = static_cast<std::uint32_t>(i);
    const std::array<std::uint32_t, 4> corners{lower + step, lower + step + 1, upper + step + 1,
                                               upper + step};
    // Outward: the mean of the corners' normals.
    Vec3 outward(0.0f);
    // The sum is left unscaled, since AddTriangle looks only at which side it points to.
    for (std::uint32_t corner : corners)
      outward += mesh.vertices[corner].normal;
    const Vec3 a = mesh.vertices[corners[0]].position;
    const Vec3 c = mesh.vertices[corners[2]].position;
    // Opposite corners in one place leave no face to draw.
    if (glm::length(a - c) < 1e-6f) continue;
    // A ring of radius 0 (a pole) makes the quad a triangle; skip the repeated corner.
    if (glm::length(mesh.vertices[corners[0]].position - mesh.vertices[corners[1]].position) <
        1e-7f) {
      // The lower ring has closed to a point, so corners 0, 2 and 3 are the whole face. A
      // tolerance is needed because the sine of pi as a float is not quite 0, which leaves a
      // sphere's bottom ring a tiny radius.
      AddTriangle(mesh, corners[0], corners[2], corners[3], outward);
    } else if (glm::length(mesh.vertices[corners[2]].position -
                           mesh.vertices[corners[3]].position) < 1e-7f) {
      AddTriangle(mesh, corners[0], corners[1], corners[2], outward);
    } else {
      AddQuad(mesh, corners, outward);
    }
  }
}

void AddCap(Mesh& mesh, float y, float r, int sides, Vec3 normal) {
  // The cap has vertices of its own, as its flat normal differs from that of the side it meets.
  const std::uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
  const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
  // No repeated seam vertex is needed here: the uv comes from the position, as a circle filling
  // the texture, and does not wrap around.
  for (int i = 0; i < sides; ++i) {
    const float angle = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const Vec2 around(std::sin(angle), std::cos(angle));
    AddVertex(mesh, {around.x * r, y, around.y * r}, normal, around * 0.5f + 0.5f);
  }
  for (int i = 0; i < sides; ++i) {
    const auto a = first + static_cast<std::uint32_t>(i);
    // The remainder closes the fan: with 8 sides the last triangle joins vertices 7 and 0.
    const auto b = first + static_cast<std::uint32_t>((i + 1) % sides);
    AddTriangle(mesh, centre, a, b, normal);
  }
}

// Positive for a counter-clockwise outline with y up, negative for a clockwise one. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 0 + 1 + 1 + 0 = 2 and gives 1.
float SignedArea(std::span<const Vec2> outline) {
  float area = 0.0f;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % outline.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

float Cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// The triangle must be counter-clockwise. Points on an edge count as inside, so an outline corner
// that merely touches a candidate ear still blocks it.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f &&
         Cross2(a - c, p - c) >= 0.0f;
}

}  // namespace

Aabb Aabb::Empty() {
  // The limits are inside out, so the first point taken in by min and max becomes both of them.
  constexpr float kBig = std::numeric_limits<float>::max();
  return {Vec3(kBig), Vec3(-kBig)};
}

Aabb Aabb::Union(const Aabb& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  return {glm::min(min, other.min), glm::max(max, other.max)};
}

Aabb TransformAabb(const Aabb& box, const Mat4& transform) {
  if (box.empty()) return box;
  // The centre moves; the extents become the absolute matrix times the extents.
  const Vec3 centre = Vec3(transform * Vec4(box.center(), 1.0f));
  const Vec3 half = box.extents();
  Vec3 extent(0.0f);
  // Adding absolute columns gives the box that encloses the turned one. Half sizes of 1 and 1
  // turned by 45 degrees in their plane become 0.707 + 0.707 = 1.414 on each of the two axes.
  for (int axis = 0; axis < 3; ++axis)
    extent += glm::abs(Vec3(transform[axis])) * half[axis];
  return {centre - extent, centre + extent};
}

void Mesh::RecomputeBounds() {
  // Without vertices the bounds stay empty.
  bounds = Aabb::Empty();
  for (const MeshVertex& vertex : vertices) {
    bounds.min = glm::min(bounds.min, vertex.position);
    bounds.max = glm::max(bounds.max, vertex.position);
  }
}

void Append(Mesh& into, const Mesh& part, const Mat4& transform) {
  // Taken before anything is pushed, because the part's indices count from its own first vertex.
  // The part must be a different mesh from the one it is added to: the loop reads its vertices
  // while the other list grows.
  const auto base = static_cast<std::uint32_t>(into.vertices.size());
  // The inverse transpose keeps normals at right angles to surfaces under uneven scaling. The
  // transform must be invertible, so no axis may be scaled to 0.
  const glm::mat3 turn = glm::inverseTranspose(glm::mat3(transform));
  // A mirroring transform reverses the turn of every triangle, so b and c are exchanged below to
  // keep front faces in front.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (const MeshVertex& vertex : part.vertices) {
    into.vertices.push_back({Vec3(transform * Vec4(vertex.position, 1.0f)),
                             glm::normalize(turn * vertex.normal), vertex.uv});
  }
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const std::uint32_t a = base + part.indices[i];
    const std::uint32_t b = base + part.indices[i + 1];
    const std::uint32_t c = base + part.indices[i + 2];
    into.indices.insert(into.indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
  }
  // This relies on the part's bounds being up to date, and under a rotation the result can be
  // looser than RecomputeBounds would give.
  into.bounds = into.bounds.Union(TransformAabb(part.bounds, transform));
}

Mesh MakeBoxMesh(Vec3 size) {
  Mesh mesh;
  mesh.name = "Box";
  const Vec3 half = size * 0.5f;
  // Each face: its normal and the two axes its texture runs along (u, v).
  const std::array<std::array<Vec3, 3>, 6> faces{{
      {kRight, -kForward, kUp},
      {-kRight, kForward, kUp},
      {kUp, kRight, kForward},
      {-kUp, kRight, -kForward},
      {kForward, kRight, kUp},
      {-kForward, -kRight, kUp},
  }};
  // Each face gets four vertices of its own, 24 in all, so the normals stay flat and the texture
  // covers each face once.
  for (const auto& [normal, u, v] : faces) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    const std::array<Vec2, 4> corners{Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)};
    for (Vec2 corner : corners) {
      // The normal, u and v lie along three different axes, so the sum has ±1 in each component
      // and the half size scales it to a corner. For size (2, 4, 6), the first corner of the top
      // face is (-1, 1, -1) × (1, 2, 3) = (-1, 2, -3).
      const Vec3 position = (normal + u * corner.x + v * corner.y) * half;
      AddVertex(mesh, position, normal, corner * 0.5f + 0.5f);
    }
    AddQuad(mesh, {first, first + 1, first + 2, first + 3}, normal);
  }
  mesh.RecomputeBounds();
  return mesh;
}

Mesh MakeCylinderMesh(float bottom, float top, float height, int sides) {
  // Fewer than three sides would enclose nothing, and 0 would divide by zero in AddRing.
  sides = std::max(sides, 3);
  Mesh mesh;
  mesh.name = "Cylinder";
  const float half = height * 0.5f;
  // The side's normal leans up as the radius narrows towards the top.
  const float slope = height > 0.0f ? (bottom - top) / height : 0.0f;
  const auto lower = static_cast<std::uint32_t>(mesh.vertices.size());
  AddRing(mesh, -half, bottom, 0.0f, sides, slope);
  const auto upper = static_cast<std::uint32_t>(mesh.vertices.size());
  AddRing(mesh, half, top, 1.0f, sides, slope);
  JoinRings(mesh, lower, upper, sides);
  // An end of radius 0 is a cone's tip and needs no cap.
  if (bottom > 0.0f) AddCap(mesh, -half, bottom, sides, -kUp);
  if (top > 0.0f) AddCap(mesh, half, top, sides, kUp);
  mesh.RecomputeBounds();
  return mesh;
}

namespace {

// Rings of a sphere's band from `from` to `to` (polar angles, 0 at the top), with the band's
// centre raised by `lift`; v runs from v0 to v1.
void AddSphereBand(Mesh& mesh, float radius, float lift, float from, float to, int sides, int rings,
                   float v0, float v1) {
  // Holds the first vertex of the ring above; it is not read until the second ring. The number of
  // rings divides below, so callers keep it at 1 or more.
  std::uint32_t previous = 0;
  for (int ring = 0; ring <= rings; ++ring) {
    const float t = static_cast<float>(ring) / static_cast<float>(rings);
    const float polar = from + (to - from) * t;
    const auto start = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i <= sides; ++i) {
      const float angle = kTau * static_cast<float>(i) / static_cast<float>(sides);
      // On a sphere the unit normal is also the direction to the vertex, so it gives the position
      // once scaled by the radius.
      const Vec3 normal(std::sin(polar) * std::sin(angle), std::cos(polar),
                        std::sin(polar) * std::cos(angle));
      AddVertex(mesh, normal * radius + Vec3(0.0f, lift, 0.0f), normal,
                {static_cast<float>(i) / static_cast<float>(sides), v0 + (v1 - v0) * t});
    }
    // Rings are made from the top down, so the new one is the lower of the pair.
    if (ring > 0) JoinRings(mesh, start, previous, sides);
    previous = start;
  }
}

}  // namespace

Mesh MakeSphereMesh(float radius, int sides, int rings) {
  Mesh mesh;
  mesh.name = "Sphere";
  // At least two rings are needed: with one, the only two circles would be the poles and no face
  // would lie between them.
  AddSphereBand(mesh, radius, 0.0f, 0.0f, glm::pi<float>(), std::max(sides, 3), std::max(rings, 2),
                1.0f, 0.0f);
  mesh.RecomputeBounds();
  return mesh;
}

Mesh MakeCapsuleMesh(float radius, float height, int sides, int rings) {
  sides = std::max(sides, 3);
  rings = std::max(rings, 1);
  Mesh mesh;
  mesh.name = "Capsule";
  // The height includes both round ends. Height 2 with radius 0.5 gives 0.5, so the straight part
  // runs from -0.5 to 0.5 and the ends reach ±1. A height below twice the radius gives 0, and the
  // shape becomes a sphere.
  const float middle = std::max(height * 0.5f - radius, 0.0f);
  const float half_pi = glm::half_pi<float>();
  AddSphereBand(mesh, radius, middle, 0.0f, half_pi, sides, rings, 1.0f, 0.75f);
  const auto lower = static_cast<std::uint32_t>(mesh.vertices.size());
  // The straight part repeats the rims of the two ends with the same level normals, so no edge
  // shows where they meet. Along v the ends take a quarter of the texture each and the straight
  // part the half between.
  AddRing(mesh, -middle, radius, 0.25f, sides, 0.0f);
  const auto upper = static_cast<std::uint32_t>(mesh.vertices.size());
  AddRing(mesh, middle, radius, 0.75f, sides, 0.0f);
  JoinRings(mesh, lower, upper, sides);
  AddSphereBand(mesh, radius, -middle, half_pi, glm::pi<float>(), sides, rings, 0.25f, 0.0f);
  mesh.RecomputeBounds();
  return mesh;
}

std::vector<std::uint32_t> TriangulatePolygon(std::span<const Vec2> outline) {
  std::vector<std::uint32_t> triangles;
  const std::size_t count = outline.size();
  if (count < 3) return triangles;
  std::vector<std::uint32_t> remaining(count);
  // The corners are walked counter-clockwise whichever way the outline was given, as the ear tests
  // below need. The values in remaining are still indices into the outline itself.
  const bool clockwise = SignedArea(outline) < 0.0f;
  for (std::size_t i = 0; i < count; ++i)
    remaining[i] = static_cast<std::uint32_t>(clockwise ? count - 1 - i : i);
  // Each pass cuts off one ear: a convex corner whose triangle holds no other corner. A
  // polygon that is not simple runs out of ears; what is left stays open.
  std::size_t guard = count * count;
  std::size_t at = 0;
  while (remaining.size() > 3 && guard-- > 0) {
    const std::size_t n = remaining.size();
    const std::uint32_t ia = remaining[(at + n - 1) % n];
    const std::uint32_t ib = remaining[at % n];
    const std::uint32_t ic = remaining[(at + 1) % n];
    const Vec2 a = outline[ia];
    const Vec2 b = outline[ib];
    const Vec2 c = outline[ic];
    // A corner on a straight line gives 0 and is not taken as an ear.
    bool ear = Cross2(b - a, c - b) > 0.0f;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const std::uint32_t other = remaining[k];
      if (other == ia || other == ib || other == ic) continue;
      if (InsideTriangle(outline[other], a, b, c)) ear = false;
    }
    if (ear) {
      triangles.insert(triangles.end(), {ia, ib, ic});
      // The position stays put, so the next try looks at the corner that moved into the gap. In a
      // square the first try cuts 3, 0, 1 and leaves 1, 2, 3 for the last triangle.
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at % n));
    } else {
      ++at;
    }
  }
  // More than three corners remain here only when the tries ran out, and then no closing triangle
  // is added.
  if (remaining.size() == 3) triangles.insert(triangles.end(), remaining.begin(), remaining.end());
  return triangles;
}

Mesh MakeExtrudedMesh(std::span<const Vec2> outline, float depth) {
  Mesh mesh;
  mesh.name = "Extrusion";
  const std::size_t count = outline.size();
  // Too few corners give a mesh that has its name but no triangles.
  if (count < 3) return mesh;
  const float half = depth * 0.5f;
  const std::vector<std::uint32_t> fill = TriangulatePolygon(outline);
  // Both ends use the same fill; AddTriangle turns it over where the normal points the other way.
  // Their uv is the outline's own coordinates.
  for (const float side : {-1.0f, 1.0f}) {
    const Vec3 normal = kForward * side;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (Vec2 point : outline)
      AddVertex(mesh, {point.x, point.y, half * side}, normal, point);
    for (std::size_t i = 0; i + 2 < fill.size(); i += 3)
      AddTriangle(mesh, first + fill[i], first + fill[i + 1], first + fill[i + 2], normal);
  }
  // A clockwise outline has its outside on the left of each edge, so the side normals are
  // reversed.
  const float turn = SignedArea(outline) < 0.0f ? -1.0f : 1.0f;
  float along = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const Vec2 a = outline[i];
    const Vec2 b = outline[(i + 1) % count];
    const Vec2 edge = b - a;
    const float length = glm::length(edge);
    // Repeated points make an edge with no direction, which normalize could not handle.
    if (length < 1e-6f) continue;
    // Counter-clockwise outlines have their outside on the right of each edge.
    const Vec3 normal = glm::normalize(Vec3(edge.y, -edge.x, 0.0f) * turn);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    AddVertex(mesh, {a.x, a.y, -half}, normal, {along, 0.0f});
    AddVertex(mesh, {b.x, b.y, -half}, normal, {along + length, 0.0f});
    AddVertex(mesh, {b.x, b.y, half}, normal, {along + length, depth});
    AddVertex(mesh, {a.x, a.y, half}, normal, {along, depth});
    AddQuad(mesh, {first, first + 1, first + 2, first + 3}, normal);
    // The distance walked so far is u, so a texture continues from one side to the next: a unit
    // square's four sides cover 0 to 4.
    along += length;
  }
  mesh.RecomputeBounds();
  return mesh;
}

}  // namespace fo
