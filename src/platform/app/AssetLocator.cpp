/*
 * Resolves data file paths against a base directory looked up afresh on each call; an empty
 * environment variable counts as unset.
 */
#include "platform/app/AssetLocator.h"

#include <cstdlib>

namespace fo {

std::filesystem::path AssetDirectory() {
  const char* chosen = std::getenv("FIELDOPS_ASSETS");
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return FIELDOPS_SOURCE_ASSETS;
}

std::filesystem::path AssetPath(std::string_view relative) {
  return AssetDirectory() / std::filesystem::path(relative);
}

}  // namespace fo
