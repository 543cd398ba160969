// The platform log keeps the latest lines, oldest first, once its ring has wrapped, each of
// them one line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace fo
