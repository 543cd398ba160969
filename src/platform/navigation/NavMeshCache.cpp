#include "platform/navigation/NavMeshCache.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace fo {
namespace {

constexpr std::array<char, 8> kMagic{'F', 'O', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
// The newest meshes kept in the folder: one per map a player plays, and a few left by updates.
constexpr std::size_t kKeptMeshes = 8;
// Bounds that no mesh of a map the loader takes comes near, so that a made-up file cannot ask
// for a mesh table or a read of any size.
constexpr std::uintmax_t kMostFileBytes = std::uintmax_t{256} << 20;
constexpr int kMostTiles = 1 << 16;
constexpr int kMostPolysPerTile = 1 << 16;
// What a writer killed half way leaves behind is taken away once it is this old.
constexpr auto kLeftoverAge = std::chrono::hours(1);

// FNV-1a, 64 bits: enough against a damaged file (the key and checksum are no seal against a
// forger; the checks of every tile are).
class Fnv {
 public:
  void Add(const void* bytes, std::size_t count) {
    const auto* byte = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
      hash_ ^= byte[i];
      hash_ *= 1099511628211ull;
    }
  }
  template <typename T>
  void AddValue(const T& value) {
    Add(&value, sizeof(value));
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ull;
};

class Writer {
 public:
  template <typename T>
  void Put(const T& value) {
    Bytes(&value, sizeof(value));
  }
  void Bytes(const void* data, std::size_t count) {
    const auto* byte = static_cast<const char*>(data);
    text_.append(byte, count);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  template <typename T>
  bool Get(T& value) {
    return Bytes(&value, sizeof(value));
  }
  bool Bytes(void* out, std::size_t count) {
    if (text_.size() - at_ < count) return false;
    std::memcpy(out, text_.data() + at_, count);
    at_ += count;
    return true;
  }
  std::size_t left() const { return text_.size() - at_; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

bool Finite(std::span<const float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

void PutParams(Writer& out, const dtNavMeshParams& params) {
  for (float v : params.orig)
    out.Put(v);
  out.Put(params.tileWidth);
  out.Put(params.tileHeight);
  out.Put(static_cast<std::int32_t>(params.maxTiles));
  out.Put(static_cast<std::int32_t>(params.maxPolys));
}

std::string GetParams(Reader& in, dtNavMeshParams& params) {
  std::int32_t max_tiles = 0, max_polys = 0;
  if (!in.Get(params.orig) || !in.Get(params.tileWidth) || !in.Get(params.tileHeight) ||
      !in.Get(max_tiles) || !in.Get(max_polys)) {
    return "ends early";
  }
  if (!Finite(params.orig) || !std::isfinite(params.tileWidth) || !(params.tileWidth > 0.0f) ||
      !std::isfinite(params.tileHeight) || !(params.tileHeight > 0.0f) || max_tiles < 1 ||
      max_tiles > kMostTiles || max_polys < 1 || max_polys > kMostPolysPerTile) {
    return "has a mesh layout out of bounds";
  }
  params.maxTiles = max_tiles;
  params.maxPolys = max_polys;
  return {};
}

std::string ReadAll(const std::filesystem::path& file, std::string& text) {
  std::error_code failed;
  const std::uintmax_t size = std::filesystem::file_size(file, failed);
  if (failed) return "cannot be read (" + failed.message() + ")";
  if (size > kMostFileBytes) return "is larger than any mesh (" + std::to_string(size) + " bytes)";
  std::ifstream in(file, std::ios::binary);
  text.resize(static_cast<std::size_t>(size));
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    return "cannot be read";
  }
  return {};
}

// The oldest kept meshes beyond the newest few go, and so do leftovers of killed writers.
void Prune(const std::filesystem::path& folder) {
  std::error_code failed;
  struct Kept {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
  };
  std::vector<Kept> meshes;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("navmesh-")) continue;
    const auto time = entry.last_write_time(failed);
    if (failed) continue;
    if (name.ends_with(".bin")) {
      meshes.push_back({entry.path(), time});
    } else if (name.ends_with(".tmp") && now - time > kLeftoverAge) {
      std::filesystem::remove(entry.path(), failed);
    }
  }
  if (meshes.size() <= kKeptMeshes) return;
  std::sort(meshes.begin(), meshes.end(),
            [](const Kept& a, const Kept& b) { return a.time > b.time; });
  for (std::size_t i = kKeptMeshes; i < meshes.size(); ++i)
    std::filesystem::remove(meshes[i].path, failed);
}

}  // namespace

std::uint64_t NavBakeKey(std::span<const NavBox> boxes, const NavBakeSettings& settings) {
  Fnv key;
  key.AddValue(kNavBakerVersion);
  key.AddValue(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  for (float value : {settings.cellSize, settings.cellHeight, settings.agentRadius,
                      settings.agentHeight, settings.agentMaxClimb, settings.agentMaxSlope}) {
    key.AddValue(value);
  }
  key.AddValue(static_cast<std::uint64_t>(boxes.size()));
  for (const NavBox& box : boxes) {
    for (float value :
         {box.centre.x, box.centre.y, box.centre.z, box.size.x, box.size.y, box.size.z, box.yaw}) {
      key.AddValue(value);
    }
  }
  return key.value();
}

std::filesystem::path NavCacheFile(const std::filesystem::path& folder, std::uint64_t key) {
  char name[40];
  std::snprintf(name, sizeof(name), "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
  return folder / name;
}

std::filesystem::path NavigationWorld::DefaultCacheFolder() {
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  if (cache_home != nullptr && std::filesystem::path(cache_home).is_absolute()) {
    return std::filesystem::path(cache_home) / "fieldops";
  }
  const char* home = std::getenv("HOME");
  const std::filesystem::path base = home != nullptr ? home : "";
  return base / ".cache" / "fieldops";
}

std::string CheckNavTile(const unsigned char* data, int size, const dtNavMeshParams& params) {
  if (size < static_cast<int>(sizeof(dtMeshHeader))) return "a tile shorter than its header";
  dtMeshHeader header;
  std::memcpy(&header, data, sizeof(header));
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    return "a tile that is not Detour's";
  }
  if (header.polyCount < 1 || header.polyCount > params.maxPolys || header.vertCount < 3 ||
      header.maxLinkCount < 1 || header.detailMeshCount != header.polyCount ||
      header.detailVertCount < 0 || header.detailTriCount < 1 || header.bvNodeCount < 0 ||
      header.offMeshConCount != 0 || header.offMeshBase != header.polyCount) {
    return "a tile whose counts do not fit together";
  }
  // The sections in Detour's order, each 4-byte aligned; they must fill the tile exactly.
  const auto section = [](std::int64_t bytes) { return (bytes + 3) & ~std::int64_t{3}; };
  const std::int64_t verts_at = section(sizeof(dtMeshHeader));
  const std::int64_t polys_at = verts_at + section(std::int64_t{12} * header.vertCount);
  const std::int64_t links_at =
      polys_at + section(static_cast<std::int64_t>(sizeof(dtPoly)) * header.polyCount);
  const std::int64_t details_at =
      links_at + section(static_cast<std::int64_t>(sizeof(dtLink)) * header.maxLinkCount);
  const std::int64_t detail_verts_at =
      details_at +
      section(static_cast<std::int64_t>(sizeof(dtPolyDetail)) * header.detailMeshCount);
  const std::int64_t detail_tris_at =
      detail_verts_at + section(std::int64_t{12} * header.detailVertCount);
  const std::int64_t nodes_at = detail_tris_at + section(std::int64_t{4} * header.detailTriCount);
  const std::int64_t end =
      nodes_at + section(static_cast<std::int64_t>(sizeof(dtBVNode)) * header.bvNodeCount);
  if (end != size) return "a tile whose sections do not fill it";

  if (!Finite(header.bmin) || !Finite(header.bmax) || !std::isfinite(header.walkableHeight) ||
      !std::isfinite(header.walkableRadius) || !std::isfinite(header.walkableClimb) ||
      !std::isfinite(header.bvQuantFactor) || !(header.bvQuantFactor > 0.0f)) {
    return "a tile with a bound that is not a number";
  }
  std::vector<float> verts(static_cast<std::size_t>(header.vertCount) * 3);
  std::memcpy(verts.data(), data + verts_at, verts.size() * sizeof(float));
  if (!Finite(verts)) return "a tile with a corner that is not a number";
  std::vector<float> detail_verts(static_cast<std::size_t>(header.detailVertCount) * 3);
  // A tile may have no detail corners, and memcpy takes no null pointer even for no bytes.
  if (!detail_verts.empty()) {
    std::memcpy(detail_verts.data(), data + detail_verts_at, detail_verts.size() * sizeof(float));
  }
  if (!Finite(detail_verts)) return "a tile with a corner that is not a number";

  for (int i = 0; i < header.polyCount; ++i) {
    dtPoly poly;
    std::memcpy(&poly, data + polys_at + static_cast<std::int64_t>(i) * sizeof(dtPoly),
                sizeof(poly));
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON ||
        poly.getType() != DT_POLYTYPE_GROUND) {
      return "a tile with a polygon of no shape";
    }
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= header.vertCount) return "a tile with a corner out of its table";
      const unsigned short next = poly.neis[j];
      const bool outside = (next & DT_EXT_LINK) != 0;
      if (outside ? (next & ~DT_EXT_LINK) > 7 : next > header.polyCount) {
        return "a tile with a neighbour out of its table";
      }
    }
    dtPolyDetail detail;
    std::memcpy(&detail, data + details_at + static_cast<std::int64_t>(i) * sizeof(dtPolyDetail),
                sizeof(detail));
    if (static_cast<std::int64_t>(detail.vertBase) + detail.vertCount > header.detailVertCount ||
        static_cast<std::int64_t>(detail.triBase) + detail.triCount > header.detailTriCount) {
      return "a tile with a surface out of its table";
    }
    for (int t = 0; t < detail.triCount; ++t) {
      const unsigned char* corners =
          data + detail_tris_at + (static_cast<std::int64_t>(detail.triBase) + t) * 4;
      for (int k = 0; k < 3; ++k) {
        if (corners[k] >= poly.vertCount + detail.vertCount) {
          return "a tile with a surface corner out of its table";
        }
      }
    }
  }
  for (int n = 0; n < header.bvNodeCount; ++n) {
    dtBVNode node;
    std::memcpy(&node, data + nodes_at + static_cast<std::int64_t>(n) * sizeof(dtBVNode),
                sizeof(node));
    if (node.i >= header.polyCount) return "a tile whose search tree names no polygon";
  }
  return {};
}

bool ReadNavCache(const std::filesystem::path& file, std::uint64_t key, NavTiles& tiles,
                  std::string& why) {
  tiles.Free();
  why.clear();
  std::error_code failed;
  if (!std::filesystem::exists(file, failed)) return false;
  std::string text;
  why = ReadAll(file, text);
  if (!why.empty()) return false;

  const auto damaged = [&](const std::string& what) {
    tiles.Free();
    why = "is damaged (" + what + ")";
    return false;
  };
  if (text.size() < kMagic.size() + sizeof(std::uint64_t)) return damaged("ends early");
  Fnv sum;
  const std::size_t body = text.size() - sizeof(std::uint64_t);
  sum.Add(text.data(), body);
  std::uint64_t stored_sum = 0;
  std::memcpy(&stored_sum, text.data() + body, sizeof(stored_sum));
  Reader in(std::string_view(text).substr(0, body));
  std::array<char, 8> magic{};
  if (!in.Get(magic) || magic != kMagic) return damaged("not a kept navigation mesh");
  if (stored_sum != sum.value()) return damaged("its checksum does not match");
  std::uint32_t format = 0, detour = 0;
  std::uint64_t stored_key = 0;
  if (!in.Get(format) || !in.Get(detour) || !in.Get(stored_key)) return damaged("ends early");
  if (format != kFormatVersion || detour != static_cast<std::uint32_t>(DT_NAVMESH_VERSION)) {
    why = "is of another version";
    return false;
  }
  if (stored_key != key) {
    why = "was baked from other geometry or settings";
    return false;
  }
  if (std::string problem = GetParams(in, tiles.params); !problem.empty()) return damaged(problem);
  std::uint32_t count = 0;
  if (!in.Get(count)) return damaged("ends early");
  if (count < 1 || count > static_cast<std::uint32_t>(tiles.params.maxTiles)) {
    return damaged("holds a tile count out of bounds");
  }
  tiles.tiles.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t size = 0;
    if (!in.Get(size) || size > in.left() || size > static_cast<std::uint32_t>(INT32_MAX)) {
      return damaged("ends early");
    }
    NavTile tile;
    tile.size = static_cast<int>(size);
    tile.data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (tile.data == nullptr) return damaged("out of memory");
    tiles.tiles.push_back(tile);
    in.Bytes(tile.data, size);
    if (std::string problem = CheckNavTile(tile.data, tile.size, tiles.params); !problem.empty()) {
      return damaged(problem);
    }
    dtMeshHeader header;
    std::memcpy(&header, tile.data, sizeof(header));
    tiles.tiles.back().polys = header.polyCount;
  }
  if (in.left() != 0) return damaged("runs on past its tiles");
  return true;
}

bool WriteNavCache(const std::filesystem::path& file, std::uint64_t key, const NavTiles& tiles,
                   std::string& why) {
  Writer out;
  out.Put(kMagic);
  out.Put(kFormatVersion);
  out.Put(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
  out.Put(key);
  PutParams(out, tiles.params);
  out.Put(static_cast<std::uint32_t>(tiles.tiles.size()));
  for (const NavTile& tile : tiles.tiles) {
    out.Put(static_cast<std::uint32_t>(tile.size));
    out.Bytes(tile.data, static_cast<std::size_t>(tile.size));
  }
  Fnv sum;
  sum.Add(out.text().data(), out.text().size());
  out.Put(sum.value());

  std::error_code failed;
  std::filesystem::create_directories(file.parent_path(), failed);
  // A name of this writer's own: two games keeping the same mesh at once never mix their bytes.
  std::filesystem::path part = file;
  part += "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream stream(part, std::ios::binary | std::ios::trunc);
    stream.write(out.text().data(), static_cast<std::streamsize>(out.text().size()));
    stream.close();
    if (!stream) {
      std::filesystem::remove(part, failed);
      why = "cannot write " + part.string();
      return false;
    }
  }
  std::filesystem::rename(part, file, failed);
  if (failed) {
    why = "cannot put " + file.string() + " in place (" + failed.message() + ")";
    std::filesystem::remove(part, failed);
    return false;
  }
  Prune(file.parent_path());
  return true;
}

}  // namespace fo
