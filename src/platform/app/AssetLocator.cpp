/*
 * Finds the data folder and builds paths below it. A folder named in the environment wins without
 * a look at the disk; otherwise the candidates derived from the executable's place are tested in
 * order. Nothing is cached, so each call asks the environment and the file system again.
 */
#include "platform/app/AssetLocator.h"

#include <cstdlib>
#include <system_error>
#include <vector>

// The data directory relative to the executable's folder, from the install's layout.
#ifndef FIELDOPS_DATA_FROM_BINARY
#define FIELDOPS_DATA_FROM_BINARY "../share/fieldops"
#endif

namespace fo {
namespace {

std::vector<std::filesystem::path> Candidates() {
  std::vector<std::filesystem::path> places;
  const std::filesystem::path beside = ExecutableDirectory();
  if (beside.empty()) {
    places.emplace_back("assets");  // as the browser's file system holds them
    return places;
  }
  places.push_back(beside / "assets");
  // Folds the ".." by text alone, without asking the disk: with the default, /opt/x/bin gives
  // /opt/x/share/fieldops.
  places.push_back((beside / FIELDOPS_DATA_FROM_BINARY).lexically_normal());
  return places;
}

const char* ChosenDirectory() {
  const char* chosen = std::getenv("FIELDOPS_ASSETS");
  return chosen != nullptr && *chosen != '\0' ? chosen : nullptr;
}

}  // namespace

std::filesystem::path ExecutableDirectory() {
#if defined(__linux__)
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
#endif
  return {};
}

std::optional<std::filesystem::path> FindAssetDirectory(std::string& looked) {
  if (const char* chosen = ChosenDirectory()) return std::filesystem::path(chosen);
  looked.clear();
  for (const std::filesystem::path& place : Candidates()) {
    // With an error code is_directory does not throw; a place that cannot be examined counts as
    // not found.
    std::error_code error;
    if (std::filesystem::is_directory(place, error)) return place;
    looked += (looked.empty() ? "" : ", ") + place.string();
  }
  return std::nullopt;
}

std::filesystem::path AssetDirectory() {
  std::string looked;
  if (auto found = FindAssetDirectory(looked)) return *found;
  // Candidates() returns at least one place on both of its paths, so front() is valid.
  return Candidates().front();
}

std::filesystem::path AssetPath(std::string_view relative) {
  return AssetDirectory() / std::filesystem::path(relative);
}

}  // namespace fo
