#include "FuzzTargets.h"

#include <optional>

#include "app/LevelData.h"
#include "front_end/GameConfig.h"
#include "platform/automation/ScriptParser.h"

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
  if (ParseScript(bytes, std::string(kFile), context, error)) return {};
  return CheckRefusal("the script parser", error.Message());
}

std::string FeedMissionMap(std::string_view bytes) {
  std::string error;
  if (ParseLevelData(bytes, std::string(kFile), error)) return {};
  return CheckRefusal("the mission map loader", error);
}

std::string FeedGameConfig(std::string_view bytes) {
  GameConfigResult result = ParseGameConfig(bytes, std::string(kFile));
  if (result.config) return {};
  return CheckRefusal("the game config loader", result.error);
}

}  // namespace fo::fuzz
