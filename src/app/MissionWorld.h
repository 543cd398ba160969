// The mission map made into scene objects: the level's boxes (ground, buildings, walls, crates),
// the routes of the enemies and the 30 spawn points. Everything that needs the level's shape
// (drawing, collision, navigation) is built from the same boxes here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace fo {

class GameObject;
class Scene;
class WaypointSet;
struct LevelData;
struct NavBox;

using MaterialTable = std::map<std::string, std::shared_ptr<const Material>, std::less<>>;

MaterialTable MaterialsOf(const LevelData& level);
// The named material, or null.
std::shared_ptr<const Material> Lookup(const MaterialTable& table, std::string_view name);

// The object "Level" with one child per box of the map, in the map's order.
GameObject& BuildLevelGeometry(Scene& scene, const LevelData& level,
                               const MaterialTable& materials);
// The map's boxes as the navigation mesh is baked from them.
std::vector<NavBox> LevelNavBoxes(const LevelData& level);
// Bakes them into the engine's navigation mesh (kept for the next build of the same map); a map
// that cannot be baked is logged and leaves the scene without a mesh.
void BakeLevelNavigation(Scene& scene, const LevelData& level);
// A route object under `routes` whose children are the waypoints, in order.
WaypointSet& BuildRoute(GameObject& routes, std::string name, const std::vector<Vec3>& waypoints);
// "PlayerPoints": child m - 1 is the spawn point of mission m.
GameObject& BuildSpawnPoints(Scene& scene, const LevelData& level);

}  // namespace fo
