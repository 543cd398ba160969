/*
 * Turns mesh renderers into world-space vertices and indices, either appended to a caller's
 * Geometry or sorted into a frame's lists. AppendMesh does the work for both: AppendRenderer calls
 * it directly, while FrameBatch::Add first tests the bounds against the frustums and picks a list
 * by the material's blend. A frame runs Begin, then Add for its renderers, then Finish, which
 * moves the opaque triangles waiting in staging_ behind the shadow casters. The shadow pass can
 * then draw the front part of the opaque list and the view the whole of it.
 */
#include "platform/render/WorldBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/UiBatch.h"

namespace fo {
namespace {

// A tiling of 0 would divide by nothing.
float SafeTiling(float tiling) {
  // The sign survives, so a flipped texture stays flipped: -0.00001 becomes -0.0001.
  return std::abs(tiling) < 1e-4f ? std::copysign(1e-4f, tiling) : tiling;
}

// The texture's two directions on the face a local normal belongs to: across and up for walls,
// across and along for floors and roofs.
// Room for `more` beyond what the vector holds, growing by doubling: an insertion into an empty
// vector would otherwise take exactly what it needs, and so allocate again on every frame that
// shows a little more (without shadows every opaque triangle is joined here).
template <typename T>
void ReserveMore(std::vector<T>& vector, std::size_t more) {
  const std::size_t needed = vector.size() + more;
  // With 100 held, room for 100 and 10 more wanted, this reserves 200 rather than 110.
  if (needed > vector.capacity()) vector.reserve(std::max(needed, vector.capacity() * 2));
}

// Index of the component largest in size; x wins ties, then y, so (0.7, 0.7, 0) counts as an x
// face.
int DominantAxis(Vec3 normal) {
  const Vec3 a = glm::abs(normal);
  if (a.x >= a.y && a.x >= a.z) return 0;
  return a.y >= a.z ? 1 : 2;
}

// Appends behind what the geometry already holds, so mesh indices are shifted by the vertices
// there before. A null material draws with Material's defaults.
void AppendMesh(Geometry& into, const Mesh& mesh, const Mat4& placement, const Material* material,
                TextureLayers& layers) {
  static const Material kPlain{};
  const Material& look = material != nullptr ? *material : kPlain;
  WorldVertex base;
  base.color = PackColor(look.color);
  base.layer = layers.LayerOf(look.texture);
  base.variation = static_cast<std::uint8_t>(PackColor(Vec4(look.variation)) & 0xFFu);
  base.unlit = look.unlit ? 1 : 0;

  const glm::mat3 linear(placement);
  // The inverse transpose keeps normals square to their faces when the placement scales unevenly.
  const glm::mat3 turn = glm::inverseTranspose(linear);
  const bool world_mapped = look.mapping == TextureMapping::kWorld;
  const Vec2 tiling(SafeTiling(look.tiling.x), SafeTiling(look.tiling.y));
  // World-mapped faces run their texture along the object's own axes, so a turned wall keeps
  // its courses level and its bricks square to its edges.
  std::array<Vec3, 3> axes{};
  for (int i = 0; i < 3; ++i) {
    const float length = glm::length(linear[i]);
    axes[static_cast<std::size_t>(i)] = length > 0.0f ? linear[i] / length : Vec3(0.0f);
  }
  // By dominant axis, the object axes the texture follows: an x face takes z across and y up, a y
  // face x and z, a z face x and y.
  constexpr std::array<std::array<int, 2>, 3> kFaceAxes{{{2, 1}, {0, 2}, {0, 1}}};

  const auto first = static_cast<std::uint32_t>(into.vertices.size());
  for (const MeshVertex& vertex : mesh.vertices) {
    WorldVertex out = base;
    out.position = Vec3(placement * Vec4(vertex.position, 1.0f));
    const Vec3 normal = turn * vertex.normal;
    const float length = glm::length(normal);
    out.normal = length > 0.0f ? normal / length : Vec3(0.0f, 1.0f, 0.0f);
    if (world_mapped) {
      // The mesh's own normal picks the pair, not the turned one, because the axes are the
      // object's too.
      const auto& pair = kFaceAxes[static_cast<std::size_t>(DominantAxis(vertex.normal))];
      // Here tiling is a length: at 2 the texture repeats after 2 world units. In the other branch
      // it is a count, repeating twice over uv 0 to 1.
      out.uv = Vec2(glm::dot(out.position, axes[static_cast<std::size_t>(pair[0])]),
                    glm::dot(out.position, axes[static_cast<std::size_t>(pair[1])])) /
               tiling;
    } else {
      out.uv = vertex.uv * tiling;
    }
    into.vertices.push_back(out);
  }
  // A mirroring placement reverses the winding; swapping two corners restores it, or back-face
  // culling would drop the front faces.
  const bool mirrored = glm::determinant(linear) < 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const std::uint32_t a = first + mesh.indices[i];
    const std::uint32_t b = first + mesh.indices[i + 1];
    const std::uint32_t c = first + mesh.indices[i + 2];
    into.indices.push_back(a);
    into.indices.push_back(mirrored ? c : b);
    into.indices.push_back(mirrored ? b : c);
  }
  into.bounds = into.bounds.Union(TransformAabb(mesh.bounds, placement));
}

}  // namespace

void Geometry::Clear() {
  vertices.clear();
  indices.clear();
  bounds = Aabb::Empty();
}

Aabb WorldBounds(const MeshRenderer& renderer) {
  const Mesh* mesh = renderer.DrawnMesh();
  if (mesh == nullptr) return Aabb::Empty();
  return TransformAabb(mesh->bounds, renderer.DrawMatrix());
}

void AppendRenderer(Geometry& into, const MeshRenderer& renderer, TextureLayers& layers) {
  const Mesh* mesh = renderer.DrawnMesh();
  if (mesh == nullptr) return;
  AppendMesh(into, *mesh, renderer.DrawMatrix(), renderer.material.get(), layers);
}

void FrameBatch::Begin() {
  opaque_.Clear();
  alpha_.Clear();
  additive_.Clear();
  staging_.Clear();
  shadowIndices_ = 0;
}

// Both opaque lists get the full amount, so that any split between casters and the rest fits, as
// does their join in Finish.
void FrameBatch::Reserve(std::size_t vertices, std::size_t indices) {
  for (Geometry* list : {&opaque_, &staging_}) {
    if (list->vertices.capacity() < vertices) list->vertices.reserve(vertices);
    if (list->indices.capacity() < indices) list->indices.reserve(indices);
  }
}

bool FrameBatch::Add(const MeshRenderer& renderer, const Frustum& view, const Frustum* shadow,
                     TextureLayers& layers) {
  const Mesh* mesh = renderer.DrawnMesh();
  if (mesh == nullptr) return false;
  const Mat4 placement = renderer.DrawMatrix();
  const Aabb bounds = TransformAabb(mesh->bounds, placement);
  const Material* material = renderer.material.get();
  const MaterialBlend blend = material != nullptr ? material->blend : MaterialBlend::kOpaque;
  // Without a shadow frustum no renderer is a caster: opaque ones all go to staging_, and the
  // shadow index count ends at 0.
  const bool caster = blend == MaterialBlend::kOpaque && renderer.castShadows && shadow != nullptr;
  const bool seen = view.Intersects(bounds);
  // A caster outside the view is still taken, since its shadow may fall inside it.
  if (!seen && !(caster && shadow->Intersects(bounds))) return false;
  switch (blend) {
    case MaterialBlend::kOpaque:
      AppendMesh(caster ? opaque_ : staging_, *mesh, placement, material, layers);
      break;
    case MaterialBlend::kAlpha:
      AppendMesh(alpha_, *mesh, placement, material, layers);
      break;
    case MaterialBlend::kAdditive:
      AppendMesh(additive_, *mesh, placement, material, layers);
      break;
  }
  return true;
}

void FrameBatch::Finish() {
  // Counted before the join, so it covers the casters alone. The offset below is also taken before
  // the insertion: behind 300 caster vertices, staged index 5 becomes 305.
  shadowIndices_ = opaque_.indices.size();
  ReserveMore(opaque_.vertices, staging_.vertices.size());
  ReserveMore(opaque_.indices, staging_.indices.size());
  const auto offset = static_cast<std::uint32_t>(opaque_.vertices.size());
  opaque_.vertices.insert(opaque_.vertices.end(), staging_.vertices.begin(),
                          staging_.vertices.end());
  for (std::uint32_t index : staging_.indices)
    opaque_.indices.push_back(index + offset);
  opaque_.bounds = opaque_.bounds.Union(staging_.bounds);
  staging_.Clear();
}

}  // namespace fo
