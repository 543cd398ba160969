// Baked meshes kept between runs, private to this folder: one file per bake input in a cache
// folder, named by the input's key (a hash of the boxes, the bake settings and the baker's
// version). A file is trusted with nothing: its key, versions and checksum are checked, and every
// tile as Detour will read it (sizes, indices, numbers), so a damaged, stale or made-up file is
// refused, never a crash or a wrong mesh.
//
// File: "FONAVMSH", format version, Detour's data version, the key, the mesh's layout, the tile
// count, each tile (its size, then Detour's bytes), and an FNV-1a checksum of all before it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/navigation/NavMeshBaker.h"

namespace fo {

std::uint64_t NavBakeKey(std::span<const NavBox> boxes, const NavBakeSettings& settings);
std::filesystem::path NavCacheFile(const std::filesystem::path& folder, std::uint64_t key);

// The tiles kept in `file` for `key`. False, with the tiles empty, when there is none to take:
// `why` is then empty when there is no file, else what is wrong with it ("is damaged (…)",
// "was baked from other geometry or settings", …).
bool ReadNavCache(const std::filesystem::path& file, std::uint64_t key, NavTiles& tiles,
                  std::string& why);
// Keeps the tiles in `file` (written beside it and renamed into place, so that a reader never
// sees half a file; the folder is made). Keeps the folder to a few meshes, the newest. False,
// with the reason, when it cannot.
bool WriteNavCache(const std::filesystem::path& file, std::uint64_t key, const NavTiles& tiles,
                   std::string& why);

// Whether a tile's bytes are what Detour expects of a tile of a mesh laid out by `params`;
// empty when they are, else the first thing wrong.
std::string CheckNavTile(const unsigned char* data, int size, const dtNavMeshParams& params);

}  // namespace fo
