// Baked meshes kept between runs: a mesh read back is the mesh a fresh bake makes; a kept file
// that is damaged, stale or made up is baked anew with one note (and never crashes the reader);
// a folder that cannot be written costs only the time; the folder keeps the newest few.
#include <DetourNavMesh.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationBackend.h"

namespace fo {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Two tiles' width of ground, a building, a turned wall and a few crates.
std::vector<NavBox> Compound(float shift = 0.0f) {
  return {{Vec3(0.0f, -0.5f, 0.0f), Vec3(60.0f, 1.0f, 40.0f)},
          {Vec3(-12.0f + shift, 3.0f, 4.0f), Vec3(10.0f, 6.0f, 8.0f)},
          {Vec3(10.0f, 1.5f, -6.0f), Vec3(14.0f, 3.0f, 1.0f), 30.0f},
          {Vec3(4.0f, 0.5f, 9.0f), Vec3(1.0f)},
          {Vec3(20.0f, 0.5f, 12.0f), Vec3(1.5f), 45.0f}};
}

class NavMeshCacheTest : public ::testing::Test {
 protected:
  NavMeshCacheTest() {
    folder_ = fs::path(::testing::TempDir()) /
              ("navmesh_cache_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
  }
  ~NavMeshCacheTest() override { fs::remove_all(folder_); }

  // A run of the game: a world of its own, with the cache folder, baking the boxes once.
  struct Run {
    NavigationWorld world;
    bool baked = false;
    std::string error;
  };
  std::unique_ptr<Run> Bake(const std::vector<NavBox>& boxes, const fs::path& folder) {
    auto run = std::make_unique<Run>();
    run->world.setCacheFolder(folder);
    run->baked = run->world.Bake(boxes, NavBakeSettings{}, run->error);
    return run;
  }
  fs::path File(const std::vector<NavBox>& boxes) const {
    return NavCacheFile(folder_, NavBakeKey(boxes, NavBakeSettings{}));
  }

  fs::path folder_;
};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteFile(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The file's checksum made right again after an edit, as a forger would.
void Reseal(std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  const std::size_t body = text.size() - sizeof(hash);
  for (std::size_t i = 0; i < body; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 1099511628211ull;
  }
  std::memcpy(text.data() + body, &hash, sizeof(hash));
}

// Every tile of both meshes, byte for byte, as Detour holds them once they are in.
void ExpectSameMesh(NavigationWorld& a, NavigationWorld& b) {
  const dtNavMesh* one = a.backend().mesh();
  const dtNavMesh* other = b.backend().mesh();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(std::memcmp(one->getParams(), other->getParams(), sizeof(dtNavMeshParams)), 0);
  ASSERT_EQ(one->getMaxTiles(), other->getMaxTiles());
  int tiles = 0;
  for (int i = 0; i < one->getMaxTiles(); ++i) {
    const dtMeshTile* mine = one->getTile(i);
    const dtMeshTile* theirs = other->getTile(i);
    ASSERT_EQ(mine->header != nullptr, theirs->header != nullptr) << "tile " << i;
    if (mine->header == nullptr) continue;
    ++tiles;
    ASSERT_EQ(mine->dataSize, theirs->dataSize) << "tile " << i;
    EXPECT_EQ(std::memcmp(mine->data, theirs->data, static_cast<std::size_t>(mine->dataSize)), 0)
        << "tile " << i;
  }
  EXPECT_GE(tiles, 2);
}

TEST_F(NavMeshCacheTest, AMeshReadBackIsTheMeshAFreshBakeMakes) {
  NavigationWorld fresh;
  std::string error;
  ASSERT_TRUE(fresh.Bake(Compound(), NavBakeSettings{}, error)) << error;

  const auto first = Bake(Compound(), folder_);
  ASSERT_TRUE(first->baked) << first->error;
  EXPECT_FALSE(first->world.lastBakeFromCache());
  EXPECT_EQ(first->world.lastBakeNote(), "") << "no file yet is nothing to say";
  ASSERT_TRUE(fs::exists(File(Compound())));

  const auto second = Bake(Compound(), folder_);
  ASSERT_TRUE(second->baked) << second->error;
  EXPECT_TRUE(second->world.lastBakeFromCache());
  EXPECT_EQ(second->world.lastBakeNote(), "");
  ExpectSameMesh(fresh, second->world);
  std::vector<Vec3> fresh_path, kept_path;
  EXPECT_TRUE(fresh.CalculatePath({-25, 0, -15}, {25, 0, 15}, fresh_path));
  EXPECT_TRUE(second->world.CalculatePath({-25, 0, -15}, {25, 0, 15}, kept_path));
  EXPECT_EQ(fresh_path, kept_path);

  // Other geometry is another file; the first stays.
  const auto moved = Bake(Compound(2.0f), folder_);
  EXPECT_FALSE(moved->world.lastBakeFromCache());
  EXPECT_NE(File(Compound(2.0f)), File(Compound()));
  EXPECT_TRUE(Bake(Compound(), folder_)->world.lastBakeFromCache());
}

// Each damage is found, said once in the note (with the file), baked anew and kept again in good
// order for the next run.
TEST_F(NavMeshCacheTest, ADamagedOrStaleFileIsBakedAnewWithOneNote) {
  const fs::path file = File(Compound());
  ASSERT_TRUE(Bake(Compound(), folder_)->baked);
  const std::string good = ReadFile(file);
  ASSERT_TRUE(Bake(Compound(2.0f), folder_)->baked);
  const std::string other_map = ReadFile(File(Compound(2.0f)));
  ASSERT_GT(good.size(), 1000u);

  struct Case {
    const char* what;
    std::function<std::string()> damage;
    const char* said;
  };
  // The bytes of the file's head: magic 8, format 4, Detour's version 4, key 8, layout 28, count.
  constexpr std::size_t kFormatAt = 8;
  constexpr std::size_t kCountAt = 8 + 4 + 4 + 8 + 28;
  const auto edit = [&](std::size_t at, char flip, bool reseal) {
    return [&good, at, flip, reseal] {
      std::string text = good;
      text[at] = static_cast<char>(text[at] ^ flip);
      if (reseal) Reseal(text);
      return text;
    };
  };
  const Case cases[] = {
      {"cut short", [&] { return good.substr(0, good.size() / 2); }, "is damaged"},
      {"empty", [] { return std::string(); }, "is damaged (ends early)"},
      {"a byte of a tile changed", edit(good.size() / 2, '\x10', false),
       "is damaged (its checksum does not match)"},
      {"something else", [] { return std::string(4000, 'x'); },
       "is damaged (not a kept navigation mesh)"},
      {"bytes after its end", [&] { return good + "tail"; }, "is damaged"},
      {"an older format", edit(kFormatAt, '\x03', true), "is of another version"},
      {"another map's mesh under this one's name", [&] { return other_map; },
       "was baked from other geometry or settings"},
      {"a tile count past its layout", edit(kCountAt + 1, '\x7f', true),
       "is damaged (holds a tile count out of bounds)"},
  };
  NavigationWorld fresh;
  std::string error;
  ASSERT_TRUE(fresh.Bake(Compound(), NavBakeSettings{}, error));
  for (const Case& c : cases) {
    WriteFile(file, c.damage());
    const auto run = Bake(Compound(), folder_);
    ASSERT_TRUE(run->baked) << c.what << ": " << run->error;
    EXPECT_FALSE(run->world.lastBakeFromCache()) << c.what;
    EXPECT_THAT(run->world.lastBakeNote(), HasSubstr(file.string())) << c.what;
    EXPECT_THAT(run->world.lastBakeNote(), HasSubstr(c.said)) << c.what;
    EXPECT_THAT(run->world.lastBakeNote(), HasSubstr("baked anew")) << c.what;
    ExpectSameMesh(fresh, run->world);
    EXPECT_EQ(ReadFile(file), good) << c.what << ": kept again";
    const auto next = Bake(Compound(), folder_);
    EXPECT_TRUE(next->world.lastBakeFromCache()) << c.what;
  }
}

// A forger who makes the checksum right still gets no tile past the checks that Detour could read
// out of bounds: every single-byte edit of the tiles is refused or makes a mesh that answers
// queries (the sanitizer build watches every read).
TEST_F(NavMeshCacheTest, MadeUpTilesAreRefusedOrHarmless) {
  const fs::path file = File(Compound());
  ASSERT_TRUE(Bake(Compound(), folder_)->baked);
  const std::string good = ReadFile(file);
  std::mt19937 random(17);
  const std::size_t tiles_at = 8 + 4 + 4 + 8 + 28 + 4;  // past the head (see above)
  std::uniform_int_distribution<std::size_t> where(tiles_at, good.size() - 9);
  int refused = 0;
  for (int i = 0; i < 600; ++i) {
    std::string text = good;
    const std::size_t at = where(random);
    text[at] = static_cast<char>(random());
    Reseal(text);
    WriteFile(file, text);
    NavTiles tiles;
    std::string why;
    const std::uint64_t key = NavBakeKey(Compound(), NavBakeSettings{});
    if (!ReadNavCache(file, key, tiles, why)) {
      ++refused;
      EXPECT_THAT(why, HasSubstr("is damaged")) << "byte " << at;
      continue;
    }
    std::string error;
    NavMeshPtr mesh = AssembleNavMesh(tiles, error);
    if (!mesh) continue;
    NavigationWorld world;
    world.setCacheFolder(folder_);
    ASSERT_TRUE(world.Bake(Compound(), NavBakeSettings{}, error));
    std::vector<Vec3> corners;
    world.CalculatePath({-25, 0, -15}, {25, 0, 15}, corners);
    Vec3 found;
    world.SamplePosition({4, 0, 4}, 2.0f, found);
  }
  EXPECT_GT(refused, 100) << "most edits are caught";
}

TEST_F(NavMeshCacheTest, AFolderThatCannotBeWrittenCostsOnlyTheTime) {
  fs::create_directories(folder_);
  WriteFile(folder_ / "taken", "a file where the folder would be");
  const auto run = Bake(Compound(), folder_ / "taken");
  ASSERT_TRUE(run->baked) << run->error;
  EXPECT_TRUE(run->world.hasMesh());
  EXPECT_THAT(run->world.lastBakeNote(), HasSubstr("not kept for the next run"));
  EXPECT_FALSE(Bake(Compound(), folder_ / "taken")->world.lastBakeFromCache());
}

TEST_F(NavMeshCacheTest, TheFolderKeepsTheNewestFewMeshes) {
  std::vector<fs::path> files;
  for (int i = 0; i < 11; ++i) {
    std::vector<NavBox> boxes = Compound(0.5f * static_cast<float>(i));
    ASSERT_TRUE(Bake(boxes, folder_)->baked);
    files.push_back(File(boxes));
    fs::last_write_time(files.back(),
                        fs::file_time_type::clock::now() - std::chrono::minutes(60 - i));
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(folder_))
    kept += entry.path().extension() == ".bin" ? 1 : 0;
  EXPECT_EQ(kept, 8);
  EXPECT_TRUE(fs::exists(files.back()));
  EXPECT_FALSE(fs::exists(files.front()));
}

TEST(NavMeshCacheFolder, IsTheUserCacheFolderOfTheGame) {
  struct Case {
    const char* cacheHome;  // null: unset
    const char* expected;
  };
  const Case cases[] = {{"/var/cache/someone", "/var/cache/someone/fieldops"},
                        {nullptr, "/home/player/.cache/fieldops"},
                        {"", "/home/player/.cache/fieldops"},
                        {"relative/cache", "/home/player/.cache/fieldops"}};
  const char* saved_cache = std::getenv("XDG_CACHE_HOME");
  const std::string kept_cache = saved_cache != nullptr ? saved_cache : "";
  const std::string kept_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", "/home/player", 1);
  for (const Case& c : cases) {
    if (c.cacheHome == nullptr) {
      unsetenv("XDG_CACHE_HOME");
    } else {
      setenv("XDG_CACHE_HOME", c.cacheHome, 1);
    }
    EXPECT_EQ(NavigationWorld::DefaultCacheFolder(), fs::path(c.expected));
  }
  setenv("HOME", kept_home.c_str(), 1);
  if (saved_cache != nullptr) {
    setenv("XDG_CACHE_HOME", kept_cache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
}

}  // namespace
}  // namespace fo
