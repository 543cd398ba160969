/*
 * Turns a mission map's JSON into LevelData, or into one line of error that names the file, the
 * place in it and the reason. LoadLevelData reads the bytes and hands them to ParseLevelData,
 * which limits the size, parses the JSON, runs a MapReader over it and then asks FindMisplacedBody
 * about the finished level. The reader stops at the first fault by throwing a Problem, which
 * ParseLevelData catches, so no half-read level reaches a caller. LoadMissionMap and MissionMap
 * keep one map for the whole program, loaded at the first use if nobody loaded it before.
 */
#include "app/LevelData.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "app/LevelPlaces.h"
#include "app/SurfaceArt.h"
#include "missions/MissionCatalogue.h"
#include "platform/app/AssetLocator.h"
#include "platform/core/InputText.h"
#include "platform/core/JsonDocument.h"

namespace fo {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kMissionMapFile = "levels/mission_map.json";

// How ReadAi checks a setting's value. kReal takes whole numbers too, but kInt takes JSON integers
// alone: 2 passes, 2.0 is refused.
enum class SettingType { kBool, kInt, kReal };

// One entry of the table below. The bounds are inclusive, and for kBool they are not looked at.
struct AiSetting {
  std::string_view name;
  SettingType type;
  double min;
  double max;
};

// Stands for "no bound on this side" in Real and Range. Real still refuses anything beyond it,
// which keeps accepted numbers well within a float's range.
constexpr double kAny = 1e30;
// The ladder limits, in the map's units. The refusals in ReadLadders spell these numbers out as
// text, so change both together.
constexpr float kMinLadderRise = 1.0f;
constexpr float kMaxLadderRise = 50.0f;
constexpr float kMaxLadderLean = 3.0f;

// The brain's settings that a level may give an enemy, with their ranges. firstWaypoint is
// checked against the enemy's route as well.
constexpr AiSetting kAiSettings[] = {
    {"randomSpawnChance", SettingType::kReal, 0.0, 1.0},
    {"runSpeed", SettingType::kReal, 0.0, kAny},
    {"walkSpeed", SettingType::kReal, 0.0, kAny},
    {"idleYaw", SettingType::kReal, -kAny, kAny},
    {"movingYaw", SettingType::kReal, -kAny, kAny},
    {"factionNum", SettingType::kInt, -kAny, kAny},
    {"ignoreFriendlyFire", SettingType::kBool, 0, 0},
    {"huntPlayer", SettingType::kBool, 0, 0},
    {"patrolOnce", SettingType::kBool, 0, 0},
    {"walkOnPatrol", SettingType::kBool, 0, 0},
    {"firstWaypoint", SettingType::kInt, 1.0, kAny},
    {"standWatch", SettingType::kBool, 0, 0},
    {"followPlayer", SettingType::kBool, 0, 0},
    {"followOnUse", SettingType::kBool, 0, 0},
    {"pickNextDestDist", SettingType::kReal, 0.0, kAny},
    {"vocalVol", SettingType::kReal, 0.0, 1.0},
    {"jokeActivate", SettingType::kInt, 0.0, kAny},
    {"cancelAttackTaunt", SettingType::kBool, 0, 0},
    {"tauntDelay", SettingType::kReal, 0.0, kAny},
    {"tauntChance", SettingType::kReal, 0.0, 1.0},
    {"tauntVol", SettingType::kReal, 0.0, 1.0},
    {"alertVol", SettingType::kReal, 0.0, 1.0},
    {"footStepVol", SettingType::kReal, 0.0, 1.0},
    {"walkStepTime", SettingType::kReal, 0.0, kAny},
    {"runStepTime", SettingType::kReal, 0.0, kAny},
    {"shootRange", SettingType::kReal, 0.0, kAny},
    {"attackRange", SettingType::kReal, 0.0, kAny},
    {"listenRange", SettingType::kReal, 0.0, kAny},
    {"shotDuration", SettingType::kReal, 0.0, kAny},
    {"sneakRangeMod", SettingType::kReal, 0.0, kAny},
    {"shootAngle", SettingType::kReal, 0.0, 180.0},
    {"delayShootTime", SettingType::kReal, 0.0, kAny},
    {"eyeHeight", SettingType::kReal, -kAny, kAny},
    {"drawDebugGizmos", SettingType::kBool, 0, 0},
};

// Returns a pointer into the constant table, which stays valid for the whole run, or null when no
// setting has that name. The match is exact, case included.
const AiSetting* FindAiSetting(std::string_view name) {
  for (const AiSetting& setting : kAiSettings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

}  // namespace

// Lists the names in the table's order. The views point at string literals, so they outlive the
// returned vector.
std::vector<std::string_view> AiSettingNames() {
  std::vector<std::string_view> names;
  for (const AiSetting& setting : kAiSettings)
    names.push_back(setting.name);
  return names;
}

namespace {

// A refusal: the place in the file and the reason.
struct Problem {
  // A path through the document, such as groups[0].enemies[2].route. When it is empty,
  // ParseLevelData leaves it out of the message.
  std::string place;
  std::string reason;
};

std::string Shown(const Json& value) {
  return JsonExcerpt(value);
}

// Reads one JSON document into LevelData, throwing Problem at the first thing that is not right.
class MapReader {
 public:
  // The order matters. Uniforms and geometry name materials, which must already be in data_, and
  // an enemy without hit points takes the soldier's, so the soldier comes before the groups.
  LevelData Read(const Json& root) {
    Object(root, "the map");
    AllowOnly(root, "",
              {"materials", "uniforms", "soldier", "geometry", "ladders", "explosives",
               "spawnPoints", "groups"});
    ReadMaterials(Member(root, "", "materials"));
    ReadUniforms(Member(root, "", "uniforms"));
    if (root.contains("soldier")) ReadSoldier(root["soldier"], "soldier");
    ReadGeometry(Member(root, "", "geometry"));
    if (root.contains("ladders")) ReadLadders(root["ladders"]);
    if (root.contains("explosives")) ReadExplosives(root["explosives"]);
    ReadSpawnPoints(Member(root, "", "spawnPoints"));
    ReadGroups(Member(root, "", "groups"));
    // data_ is a member, so without the move it would be copied. The reader is spent afterwards:
    // use a new one for each document.
    return std::move(data_);
  }

 private:
  // Being noreturn, it lets callers carry on as if the check had passed, and lets Kind end without
  // a return value.
  [[noreturn]] static void Refuse(const std::string& place, std::string reason) {
    throw Problem{place, std::move(reason)};
  }

  // Builds the path shown in a refusal: "soldier" and "head" give "soldier.head", while an empty
  // place gives the key alone, as for entries of the root.
  static std::string Join(const std::string& place, std::string_view key) {
    return place.empty() ? std::string(key) : place + "." + std::string(key);
  }
  // Indices count from 0, as in the JSON list, while the missions named in messages count from 1.
  static std::string At(const std::string& place, std::size_t index) {
    return place + "[" + std::to_string(index) + "]";
  }

  static void Object(const Json& value, const std::string& place) {
    if (!value.is_object()) Refuse(place, "expected an object, got " + Shown(value));
  }
  static void Array(const Json& value, const std::string& place) {
    if (!value.is_array()) Refuse(place, "expected a list, got " + Shown(value));
  }
  // Without this check a misspelt optional key would go unnoticed and its field would quietly keep
  // the default.
  static void AllowOnly(const Json& object, const std::string& place,
                        std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (std::string_view allowed : keys)
        known = known || key == allowed;
      if (!known) Refuse(Join(place, Excerpt(key)), "not a known entry here");
    }
  }
  // The result refers into the document and lives as long as that does. Call Object first: on a
  // value that is not an object, find comes back empty-handed and the key would be reported as
  // missing.
  static const Json& Member(const Json& object, const std::string& place, std::string_view key) {
    auto found = object.find(key);
    if (found == object.end()) Refuse(Join(place, key), "is missing");
    return *found;
  }

  // Checks the number as a double, bounds included, and only then narrows it. A tiny positive
  // value such as 1e-60 becomes 0 as a float, so callers that need more than 0 test the returned
  // float again.
  static float Real(const Json& value, const std::string& place, double min = -kAny,
                    double max = kAny) {
    if (!value.is_number()) Refuse(place, "expected a number, got " + Shown(value));
    const double number = value.get<double>();
    // The finite test has to be there: a NaN compares false with both bounds and would pass the
    // other two.
    if (!std::isfinite(number) || number < min || number > max) {
      Refuse(place, Range(min, max) + ", got " + Shown(value));
    }
    return static_cast<float>(number);
  }
  // Words the bounds for a refusal and leaves out a side that is kAny: 0 and 1 give "must be from
  // 0 to 1", 0 and kAny give "must be at least 0".
  static std::string Range(double min, double max) {
    // A stream prints 180 as "180", where std::to_string would give "180.000000".
    auto text = [](double bound) {
      std::ostringstream out;
      out << bound;
      return out.str();
    };
    if (min > -kAny && max < kAny) return "must be from " + text(min) + " to " + text(max);
    if (min > -kAny) return "must be at least " + text(min);
    if (max < kAny) return "must be at most " + text(max);
    return "must be a finite number";
  }
  static std::string Text(const Json& value, const std::string& place) {
    // The type test must come first, since get_ref throws on a value that is not a string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      Refuse(place, "expected a name, got " + Shown(value));
    }
    return value.get<std::string>();
  }
  static Vec3 Vector(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 3)
      Refuse(place, "expected [x, y, z], got " + Shown(value));
    return Vec3(Real(value[0], At(place, 0)), Real(value[1], At(place, 1)),
                Real(value[2], At(place, 2)));
  }
  static Vec4 Colour(const Json& value, const std::string& place) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
      Refuse(place, "expected [r, g, b] or [r, g, b, a] from 0 to 1, got " + Shown(value));
    }
    // Starts at 1 so that a colour of three numbers is opaque: [0.2, 0.3, 0.4] becomes (0.2, 0.3,
    // 0.4, 1).
    Vec4 colour(1.0f);
    for (std::size_t i = 0; i < value.size(); ++i)
      colour[static_cast<int>(i)] = Real(value[i], At(place, i), 0.0, 1.0);
    return colour;
  }

  void ReadMaterials(const Json& list) {
    Array(list, "materials");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = At("materials", i);
      const Json& entry = list[i];
      Object(entry, place);
      AllowOnly(entry, place, {"name", "color", "texture", "tile", "variation"});
      LevelMaterial material;
      material.name = Text(Member(entry, place, "name"), Join(place, "name"));
      // Looks among the materials read so far, so the later of two equal names is refused.
      // FindMaterial returns the first match, so a second one could never be reached by name.
      if (data_.FindMaterial(material.name) != nullptr) {
        Refuse(Join(place, "name"), "a second material named \"" + Excerpt(material.name) + "\"");
      }
      material.color = Colour(Member(entry, place, "color"), Join(place, "color"));
      if (entry.contains("texture")) {
        material.texture = Text(entry["texture"], Join(place, "texture"));
        if (!IsSurfaceTexture(material.texture)) {
          Refuse(Join(place, "texture"), "no texture named \"" + Excerpt(material.texture) + "\"");
        }
      }
      if (entry.contains("tile")) material.tile = Tile(entry["tile"], Join(place, "tile"));
      if (entry.contains("variation")) {
        material.variation = Real(entry["variation"], Join(place, "variation"), 0.0, 1.0);
      }
      data_.materials.push_back(std::move(material));
    }
  }

  // Metres across and up: two numbers above 0.
  static Vec2 Tile(const Json& value, const std::string& place) {
    if (!value.is_array() || value.size() != 2) {
      Refuse(place, "expected [across, up] in metres, got " + Shown(value));
    }
    const Vec2 tile(Real(value[0], At(place, 0), 0.0), Real(value[1], At(place, 1), 0.0));
    // Real's lower bound lets 0 itself through, so this rules it out, along with values that
    // became 0 as floats.
    if (tile.x <= 0.0f || tile.y <= 0.0f) Refuse(place, "both must be above 0");
    return tile;
  }

  // Turns a reference to a material into its name once that material is known to exist. It sees
  // what ReadMaterials has stored, so it works only after that has run.
  std::string MaterialName(const Json& value, const std::string& place) const {
    std::string name = Text(value, place);
    if (data_.FindMaterial(name) == nullptr)
      Refuse(place, "no material named \"" + Excerpt(name) + "\"");
    return name;
  }

  void ReadUniforms(const Json& list) {
    Array(list, "uniforms");
    if (list.size() < kMinUniforms) {
      Refuse("uniforms", "needs at least " + std::to_string(kMinUniforms) + " materials, got " +
                             std::to_string(list.size()));
    }
    // The same material may be listed more than once, and each entry counts towards the minimum.
    for (std::size_t i = 0; i < list.size(); ++i)
      data_.uniforms.push_back(MaterialName(list[i], At("uniforms", i)));
  }

  // Every entry here is optional, and one left out keeps the default of LevelSoldier. The hit
  // points also serve ReadEnemy as the default for enemies and allies.
  void ReadSoldier(const Json& soldier, const std::string& place) {
    Object(soldier, place);
    AllowOnly(soldier, place, {"hitPoints", "body", "head"});
    LevelSoldier& out = data_.soldier;
    if (soldier.contains("hitPoints"))
      out.hitPoints = HitPoints(soldier["hitPoints"], Join(place, "hitPoints"));
    if (soldier.contains("body")) {
      const std::string body = Join(place, "body");
      const Json& zone = soldier["body"];
      Object(zone, body);
      AllowOnly(zone, body, {"damageMultiplier"});
      if (zone.contains("damageMultiplier")) {
        // A multiplier of 0 is accepted, unlike hit points, which must be above 0.
        out.bodyMultiplier = Real(zone["damageMultiplier"], Join(body, "damageMultiplier"), 0.0);
      }
    }
    if (soldier.contains("head")) {
      const std::string head = Join(place, "head");
      const Json& zone = soldier["head"];
      Object(zone, head);
      AllowOnly(zone, head, {"damageMultiplier", "slowMotionChance", "slowMotionTime"});
      if (zone.contains("damageMultiplier")) {
        out.headMultiplier = Real(zone["damageMultiplier"], Join(head, "damageMultiplier"), 0.0);
      }
      if (zone.contains("slowMotionChance")) {
        out.headSlowMotionChance =
            Real(zone["slowMotionChance"], Join(head, "slowMotionChance"), 0.0, 1.0);
      }
      if (zone.contains("slowMotionTime")) {
        out.headSlowMotionTime = Real(zone["slowMotionTime"], Join(head, "slowMotionTime"), 0.0);
      }
    }
  }

  // Shared by the soldier, the explosives and the enemies. The second test is needed because Real
  // accepts its lower bound, here 0.
  static float HitPoints(const Json& value, const std::string& place) {
    const float points = Real(value, place, 0.0);
    if (points <= 0.0f) Refuse(place, "must be above 0, got " + Shown(value));
    return points;
  }

  // Compares with LevelBoxKindName, so the words in the file and in the code cannot drift apart. A
  // new kind must be added to this list and to the refusal's text, or maps cannot use it.
  static LevelBoxKind Kind(const Json& value, const std::string& place) {
    for (LevelBoxKind kind : {LevelBoxKind::kGround, LevelBoxKind::kBuilding, LevelBoxKind::kWall,
                              LevelBoxKind::kCrate}) {
      if (value.is_string() && value.get_ref<const std::string&>() == LevelBoxKindName(kind)) {
        return kind;
      }
    }
    Refuse(place, "expected ground, building, wall or crate, got " + Shown(value));
  }

  void ReadGeometry(const Json& list) {
    Array(list, "geometry");
    // Refused on the count alone, before any box is read.
    if (list.size() > kMaxMapBoxes) {
      Refuse("geometry", "a map holds at most " + std::to_string(kMaxMapBoxes) + " boxes, got " +
                             std::to_string(list.size()));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = At("geometry", i);
      const Json& entry = list[i];
      Object(entry, place);
      AllowOnly(entry, place, {"name", "kind", "position", "size", "yaw", "material"});
      LevelBox box;
      if (entry.contains("name")) box.name = Text(entry["name"], Join(place, "name"));
      box.kind = Kind(Member(entry, place, "kind"), Join(place, "kind"));
      box.position = Vector(Member(entry, place, "position"), Join(place, "position"));
      box.size = Vector(Member(entry, place, "size"), Join(place, "size"));
      // Zero and negative edges are both refused, so later code may rely on a box having volume.
      if (box.size.x <= 0.0f || box.size.y <= 0.0f || box.size.z <= 0.0f) {
        Refuse(Join(place, "size"), "every edge must be above 0");
      }
      if (entry.contains("yaw")) box.yaw = Real(entry["yaw"], Join(place, "yaw"));
      box.material = MaterialName(Member(entry, place, "material"), Join(place, "material"));
      data_.boxes.push_back(std::move(box));
    }
  }

  // A ladder's ends must differ in height: where on it a climber belongs is the fraction of its
  // height he has climbed. It leans a little at most, and is no taller than a tall building (its
  // rungs are scene objects).
  void ReadLadders(const Json& list) {
    Array(list, "ladders");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = At("ladders", i);
      const Json& entry = list[i];
      Object(entry, place);
      AllowOnly(entry, place, {"name", "bottom", "top", "yaw", "width"});
      LevelLadder ladder;
      if (entry.contains("name")) ladder.name = Text(entry["name"], Join(place, "name"));
      ladder.bottom = Vector(Member(entry, place, "bottom"), Join(place, "bottom"));
      ladder.top = Vector(Member(entry, place, "top"), Join(place, "top"));
      // Signed, so a ladder given upside down is refused as well: a bottom at 10 and a top at 2
      // give -8, below the least rise.
      const float rise = ladder.top.y - ladder.bottom.y;
      if (!(rise >= kMinLadderRise && rise <= kMaxLadderRise)) {
        Refuse(Join(place, "top"), "must stand from 1 to 50 above the bottom");
      }
      const Vec3 lean = ladder.top - ladder.bottom;
      // Measures the distance on the ground alone, without the height. A lean of 1 and 2 is about
      // 2.24 and passes; 3 and 1 is about 3.16 and is refused, though neither part exceeds 3.
      if (std::hypot(lean.x, lean.z) > kMaxLadderLean) {
        Refuse(Join(place, "top"), "must stand within 3 across of the bottom");
      }
      if (entry.contains("yaw")) ladder.yaw = Real(entry["yaw"], Join(place, "yaw"));
      if (entry.contains("width"))
        ladder.width = Real(entry["width"], Join(place, "width"), 0.3, 3.0);
      data_.ladders.push_back(std::move(ladder));
    }
  }

  void ReadExplosives(const Json& list) {
    Array(list, "explosives");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = At("explosives", i);
      const Json& entry = list[i];
      Object(entry, place);
      AllowOnly(entry, place, {"name", "position", "hitPoints"});
      LevelExplosive explosive;
      if (entry.contains("name")) explosive.name = Text(entry["name"], Join(place, "name"));
      explosive.position = Vector(Member(entry, place, "position"), Join(place, "position"));
      if (entry.contains("hitPoints"))
        explosive.hitPoints = HitPoints(entry["hitPoints"], Join(place, "hitPoints"));
      data_.explosives.push_back(std::move(explosive));
    }
  }

  void ReadSpawnPoints(const Json& list) {
    Array(list, "spawnPoints");
    // The count must match exactly: a spare spawn point is refused just as a missing one is.
    if (list.size() != kMapMissionCount) {
      Refuse("spawnPoints", "needs " + std::to_string(kMapMissionCount) +
                                " spawn points, one per mission, got " +
                                std::to_string(list.size()));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = At("spawnPoints", i);
      const Json& entry = list[i];
      Object(entry, place);
      AllowOnly(entry, place, {"position", "rotation"});
      LevelSpawnPoint point;
      point.position = Vector(Member(entry, place, "position"), Join(place, "position"));
      if (entry.contains("rotation"))
        point.rotation = Vector(entry["rotation"], Join(place, "rotation"));
      data_.spawnPoints.push_back(point);
    }
  }

  // The position in the list decides the mission: groups[0] belongs to mission 1. The enemies are
  // required, the allies optional.
  void ReadGroups(const Json& list) {
    Array(list, "groups");
    if (list.size() != kMapMissionCount) {
      Refuse("groups", "needs " + std::to_string(kMapMissionCount) +
                           " enemy groups, one per mission, got " + std::to_string(list.size()));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = At("groups", i);
      const Json& entry = list[i];
      Object(entry, place);
      AllowOnly(entry, place, {"enemies", "allies"});
      const std::string enemies_place = Join(place, "enemies");
      const Json& enemies = Member(entry, place, "enemies");
      Array(enemies, enemies_place);
      LevelGroup group;
      for (std::size_t k = 0; k < enemies.size(); ++k)
        group.enemies.push_back(ReadEnemy(enemies[k], At(enemies_place, k)));
      // Runs before the allies are read, as they do not count towards the kills. The index goes up
      // by one because missions are numbered from 1.
      RefuseShortOfKills(group, i + 1, enemies_place);
      if (entry.contains("allies")) {
        const std::string allies_place = Join(place, "allies");
        const Json& allies = entry["allies"];
        Array(allies, allies_place);
        for (std::size_t k = 0; k < allies.size(); ++k)
          group.allies.push_back(ReadEnemy(allies[k], At(allies_place, k)));
      }
      data_.groups.push_back(std::move(group));
    }
  }

  // A group smaller than its mission's kills would be won, and paid, as soon as it fell.
  static void RefuseShortOfKills(const LevelGroup& group, std::size_t mission,
                                 const std::string& place) {
    const MissionTerms* terms = FindMission(static_cast<int>(mission));
    // A mission that the catalogue does not know has no terms to fall short of, so its group
    // passes. With terms of 5 kills, 5 enemies pass and 4 are refused.
    if (terms == nullptr || group.enemies.size() >= static_cast<std::size_t>(terms->kills)) return;
    const std::size_t count = group.enemies.size();
    Refuse(place, "mission " + std::to_string(mission) + " asks for " +
                      std::to_string(terms->kills) + " kills, but its group has " +
                      std::to_string(count) + (count == 1 ? " enemy" : " enemies"));
  }

  // Reads allies as well as enemies, by the same rules. The route comes before the brain's
  // settings because firstWaypoint is checked against its length.
  LevelEnemy ReadEnemy(const Json& entry, const std::string& place) const {
    Object(entry, place);
    AllowOnly(entry, place, {"name", "hitPoints", "route", "ai"});
    LevelEnemy enemy;
    if (entry.contains("name")) enemy.name = Text(entry["name"], Join(place, "name"));
    enemy.hitPoints = entry.contains("hitPoints")
                          ? HitPoints(entry["hitPoints"], Join(place, "hitPoints"))
                          : data_.soldier.hitPoints;
    const std::string route_place = Join(place, "route");
    const Json& route = Member(entry, place, "route");
    Array(route, route_place);
    if (route.empty()) Refuse(route_place, "needs at least one waypoint");
    for (std::size_t i = 0; i < route.size(); ++i)
      enemy.route.push_back(Vector(route[i], At(route_place, i)));
    if (entry.contains("ai")) {
      ReadAi(entry["ai"], Join(place, "ai"), enemy.route.size());
      // Kept as JSON and not converted here; by now ReadAi has checked each key and value.
      enemy.ai = entry["ai"];
    }
    return enemy;
  }

  // Expects a JSON integer. Unsigned values are compared as such, because one above the signed
  // range would turn negative when read as int64: 18446744073709551615 would come out as -1 and
  // pass.
  static bool FitsInt(const Json& whole) {
    if (whole.is_number_unsigned()) return whole.get<std::uint64_t>() <= INT_MAX;
    const std::int64_t number = whole.get<std::int64_t>();
    return number >= INT_MIN && number <= INT_MAX;
  }

  // Only checks the settings and stores nothing. Keys that are left out are not filled in.
  static void ReadAi(const Json& ai, const std::string& place, std::size_t waypoints) {
    Object(ai, place);
    for (const auto& [key, value] : ai.items()) {
      const std::string field = Join(place, Excerpt(key));
      // Searches with the whole key; the excerpt above is just for the message.
      const AiSetting* setting = FindAiSetting(key);
      if (setting == nullptr) Refuse(field, "not a setting of an enemy's brain");
      switch (setting->type) {
        case SettingType::kBool:
          if (!value.is_boolean()) Refuse(field, "expected true or false, got " + Shown(value));
          break;
        case SettingType::kInt:
          if (!value.is_number_integer())
            Refuse(field, "expected a whole number, got " + Shown(value));
          // Called for its range check, so the returned float is dropped. This is what refuses a
          // firstWaypoint of 0 or a negative jokeActivate.
          Real(value, field, setting->min, setting->max);
          // The brain holds these in ints; a larger number would come out as another one.
          if (!FitsInt(value)) {
            Refuse(field, "must be a whole number from " + std::to_string(INT_MIN) + " to " +
                              std::to_string(INT_MAX) + ", got " + Shown(value));
          }
          break;
        case SettingType::kReal:
          Real(value, field, setting->min, setting->max);
          break;
      }
    }
    // Comes after the loop, which has made sure that the value is an integer from 1 up to INT_MAX,
    // so reading it as int64 is exact. On a route of 3 waypoints, 3 passes and 4 is refused.
    if (ai.contains("firstWaypoint") &&
        ai["firstWaypoint"].get<std::int64_t>() > static_cast<std::int64_t>(waypoints)) {
      Refuse(Join(place, "firstWaypoint"), "the route has " + std::to_string(waypoints) +
                                               " waypoint(s), got " + Shown(ai["firstWaypoint"]));
    }
  }

  // Filled step by step. Later steps look up materials and the soldier's hit points in it, so it
  // is working state as well as the result.
  LevelData data_;
};

// Holds the program's one map. It is empty until a load succeeds or MissionMap puts an empty level
// in it.
std::optional<LevelData>& LoadedMap() {
  static std::optional<LevelData> map;
  return map;
}

}  // namespace

// These words are also the file format: Kind matches the map's text against them, so changing one
// makes existing maps unreadable.
std::string_view LevelBoxKindName(LevelBoxKind kind) {
  switch (kind) {
    case LevelBoxKind::kGround:
      return "ground";
    case LevelBoxKind::kBuilding:
      return "building";
    case LevelBoxKind::kWall:
      return "wall";
    case LevelBoxKind::kCrate:
      return "crate";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so a compiler can
  // warn when a new kind is not handled.
  return "crate";
}

// The pointer leads into the materials vector, so adding a material or moving the level can leave
// it dangling. Returns null for an unknown name.
const LevelMaterial* LevelData::FindMaterial(std::string_view name) const {
  for (const LevelMaterial& material : materials) {
    if (material.name == name) return &material;
  }
  return nullptr;
}

// On failure returns nothing and sets the error; on success a caller should go by the result, not
// by the error text. The file name is used for messages alone, so the text may come from anywhere.
std::optional<LevelData> ParseLevelData(std::string_view text, const std::string& file,
                                        std::string& error) {
  // Checked before parsing, so an oversized text costs no parsing. The byte named is the first one
  // past the limit.
  if (text.size() > kMaxMapBytes) {
    error = file + ": byte " + std::to_string(kMaxMapBytes + 1) + ": a map holds at most " +
            std::to_string(kMaxMapBytes) + " bytes (1 MiB)";
    return std::nullopt;
  }
  std::optional<Json> root = ParseJsonDocument(text, error);
  if (!root) {
    // The parser has put its own message in error; this sets the file's name before it.
    error = file + ": " + error;
    return std::nullopt;
  }
  try {
    LevelData level = MapReader().Read(*root);
    // Needs the whole level, so it runs after the reader. Throwing its finding as a Problem sends
    // it through the same catch, and the message gets the same form as the reader's.
    if (auto misplaced = FindMisplacedBody(level)) {
      throw Problem{std::move(misplaced->place), std::move(misplaced->reason)};
    }
    return level;
  } catch (const Problem& problem) {
    // Gives, for a box with a flat side, FILE: geometry[3].size: every edge must be above 0.
    error = file + ": " + (problem.place.empty() ? "" : problem.place + ": ") + problem.reason;
    return std::nullopt;
  } catch (const Json::exception& failure) {  // nothing the checks above let through, but a
    error = file + ": " + Excerpt(failure.what(), 4 * kExcerptLength);  // file must never end it
    return std::nullopt;
  }
}

// Fails with an error naming the path when the file cannot be opened or read; everything else is
// left to ParseLevelData, the size limit included.
std::optional<LevelData> LoadLevelData(const std::filesystem::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  // One byte past the limit is enough to refuse, however large the file.
  std::string text(kMaxMapBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to the bytes that arrived; otherwise the zero bytes left over would be parsed
  // as part of the map.
  text.resize(static_cast<std::size_t>(in.gcount()));
  // Tests bad and not fail, because a file shorter than the buffer ends the read with the fail bit
  // set, and that is the normal case.
  if (in.bad()) {
    error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  return ParseLevelData(text, path.string(), error);
}

std::filesystem::path MissionMapPath() {
  return AssetPath(kMissionMapFile);
}

// Returns an empty string on success, otherwise the error. After a failure the map loaded before,
// if there is one, stays in place.
std::string LoadMissionMap() {
  std::string error;
  auto map = LoadLevelData(MissionMapPath(), error);
  if (!map) return error;
  // Replaces the contents, so a reference from MissionMap then shows the new map, but pointers to
  // its materials, boxes or enemies must not be kept across this call.
  LoadedMap() = std::move(*map);
  return {};
}

// Does not report a failed load: the message is dropped and an empty level is returned. Call
// LoadMissionMap first where the error matters.
const LevelData& MissionMap() {
  if (!LoadedMap()) {
    (void)LoadMissionMap();
    // Storing the empty level also keeps later calls from trying the file again; an explicit
    // LoadMissionMap can still replace it.
    if (!LoadedMap()) LoadedMap() = LevelData{};
  }
  return *LoadedMap();
}

}  // namespace fo
