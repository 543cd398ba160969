#include "app/MissionWorld.h"

#include "app/LevelData.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace fo {

MaterialTable MaterialsOf(const LevelData& level) {
  MaterialTable table;
  for (const LevelMaterial& material : level.materials)
    table.emplace(material.name, MakeMaterial(material.name, material.color));
  return table;
}

std::shared_ptr<const Material> Lookup(const MaterialTable& table, std::string_view name) {
  auto found = table.find(name);
  return found != table.end() ? found->second : nullptr;
}

GameObject& BuildLevelGeometry(Scene& scene, const LevelData& level,
                               const MaterialTable& materials) {
  GameObject& root = scene.CreateObject("Level");
  for (std::size_t i = 0; i < level.boxes.size(); ++i) {
    const LevelBox& box = level.boxes[i];
    std::string name = box.name.empty()
                           ? std::string(LevelBoxKindName(box.kind)) + " " + std::to_string(i + 1)
                           : box.name;
    GameObject& object = root.AddChild(std::move(name));
    object.transform().setLocalPosition(box.position);
    object.transform().setLocalRotation(Euler(0.0f, box.yaw, 0.0f));
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.size = box.size;
    renderer.material = Lookup(materials, box.material);
    // Level geometry stays on layer 0, which the enemies' sight blocks on.
    object.AddComponent<BoxCollider>().size = box.size;
  }
  return root;
}

std::vector<NavBox> LevelNavBoxes(const LevelData& level) {
  std::vector<NavBox> boxes;
  boxes.reserve(level.boxes.size());
  for (const LevelBox& box : level.boxes)
    boxes.push_back({box.position, box.size, box.yaw});
  return boxes;
}

void BakeLevelNavigation(Scene& scene, const LevelData& level) {
  Engine& engine = scene.engine();
  NavigationWorld* navigation = engine.services().navigation;
  if (navigation == nullptr) return;
  std::string error;
  if (!navigation->Bake(LevelNavBoxes(level), NavBakeSettings{}, error)) {
    engine.log().Write("navigation: " + error);
  }
}

WaypointSet& BuildRoute(GameObject& routes, std::string name, const std::vector<Vec3>& waypoints) {
  GameObject& route = routes.AddChild(std::move(name));
  auto& set = route.AddComponent<WaypointSet>();
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    GameObject& point = route.AddChild("Waypoint " + std::to_string(i + 1));
    point.transform().setLocalPosition(waypoints[i]);
  }
  set.CollectChildren();
  return set;
}

GameObject& BuildSpawnPoints(Scene& scene, const LevelData& level) {
  GameObject& points = scene.CreateObject("PlayerPoints");
  for (std::size_t i = 0; i < level.spawnPoints.size(); ++i) {
    GameObject& point = points.AddChild("Spawn " + std::to_string(i + 1));
    point.transform().setLocalPosition(level.spawnPoints[i].position);
    point.transform().setLocalRotation(Euler(level.spawnPoints[i].rotation));
  }
  return points;
}

}  // namespace fo
