/*
 * Turns a mission map's data into scene objects and a navigation mesh. The table from MaterialsOf
 * comes first, since the builders of geometry, ladders and barrels look their materials up in it
 * by name. The boxes are used twice, once for the drawn and solid objects and once, through
 * LevelNavBoxes, for the bake, so a change to a box reaches both. The check functions run the same
 * bake without a scene and stop at the first problem. Ladders, barrels and spawn points each get a
 * root object of their own, with children in the map's order.
 */
#include "app/MissionWorld.h"

#include "app/LevelData.h"
#include "app/LevelDressing.h"
#include "app/LevelPlaces.h"
#include "app/SurfaceArt.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "player_view/Ladder1.h"

namespace fo {

MaterialTable MaterialsOf(const LevelData& level) {
  MaterialTable table;
  for (const LevelMaterial& entry : level.materials) {
    auto material = std::make_shared<Material>();
    material->name = entry.name;
    material->color = entry.color;
    // A texture carries its colour; the material's then only lets it through.
    if (!entry.texture.empty()) material->texture = SurfaceTexture(entry.texture, entry.color);
    // SurfaceTexture gives null while surface art is off or when it does not know the name; the
    // material then keeps the plain colour set above.
    if (material->texture) material->color = Vec4(1.0f);
    // The tile decides the mapping: with one, the texture is laid out in world space at that
    // tiling; without one, the mesh's own mapping is used at 1 by 1.
    material->mapping = entry.tile ? TextureMapping::kWorld : TextureMapping::kMesh;
    material->tiling = entry.tile.value_or(Vec2(1.0f));
    material->variation = entry.variation;
    // emplace keeps the first entry when two materials share a name.
    table.emplace(entry.name, std::move(material));
  }
  return table;
}

// The table itself is thrown away. What stays is SurfaceTexture's own store, keyed by name and
// colour, where the next MaterialsOf for this map finds the textures already painted.
void PaintMissionSurfaces() {
  (void)MaterialsOf(MissionMap());
}

// The table's std::less<> lets a string_view be looked up without making a string. The caller
// shares ownership, so the material outlives the table.
std::shared_ptr<const Material> Lookup(const MaterialTable& table, std::string_view name) {
  auto found = table.find(name);
  return found != table.end() ? found->second : nullptr;
}

GameObject& BuildLevelGeometry(Scene& scene, const LevelData& level,
                               const MaterialTable& materials) {
  GameObject& root = scene.CreateObject("Level");
  for (std::size_t i = 0; i < level.boxes.size(); ++i) {
    const LevelBox& box = level.boxes[i];
    // An unnamed box is numbered by its place in the whole list, not among its own kind: the third
    // box gets 3 whatever the first two are.
    std::string name = box.name.empty()
                           ? std::string(LevelBoxKindName(box.kind)) + " " + std::to_string(i + 1)
                           : box.name;
    GameObject& object = root.AddChild(std::move(name));
    object.transform().setLocalPosition(box.position);
    object.transform().setLocalRotation(Euler(0.0f, box.yaw, 0.0f));
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.size = box.size;
    renderer.material = Lookup(materials, box.material);
    renderer.isStatic = true;
    // The ground has nothing below it to shade.
    renderer.castShadows = box.kind != LevelBoxKind::kGround;
    // Level geometry stays on layer 0, which the enemies' sight blocks on.
    object.AddComponent<BoxCollider>().size = box.size;
    DressBox(object, box, materials, Vec3(0.0f));
  }
  return root;
}

// Ladders and barrels are not among these boxes, so the mesh takes no account of them.
std::vector<NavBox> LevelNavBoxes(const LevelData& level) {
  std::vector<NavBox> boxes;
  boxes.reserve(level.boxes.size());
  for (const LevelBox& box : level.boxes)
    boxes.push_back({box.position, box.size, box.yaw});
  return boxes;
}

namespace {

// The single place where boxes and settings meet, so that the mission's bake and the check cannot
// drift apart.
bool BakeLevel(NavigationWorld& navigation, const LevelData& level, std::string& error) {
  return navigation.Bake(LevelNavBoxes(level), NavBakeSettings{}, error);
}

}  // namespace

// Without a navigation service this does nothing and logs nothing.
void BakeLevelNavigation(Scene& scene, const LevelData& level) {
  Engine& engine = scene.engine();
  NavigationWorld* navigation = engine.services().navigation;
  if (navigation == nullptr) return;
  std::string error;
  const bool baked = BakeLevel(*navigation, level, error);
  // The note is logged whether or not the bake succeeded, so a failed bake can write two lines.
  if (!navigation->lastBakeNote().empty()) {
    engine.log().Write("navigation: " + navigation->lastBakeNote());
  }
  if (!baked) engine.log().Write("navigation: " + error);
}

std::string CheckLevelNavigation(NavigationWorld& navigation, const LevelData& level,
                                 const std::string& file) {
  std::string error;
  if (!BakeLevel(navigation, level, error)) {
    return file + ": geometry: no navigation mesh can be baked from it (" + error + ")";
  }
  for (const BodyPlace& body : BodyPlaces(level)) {
    Vec3 on_mesh;
    // Only the yes or no matters here; the point found is not used. The 1 in the message below is
    // kMeshReach written out.
    if (!navigation.SamplePosition(body.position, kMeshReach, on_mesh)) {
      return file + ": " + body.place + ": not on the navigation mesh (none within 1 of it: " +
             "inside something, on a spot too small or steep to walk, or cut off)";
    }
  }
  return {};
}

std::string CheckMissionMapNavigation(const std::filesystem::path& cache_folder) {
  NavigationWorld navigation;
  // Read from the cache, never written: a kept mesh that is no good is for the mission's own bake
  // to replace, and to say so in the log.
  navigation.setCacheFolder(cache_folder, false);
  return CheckLevelNavigation(navigation, MissionMap(), MissionMapPath().string());
}

namespace {

constexpr Vec3 kBarrelSize{0.6f, 0.9f, 0.6f};
constexpr float kRungSpacing = 0.3f;
constexpr float kRailThickness = 0.05f;
// The ladder's volume, in its own axes (z away from the wall): this far out in front of it, and
// this far in over the roof it leads to.
constexpr float kVolumeOut = 0.8f;
constexpr float kVolumeIn = 0.55f;

// Parts get a renderer and no collider: rails and rungs are only seen, and climbing depends on the
// trigger volume alone.
void AddPart(GameObject& parent, std::string name, const Vec3& at, const Quat& turn,
             const Vec3& size, const std::shared_ptr<const Material>& material) {
  GameObject& part = parent.AddChild(std::move(name));
  part.transform().setLocalPosition(at);
  part.transform().setLocalRotation(turn);
  auto& renderer = part.AddComponent<MeshRenderer>();
  renderer.size = size;
  renderer.material = material;
}

void BuildLadder(GameObject& ladders, const LevelLadder& data, std::size_t index,
                 const std::shared_ptr<const Material>& look) {
  GameObject& object =
      ladders.AddChild(data.name.empty() ? "Ladder " + std::to_string(index + 1) : data.name);
  // The ladder must be placed and turned before the top end is, because the top's local position,
  // read below, is worked out against this transform.
  object.transform().setPosition(data.bottom);
  object.transform().setRotation(Euler(0.0f, data.yaw + 180.0f, 0.0f));
  GameObject& bottom = object.AddChild("Bottom");
  GameObject& top = object.AddChild("Top");
  top.transform().setPosition(data.top);
  const Vec3 rise = top.transform().localPosition();  // from the bottom, in the ladder's axes
  const float length = glm::length(rise);
  // Turns an upright part onto the line from bottom to top, so that a leaning ladder gets leaning
  // rails.
  const Quat along = FromToRotation(kUp, rise);
  for (const float side : {-0.5f, 0.5f}) {
    AddPart(object, side < 0.0f ? "Rail L" : "Rail R",
            rise * 0.5f + Vec3(side * data.width, 0.0f, 0.0f), along,
            Vec3(kRailThickness, length, kRailThickness), look);
  }
  int rung = 0;
  // Rungs start one spacing up and stop short of the top: a length of 1 gives rungs at 0.3, 0.6
  // and 0.9. A length of zero gives none, so the division by length is never reached.
  for (float at = kRungSpacing; at < length; at += kRungSpacing) {
    AddPart(object, "Rung " + std::to_string(++rung), rise * (at / length), along,
            Vec3(data.width, kRailThickness * 0.8f, kRailThickness * 0.8f), look);
  }
  auto& volume = object.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  // The volume follows the ladder's own axes, not its lean. For a rise of 4 it is 4.3 high around
  // 2.05, so it runs from 0.1 below the bottom to 0.2 above the top. In depth it is 1.35 around
  // 0.125, which is from -0.55 over the roof to 0.8 in front.
  volume.size = Vec3(data.width + 0.5f, rise.y + 0.3f, kVolumeOut + kVolumeIn);
  volume.center = Vec3(0.0f, rise.y * 0.5f + 0.05f, (kVolumeOut - kVolumeIn) * 0.5f);
  auto& ladder = object.AddComponent<Ladder1>();
  ladder.ladderBottom = &bottom;
  ladder.ladderTop = &top;
}

}  // namespace

GameObject& BuildLadders(Scene& scene, const LevelData& level, const MaterialTable& materials) {
  GameObject& root = scene.CreateObject("Ladders");
  // Looked up once for all ladders; null when the map has no material of that name.
  const auto look = Lookup(materials, "Ladder");
  for (std::size_t i = 0; i < level.ladders.size(); ++i)
    BuildLadder(root, level.ladders[i], i, look);
  return root;
}

GameObject& BuildExplosives(Scene& scene, const LevelData& level, const MaterialTable& materials,
                            const ExplosionMaker& explosions) {
  GameObject& root = scene.CreateObject("Explosives");
  const auto look = Lookup(materials, "Barrel");
  for (std::size_t i = 0; i < level.explosives.size(); ++i) {
    const LevelExplosive& data = level.explosives[i];
    GameObject& barrel =
        root.AddChild(data.name.empty() ? "Barrel " + std::to_string(i + 1) : data.name);
    // The map gives the barrel's foot, while its box is centred on the object, so it is raised by
    // half its height: a place at height 2 puts the centre at 2.45.
    barrel.transform().setPosition(data.position + Vec3(0.0f, kBarrelSize.y * 0.5f, 0.0f));
    barrel.AddComponent<BoxCollider>().size = kBarrelSize;
    auto& renderer = barrel.AddComponent<MeshRenderer>();
    renderer.size = kBarrelSize;
    renderer.material = look;
    auto& charge = barrel.AddComponent<Explosive>();
    charge.hitPoints = data.hitPoints;
    charge.explosion = explosions;
  }
  return root;
}

WaypointSet& BuildRoute(GameObject& routes, std::string name, const std::vector<Vec3>& waypoints) {
  GameObject& route = routes.AddChild(std::move(name));
  auto& set = route.AddComponent<WaypointSet>();
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    GameObject& point = route.AddChild("Waypoint " + std::to_string(i + 1));
    point.transform().setLocalPosition(waypoints[i]);
  }
  // Must come after the loop, since the set was added before its waypoints existed.
  set.CollectChildren();
  return set;
}

GameObject& BuildSpawnPoints(Scene& scene, const LevelData& level) {
  GameObject& points = scene.CreateObject("PlayerPoints");
  for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
    GameObject& point = points.AddChild("Spawn " + std::to_string(i + 1));
    point.transform().setLocalPosition(level.spawnPoints[i].position);
    // Spawn points take all three angles from the map, unlike boxes and ladders, which have only a
    // yaw.
    point.transform().setLocalRotation(Euler(level.spawnPoints[i].rotation));
  }
  return points;
}

}  // namespace fo
