// The mission map as data (assets/levels/mission_map.json): materials, the level's boxes
// (ground, buildings, walls, crates), the ladders up to some roofs, the explosive barrels, the 30
// spawn points and the 30 enemy groups, each enemy with its route and its brain's settings (and,
// in some missions, the friends who fight beside the player). Physics, navigation and rendering
// build from the same boxes.
//
// Everything is checked when the file is read; a file that is not right is refused as a whole,
// with the file and the place named ("…/mission_map.json: groups[3].enemies[2].route: needs at
// least one waypoint"), so that the game stops before any scene is built from it.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

inline constexpr int kMapMissionCount = 30;
inline constexpr std::size_t kMinUniforms = 5;
// The most a map may be: its file's bytes and its boxes. A mission's load (the navigation bake,
// the level's objects and colliders) grows with the boxes; at these it stays well under a
// second, while a map of 10,000 crates took minutes to bake.
inline constexpr std::size_t kMaxMapBytes = std::size_t{1} << 20;  // 1 MiB
inline constexpr std::size_t kMaxMapBoxes = 4096;

// A surface: its colour, and optionally a texture painted from it (SurfaceArt.h) laid once over
// each face, or, with a tile, every tile.x metres across and tile.y metres up (at world scale);
// variation (0..1) darkens and lightens it slowly over the world, against visible repeats.
struct LevelMaterial {
  std::string name;
  Vec4 color{1.0f};
  std::string texture;  // empty: none
  std::optional<Vec2> tile;
  float variation = 0.0f;
};

enum class LevelBoxKind { kGround, kBuilding, kWall, kCrate };

std::string_view LevelBoxKindName(LevelBoxKind kind);  // "ground", "building", "wall", "crate"

// An axis-aligned box turned by `yaw` degrees about its centre.
struct LevelBox {
  std::string name;
  LevelBoxKind kind = LevelBoxKind::kCrate;
  Vec3 position{0.0f};  // the centre
  Vec3 size{1.0f};
  float yaw = 0.0f;
  std::string material;
};

// A ladder against a wall, from its foot on the ground to its top, which stands above the roof it
// leads to. A climber on it faces `yaw` degrees (towards the wall).
struct LevelLadder {
  std::string name;
  Vec3 bottom{0.0f};
  Vec3 top{0.0f, 3.0f, 0.0f};  // higher than the bottom
  float yaw = 0.0f;
  float width = 0.6f;
};

// An explosive barrel standing on `position`, which blows up when shot.
struct LevelExplosive {
  std::string name;
  Vec3 position{0.0f};  // the middle of its foot
  float hitPoints = 10.0f;
};

struct LevelSpawnPoint {
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler angles in degrees
};

struct LevelEnemy {
  std::string name;  // empty: the scene names it
  float hitPoints = 100.0f;
  std::vector<Vec3> route;  // at least one waypoint; the first is where the enemy starts
  // The settings of the enemy's brain, by its field names ("standWatch", "huntPlayer",
  // "firstWaypoint", "factionNum", …), checked for name, type and range; an object.
  nlohmann::json ai = nlohmann::json::object();
};

struct LevelGroup {
  std::vector<LevelEnemy> enemies;
  // Friendly soldiers beside the player's spawn point ("allies", optional): set up like enemies,
  // but outside the enemy group, so never counted as the mission's targets.
  std::vector<LevelEnemy> allies;
};

// What every soldier's hit zones are set to.
struct LevelSoldier {
  float hitPoints = 100.0f;
  float bodyMultiplier = 1.0f;
  float headMultiplier = 3.0f;
  float headSlowMotionChance = 0.0f;
  float headSlowMotionTime = 1.0f;
};

struct LevelData {
  std::vector<LevelMaterial> materials;
  std::vector<std::string> uniforms;  // material names; the first five dress the soldiers
  LevelSoldier soldier;
  std::vector<LevelBox> boxes;
  std::vector<LevelLadder> ladders;
  std::vector<LevelExplosive> explosives;
  std::vector<LevelSpawnPoint> spawnPoints;  // element m - 1 is mission m's
  std::vector<LevelGroup> groups;            // element m - 1 is mission m's

  const LevelMaterial* FindMaterial(std::string_view name) const;
};

// The names of the brain's settings an enemy of the map may be given (each a field of `AI`).
std::vector<std::string_view> AiSettingNames();

// Reads a map from JSON text; `file` names it in messages. On a problem returns nothing and puts
// "FILE: PLACE: reason" into `error`. A text longer than kMaxMapBytes is refused unread, and so
// is a file (read no further than that).
std::optional<LevelData> ParseLevelData(std::string_view text, const std::string& file,
                                        std::string& error);
std::optional<LevelData> LoadLevelData(const std::filesystem::path& path, std::string& error);

// The game's mission map: loaded once at start-up (an empty text when it went in, else the
// reason), then served to every build of the mission scene.
std::string LoadMissionMap();
std::filesystem::path MissionMapPath();
// The loaded map; loads it on first use when start-up did not, and is empty when it cannot be.
const LevelData& MissionMap();

}  // namespace fo
