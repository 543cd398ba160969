// Batching: level geometry merged into chunks by cell, rebuilt only when what it shows changes;
// textures laid at world scale; the frame's moving geometry culled, split by blending, with the
// shadow casters first, and built again without allocating.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/StaticBatch.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

// Layers in order of first use, from 1.
class FakeLayers final : public TextureLayers {
 public:
  // Returns 0 for no texture. Otherwise emplace leaves a known texture's entry as it is, so asking
  // again gives the same layer, while new ones get 1, 2, 3 and so on from the size before the
  // insertion.
  std::uint8_t LayerOf(const std::shared_ptr<const Texture>& texture) override {
    if (texture == nullptr) return 0;
    auto [at, added] = layers.emplace(texture.get(), static_cast<std::uint8_t>(layers.size() + 1));
    return at->second;
  }
  // Keyed by address without owning the texture, so a texture must stay alive while its entry is
  // in use.
  std::map<const Texture*, std::uint8_t> layers;
};

// Makes a new material with a new texture on each call, so two results never share a layer, even
// under the same name. The pixels do not matter here; the texture has to exist so that its layer
// is not 0.
std::shared_ptr<const Material> Textured(std::string name, TextureMapping mapping, Vec2 tiling,
                                         MaterialBlend blend = MaterialBlend::kOpaque) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->texture = std::make_shared<Texture>(BlankTexture("pattern", 4, 4));
  material->mapping = mapping;
  material->tiling = tiling;
  material->blend = blend;
  return material;
}

class WorldBatchTest : public ::testing::Test {
 protected:
  WorldBatchTest() {
    testing::LoadTestScene(engine_, [this](Scene& scene) { root_ = &scene.CreateObject("Level"); });
  }

  // Adds a box centred on position, turned by yaw degrees about the vertical axis. It is marked
  // static for StaticBatch, but FrameBatch takes the same boxes in its own test, since there the
  // test hands them over directly. Shadow casting is left at its default, on, so tests switch it
  // off where they need to.
  MeshRenderer& Box(Vec3 position, Vec3 size, float yaw = 0.0f) {
    GameObject& object = root_->AddChild("box");
    object.transform().setLocalPosition(position);
    object.transform().setLocalRotation(Euler(0.0f, yaw, 0.0f));
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.size = size;
    renderer.isStatic = true;
    return renderer;
  }

  Engine engine_;
  GameObject* root_ = nullptr;
  FakeLayers layers_;
};

TEST_F(WorldBatchTest, StaticRenderersJoinTheChunkOfTheirCellAndLargeOnesShareOne) {
  // A cell comes from the box's centre divided by 50 and rounded down. For x = -5 that is -0.1,
  // hence cell -1; rounding towards zero would put it in cell 0 with the first two boxes.
  const std::vector<const MeshRenderer*> renderers{
      &Box({5, 1, 5}, Vec3(2)),            // cell (0, 0)
      &Box({45, 1, 5}, Vec3(2)),           // cell (0, 0)
      &Box({-5, 1, 5}, Vec3(2)),           // cell (-1, 0)
      &Box({60, 1, 70}, Vec3(2)),          // cell (1, 1)
      &Box({0, -0.5f, 0}, {220, 1, 220}),  // larger than a cell
      &Box({0, 2, 100}, {201, 4, 1}),      // larger than a cell
  };
  StaticBatch batch(50.0f);
  batch.Build(renderers, layers_);
  ASSERT_EQ(batch.chunks().size(), 4u);
  // Dividing a chunk's index count by that of one box gives the number of boxes merged into it.
  const std::size_t box_indices = UnitMesh(MeshShape::kBox)->indices.size();
  std::vector<std::size_t> sizes;
  for (const StaticChunk& chunk : batch.chunks())
    sizes.push_back(chunk.geometry.indices.size() / box_indices);
  // Cells in order (-1, 0), (0, 0), (1, 1), then the large renderers.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2, 1, 2}));
  // The boxes centred on x 5 and 45 are 2 wide, so together they reach from 4 to 46.
  const Aabb& pair = batch.chunks()[1].geometry.bounds;
  EXPECT_NEAR(pair.min.x, 4.0f, 1e-4f);
  EXPECT_NEAR(pair.max.x, 46.0f, 1e-4f);
  // The floor is 220 deep about z 0 and ends at 110, beyond the wall, which ends at 100.5.
  EXPECT_NEAR(batch.chunks()[3].geometry.bounds.max.z, 110.0f, 1e-4f);
}

TEST_F(WorldBatchTest, TheBatchNoticesAHiddenRendererAndANewMaterial) {
  MeshRenderer& first = Box({5, 1, 5}, Vec3(2));
  MeshRenderer& second = Box({8, 1, 5}, Vec3(2));
  std::vector<const MeshRenderer*> renderers{&first, &second};
  StaticBatch batch;
  batch.Build(renderers, layers_);
  // Copied before the second Build, which has to raise it; a holder of the old number can tell by
  // that that the geometry is new.
  const std::uint64_t built = batch.revision();
  EXPECT_TRUE(batch.Matches(renderers));
  // Replacing the material changes neither the list nor the positions, so Matches must compare the
  // material as well.
  second.material = MakeMaterial("Brick", Vec4(0.6f, 0.3f, 0.2f, 1.0f));
  EXPECT_FALSE(batch.Matches(renderers));
  batch.Build(renderers, layers_);
  EXPECT_GT(batch.revision(), built);
  EXPECT_TRUE(batch.Matches(renderers));
  // The renderer itself stays as it is: a hidden one shows up here as missing from the list that
  // is passed in.
  renderers.pop_back();
  EXPECT_FALSE(batch.Matches(renderers));
}

TEST_F(WorldBatchTest, ShadowCastersComeFirstInEachChunk) {
  MeshRenderer& caster = Box({5, 1, 5}, Vec3(2));
  // The decal spans x 5..7 and the caster 4..6. The decal's far face at 7 would therefore break
  // the limit below if its triangles came among the shadow casters.
  MeshRenderer& decal = Box({6, 1, 5}, Vec3(2));
  decal.castShadows = false;
  // The decal is listed first on purpose, so the order in the chunk must come from Build and not
  // from the list.
  const std::vector<const MeshRenderer*> renderers{&decal, &caster};
  StaticBatch batch;
  batch.Build(renderers, layers_);
  ASSERT_EQ(batch.chunks().size(), 1u);
  const StaticChunk& chunk = batch.chunks()[0];
  EXPECT_EQ(chunk.shadowIndexCount, chunk.geometry.indices.size() / 2);
  // The first triangles are the caster's, at x 4..6.
  for (std::size_t i = 0; i < chunk.shadowIndexCount; ++i)
    EXPECT_LE(chunk.geometry.vertices[chunk.geometry.indices[i]].position.x, 6.0001f);
}

// A world-mapped wall shows as many repeats as its metres over the tiling, across and up, however
// it is turned; a mesh-mapped crate shows its texture once on each face.
TEST_F(WorldBatchTest, WorldMappingCountsMetresAndMeshMappingCountsFaces) {
  struct MappingCase {
    float yaw;
    TextureMapping mapping;
    Vec2 tiling;
    Vec2 repeats;  // across the wall's long face, and up it
  };
  // With world mapping the wall's 10 by 4 metres are divided by the tiling: 10 / 0.5 = 20 and 4 /
  // 0.25 = 16, or 5 and 2 for a tiling of 2. With mesh mapping the tiling is itself the number of
  // repeats, whatever the size.
  const std::vector<MappingCase> cases{
      {0.0f, TextureMapping::kWorld, {0.5f, 0.25f}, {20.0f, 16.0f}},
      {90.0f, TextureMapping::kWorld, {0.5f, 0.25f}, {20.0f, 16.0f}},
      {33.0f, TextureMapping::kWorld, {2.0f, 2.0f}, {5.0f, 2.0f}},
      {0.0f, TextureMapping::kMesh, {1.0f, 1.0f}, {1.0f, 1.0f}},
      {0.0f, TextureMapping::kMesh, {3.0f, 2.0f}, {3.0f, 2.0f}},
  };
  for (const MappingCase& test : cases) {
    MeshRenderer& wall = Box({3, 2, 7}, {10, 4, 0.5f}, test.yaw);
    wall.material = Textured("Brick", test.mapping, test.tiling);
    // AppendRenderer adds to what is there, so each case needs an empty Geometry of its own.
    Geometry geometry;
    AppendRenderer(geometry, wall, layers_);
    // The face whose normal is the wall's forward axis.
    const Vec3 facing = wall.transform().forward();
    // The limits start the wrong way round so that the first vertex sets both. If no vertex passed
    // the filter, the span would be -2e9 and the checks would fail.
    Vec2 low(1e9f);
    Vec2 high(-1e9f);
    for (const WorldVertex& vertex : geometry.vertices) {
      // The other faces of a box have a dot product near 0 or -1 with its forward axis, so the
      // threshold keeps one face and still tolerates rounding after the turn.
      if (glm::dot(vertex.normal, facing) < 0.99f) continue;
      low = glm::min(low, vertex.uv);
      high = glm::max(high, vertex.uv);
      EXPECT_NE(vertex.layer, 0);
    }
    // The difference is compared, not the coordinates, because world mapping may start anywhere in
    // the pattern.
    const Vec2 spans = high - low;
    EXPECT_NEAR(spans.x, test.repeats.x, 1e-3f) << "yaw " << test.yaw;
    EXPECT_NEAR(spans.y, test.repeats.y, 1e-3f) << "yaw " << test.yaw;
  }
}

TEST_F(WorldBatchTest, TheFrameBatchCullsSplitsByBlendingAndKeepsCastersFirst) {
  const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f);
  const Frustum view =
      Frustum::FromMatrix(projection * glm::lookAtLH(Vec3(0, 1.6f, 0), Vec3(0, 1.6f, 1), kUp));
  // The shadow volume reaches behind the player.
  const Frustum shadow =
      Frustum::FromMatrix(glm::orthoLH_NO(-40.0f, 40.0f, -40.0f, 40.0f, -100.0f, 100.0f) *
                          glm::lookAtLH(Vec3(0, 50, 0), Vec3(0, 0, 0), kForward));
  MeshRenderer& seen = Box({0, 1, 10}, Vec3(1));
  // Outside the view but inside the shadow volume, which covers 40 metres to each side of the
  // origin: its shadow can fall into view, so it must be kept.
  MeshRenderer& behind_casting = Box({0, 1, -10}, Vec3(1));
  MeshRenderer& behind_not_casting = Box({0, 1, -12}, Vec3(1));
  behind_not_casting.castShadows = false;
  // Flash and glass still have shadow casting on, yet the expected shadow count holds two opaque
  // boxes, so blended geometry stays out of the casters.
  MeshRenderer& flash = Box({0.3f, 1, 10}, Vec3(0.2f));
  flash.material = Textured("Flash", TextureMapping::kMesh, Vec2(1), MaterialBlend::kAdditive);
  MeshRenderer& glass = Box({-0.3f, 1, 10}, Vec3(0.2f));
  glass.material = Textured("Glass", TextureMapping::kMesh, Vec2(1), MaterialBlend::kAlpha);
  // At z 150 it is within the view's far distance of 200 but beyond the shadow volume's 40. It is
  // drawn without casting and belongs after the casters.
  MeshRenderer& far_away = Box({0, 1, 150}, Vec3(1));
  far_away.castShadows = false;
  const std::vector<MeshRenderer*> all{
      &behind_not_casting, &seen, &behind_casting, &flash, &glass, &far_away};

  FrameBatch batch;
  // One frame runs Begin, then an Add for each renderer, then Finish, and the results are read
  // after that. Returns how many renderers Add accepted.
  const auto build = [&] {
    batch.Begin();
    std::size_t taken = 0;
    for (MeshRenderer* renderer : all)
      taken += batch.Add(*renderer, view, &shadow, layers_) ? 1 : 0;
    batch.Finish();
    return taken;
  };
  EXPECT_EQ(build(), 5u);  // all but the one behind that casts no shadow
  const std::size_t box = UnitMesh(MeshShape::kBox)->indices.size();
  EXPECT_EQ(batch.opaque().indices.size(), 3 * box);  // seen, behind and casting, far away
  EXPECT_EQ(batch.shadowIndexCount(), 2 * box);
  EXPECT_EQ(batch.additive().indices.size(), box);
  EXPECT_EQ(batch.alpha().indices.size(), box);
  // Past the casters just the far box may remain, at z 149.5..150.5; the other opaque boxes lie at
  // z 10.5 or less.
  for (std::size_t i = batch.shadowIndexCount(); i < batch.opaque().indices.size(); ++i)
    EXPECT_GT(batch.opaque().vertices[batch.opaque().indices[i]].position.z, 100.0f);

  // The build above has already grown the buffers. This one must manage with them, and its result
  // is dropped so that no test macro runs inside the counted scope.
  const testing::AllocationScope steady;
  build();
  EXPECT_EQ(steady.count(), 0u);
}

// Without shadows nothing casts, so every opaque triangle is joined after the (empty) casters:
// a view that takes in one more soldier a frame must not make the list grow by exactly that
// much each time, which allocates on every such frame.
TEST_F(WorldBatchTest, TheFrameBatchWithoutShadowsGrowsItsListsByDoubling) {
  const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f);
  const Frustum view =
      Frustum::FromMatrix(projection * glm::lookAtLH(Vec3(0, 1.6f, 0), Vec3(0, 1.6f, 1), kUp));
  std::vector<MeshRenderer*> boxes;
  for (int i = 0; i < 64; ++i)
    boxes.push_back(&Box({0.0f, 1.0f, 5.0f + static_cast<float>(i)}, Vec3(0.5f)));
  FrameBatch batch;
  std::size_t growths = 0;
  std::size_t capacity = 0;
  for (std::size_t shown = 1; shown <= boxes.size(); ++shown) {
    batch.Begin();
    for (std::size_t i = 0; i < shown; ++i)
      batch.Add(*boxes[i], view, nullptr, layers_);
    batch.Finish();
    ASSERT_EQ(batch.opaque().indices.size(), shown * UnitMesh(MeshShape::kBox)->indices.size());
    if (batch.opaque().vertices.capacity() != capacity) ++growths;
    capacity = batch.opaque().vertices.capacity();
  }
  EXPECT_LE(growths, 8u) << "one growth per doubling of 64 boxes, not one per frame";
}

}  // namespace
}  // namespace fo
