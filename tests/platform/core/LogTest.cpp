// The platform log keeps the latest lines, oldest first, once its ring has wrapped, each of
// them one line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace fo {
namespace {

TEST(Log, KeepsTheLatestLinesInOrderOnceTheRingWraps) {
  Log log(3);
  for (const char* line : {"one", "two", "three", "four", "five"})
    log.Write(line);
  EXPECT_THAT(log.Lines(), ::testing::ElementsAre("three", "four", "five"));
  EXPECT_TRUE(log.Contains("our"));
  EXPECT_FALSE(log.Contains("two")) << "pushed out of the ring";
}

TEST(Log, EveryLineIsOneLineWhateverItWasGiven) {
  Log log;
  log.Write("preferences: damaged: *** in database main ***\nPage 3: btree\r\nPage 4");
  EXPECT_THAT(log.Lines(), ::testing::ElementsAre(
                               "preferences: damaged: *** in database main *** Page 3: btree  "
                               "Page 4"));
}

// The sink (the run's file) gets every line, one line each, even those the ring has let go.
TEST(Log, TheSinkGetsEveryLineAsOneLine) {
  Log log(2);
  std::vector<std::string> sunk;
  log.setSink([&sunk](std::string_view line) { sunk.emplace_back(line); });
  for (const char* line : {"one", "two\nlines", "three"})
    log.Write(line);
  EXPECT_THAT(sunk, ::testing::ElementsAre("one", "two lines", "three"));
  log.setSink({});
  log.Write("four");
  EXPECT_EQ(sunk.size(), 3u);
}

}  // namespace
}  // namespace fo
