// The mission map made into scene objects: the level's boxes (ground, buildings, walls, crates),
// its ladders and explosive barrels, the routes of the enemies and the 30 spawn points. Everything
// that needs the level's shape (drawing, collision, navigation) is built from the same boxes here.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit2/Explosive.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace fo {

class GameObject;
class NavigationWorld;
class Scene;
class WaypointSet;
struct LevelData;
struct NavBox;

using MaterialTable = std::map<std::string, std::shared_ptr<const Material>, std::less<>>;

MaterialTable MaterialsOf(const LevelData& level);
// Paints the textures of the mission map's materials now (each once in a run: SurfaceTexture),
// so that a run with pictures does it before its first frame rather than stopping for it when
// the first mission loads. Nothing before EnableSurfaceArt.
void PaintMissionSurfaces();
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
// Within this of a body's place the mesh must lie, as a soldier's agent finds it there.
inline constexpr float kMeshReach = 1.0f;
// The map's bodies (BodyPlaces, LevelPlaces.h) against its navigation mesh, baked in `navigation`
// as the mission bakes it (the same boxes and settings, so that a kept or cached mesh serves
// both): "FILE: PLACE: reason" for the first that has no mesh within kMeshReach, or for a map
// that cannot be baked; empty when all is well.
std::string CheckLevelNavigation(NavigationWorld& navigation, const LevelData& level,
                                 const std::string& file);
// The same for the game's mission map (MissionMap()), on a navigation world of its own that reads
// the mesh kept in `cache_folder` when it is good (and never writes there).
std::string CheckMissionMapNavigation(const std::filesystem::path& cache_folder = {});
// "Ladders": one object per ladder, turned so that its forward axis points away from the wall,
// with its two ends ("Bottom", "Top"), its rails and rungs, and the trigger volume in which a
// player climbs it (Ladder1). The volume reaches a little over the roof, so that a climber is
// still held while he steps off.
GameObject& BuildLadders(Scene& scene, const LevelData& level, const MaterialTable& materials);
// "Explosives": one barrel per explosive of the map, standing on its place, solid, blowing up
// through `explosions` when shot.
GameObject& BuildExplosives(Scene& scene, const LevelData& level, const MaterialTable& materials,
                            const ExplosionMaker& explosions);
// A route object under `routes` whose children are the waypoints, in order.
WaypointSet& BuildRoute(GameObject& routes, std::string name, const std::vector<Vec3>& waypoints);
// "PlayerPoints": child m - 1 is the spawn point of mission m.
GameObject& BuildSpawnPoints(Scene& scene, const LevelData& level);

}  // namespace fo
