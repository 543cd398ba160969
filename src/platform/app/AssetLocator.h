// Where the game's data files (assets/: levels, config) are found: the directory named by the
// FIELDOPS_ASSETS environment variable, else the assets/ folder of the source tree the program
// was built from.
#pragma once

#include <filesystem>
#include <string_view>

namespace fo {

std::filesystem::path AssetDirectory();
// A file below the asset directory, by its relative path ("levels/mission_map.json").
std::filesystem::path AssetPath(std::string_view relative);

}  // namespace fo
