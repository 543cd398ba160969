// Where the game's data files (levels, config) are found. In order: the folder FIELDOPS_ASSETS
// names; "assets" beside the executable (a build tree has a link there to the source tree's
// folder, written when the build is configured); the installed data directory, found from the
// executable's own place ("../share/fieldops" from "bin", as the install lays them out). No path
// of the machine the program was built on is compiled in, so an installed tree can be moved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fo {

// The first of the places above that is a folder (FIELDOPS_ASSETS counts when merely set);
// nothing, with the places looked at in `looked` ("A, B"), when none is.
std::optional<std::filesystem::path> FindAssetDirectory(std::string& looked);
// The folder found, or when there is none the first place looked at, so that a read names it.
std::filesystem::path AssetDirectory();
// A file below the asset directory, by its relative path ("levels/mission_map.json").
std::filesystem::path AssetPath(std::string_view relative);

// The folder of the running program; empty where it cannot be known.
std::filesystem::path ExecutableDirectory();

}  // namespace fo
