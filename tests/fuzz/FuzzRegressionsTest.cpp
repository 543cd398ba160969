// What the fuzzers found stays fixed: every input that once broke a loader (kept in
// tests/fuzz/regressions/TARGET/) and every hand-made seed (fuzz/seeds/TARGET/) goes through the
// fuzzers' own entry points, here in the builds that never see clang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "FuzzTargets.h"

namespace fo::fuzz {
namespace {

struct Target {
  const char* name;
  std::string (*feed)(std::string_view bytes);
};

void PrintTo(const Target& target, std::ostream* out) {
  *out << target.name;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class FuzzInputs : public testing::TestWithParam<Target> {};

TEST_P(FuzzInputs, KeepEveryPromiseOfTheLoader) {
  const std::filesystem::path root = FIELDOPS_SOURCE_DIR;
  int fed = 0;
  for (const std::filesystem::path& folder :
       {root / "tests/fuzz/regressions" / GetParam().name, root / "fuzz/seeds" / GetParam().name}) {
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      EXPECT_EQ(GetParam().feed(Contents(entry.path())), "") << entry.path();
      ++fed;
    }
  }
  EXPECT_GT(fed, 0) << "no inputs for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzInputs,
                         testing::Values(Target{"script", FeedScript},
                                         Target{"mission_map", FeedMissionMap},
                                         Target{"game_config", FeedGameConfig}),
                         [](const testing::TestParamInfo<Target>& target) {
                           return std::string(target.param.name);
                         });

}  // namespace
}  // namespace fo::fuzz
