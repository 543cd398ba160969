#include "FuzzTargets.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "app/LevelData.h"
#include "front_end/GameConfig.h"
#include "missions/MissionCatalogue.h"
#include "platform/automation/ScriptParser.h"
#include "platform/automation/ScriptPattern.h"

namespace fo::fuzz {
namespace {

constexpr std::string_view kFile = "fuzz.input";

// What is wrong with a refusal, or nothing.
std::string CheckRefusal(std::string_view loader, const std::string& message) {
  if (message.empty()) return std::string(loader) + " refused the input without a reason";
  if (!message.starts_with(kFile)) {
    return std::string(loader) +
           " refused the input without naming the file: " + message.substr(0, 200);
  }
  if (message.size() > kMaxMessageBytes) {
    return std::string(loader) + " gave a refusal of " + std::to_string(message.size()) +
           " bytes, more than " + std::to_string(kMaxMessageBytes) + ": " + message.substr(0, 200);
  }
  return {};
}

// Every class but one is known here, so that the scenario scripts go in whole and the refusal of
// an unknown class is still tried (the dictionary holds the name).
bool IsKnownClass(std::string_view name) {
  return name != "Unknown";
}

// What the mission scene takes for granted in a map that went in: a spawn point and a group per
// mission, each group at least its mission's kills, the soldiers' uniforms, a route for every
// enemy with its first waypoint on it,
// whole-number settings that fit the brain's integer fields, and ladders whose ends differ in
// height (where a climber belongs is the fraction of the height he has climbed) by no more than
// the rungs the scene can build.
std::string CheckAcceptedMap(const LevelData& map) {
  if (map.spawnPoints.size() != kMapMissionCount || map.groups.size() != kMapMissionCount) {
    return "a map without a spawn point and a group for each mission went in";
  }
  if (map.uniforms.size() < kMinUniforms) return "a map with too few uniforms went in";
  for (const LevelLadder& ladder : map.ladders) {
    const float rise = ladder.top.y - ladder.bottom.y;
    if (!(rise >= 1.0f && rise <= 50.0f)) return "a ladder without height, or a tower, went in";
  }
  for (const MissionTerms& mission : AllMissions()) {
    const auto& enemies = map.groups[static_cast<std::size_t>(mission.number - 1)].enemies;
    if (enemies.size() < static_cast<std::size_t>(mission.kills)) {
      return "a group with fewer enemies than its mission's kills went in";
    }
  }
  for (const LevelGroup& group : map.groups) {
    for (const LevelEnemy& enemy : group.enemies) {
      if (enemy.route.empty()) return "an enemy without a route went in";
      for (const auto& [name, value] : enemy.ai.items()) {
        if (!value.is_number_integer()) continue;
        const bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                     : value.get<std::int64_t>() >= INT_MIN &&
                                                           value.get<std::int64_t>() <= INT_MAX;
        if (!fits) return "the setting " + name + " went in as " + value.dump() + ", past an int";
        if (name == "firstWaypoint" &&
            (value.get<std::int64_t>() < 1 ||
             value.get<std::int64_t>() > static_cast<std::int64_t>(enemy.route.size()))) {
          return "a first waypoint off the route went in: " + value.dump();
        }
      }
    }
  }
  return {};
}

// Every pattern of a script that went in compiles again as the runner compiles it, and is
// matched as the runner matches: against the arguments of its line and the start of the script,
// each cut to the longest value a check matches.
std::string MatchPatterns(const Script& script, std::string_view bytes) {
  for (const ScriptCommand& command : script.commands) {
    const bool has_pattern = command.name == "expect-match" || command.name == "expect-opened";
    if (!has_pattern) continue;
    const std::string& pattern = command.args.back();
    std::string error;
    const std::optional<ScriptPattern> compiled = ScriptPattern::Compile(pattern, error);
    if (!compiled) return "a pattern the parser took does not compile: " + error.substr(0, 200);
    for (const std::string& value : command.args)
      compiled->MatchesWhole(std::string_view(value).substr(0, kMaxMatchedValue));
    compiled->MatchesWhole(bytes.substr(0, kMaxMatchedValue));
  }
  return {};
}

}  // namespace

std::string FeedScript(std::string_view bytes) {
  // The game reads the "#! ARGS" first line on its own before it parses the script.
  std::string header_error;
  if (!ScriptHeaderArguments(bytes, header_error) &&
      (header_error.empty() || header_error.size() > kMaxMessageBytes)) {
    return "the first line was refused with a reason of " + std::to_string(header_error.size()) +
           " bytes";
  }
  const ScriptContext context{{"boot", "menu", "mission"}, IsKnownClass};
  ScriptError error;
  if (const auto script = ParseScript(bytes, std::string(kFile), context, error)) {
    return MatchPatterns(*script, bytes);
  }
  return CheckRefusal("the script parser", error.Message());
}

std::string FeedMissionMap(std::string_view bytes) {
  std::string error;
  if (const auto map = ParseLevelData(bytes, std::string(kFile), error)) {
    return CheckAcceptedMap(*map);
  }
  return CheckRefusal("the mission map loader", error);
}

std::string FeedGameConfig(std::string_view bytes) {
  GameConfigResult result = ParseGameConfig(bytes, std::string(kFile));
  if (result.config) return {};
  return CheckRefusal("the game config loader", result.error);
}

}  // namespace fo::fuzz
