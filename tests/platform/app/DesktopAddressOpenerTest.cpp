// The desktop opener hands an address to its program as one argument, without a shell, and
// refuses anything that is not a web address.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/app/DesktopAddressOpener.h"

namespace fo {
namespace {

struct DesktopAddressOpenerTest : ::testing::Test {
  std::filesystem::path record = std::filesystem::temp_directory_path() /
                                 ("fieldops-opener-" + std::to_string(::getpid()) + ".txt");
  DesktopAddressOpener opener{FIELDOPS_ARGUMENT_RECORDER};

  DesktopAddressOpenerTest() {
    std::filesystem::remove(record);
    ::setenv("FIELDOPS_RECORD_FILE", record.c_str(), 1);
  }
  ~DesktopAddressOpenerTest() override {
    std::filesystem::remove(record);
    ::unsetenv("FIELDOPS_RECORD_FILE");
  }

  // What the stand-in was given, once it has finished (bounded: it exits at once).
  std::string Recorded() {
    for (int i = 0; i < 500 && opener.runningCount() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(DesktopAddressOpenerTest, HandsTheAddressOverAsOneArgumentUntouchedByAnyShell) {
  const std::string address = "https://example.com/a?q=$(touch%20x);`id`&b=1|c>d*";
  ASSERT_TRUE(opener.Open(address));
  EXPECT_EQ(Recorded(), address + "\n");
  EXPECT_EQ(opener.runningCount(), 0u) << "finished children are reaped";
}

TEST_F(DesktopAddressOpenerTest, RefusesWhatIsNotAWebAddressAndStartsNothing) {
  for (const char* address :
       {"", "-h", "--help https://example.com", "file:///etc/passwd", "javascript:alert(1)",
        "https://example.com/a b", "https://example.com/\n--x", "https://example.com/\"x\""}) {
    EXPECT_FALSE(opener.Open(address)) << address;
  }
  EXPECT_EQ(opener.runningCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(DesktopAddressOpenerTest, AProgramThatCannotBeStartedIsReportedAsNotOpened) {
  DesktopAddressOpener missing("fieldops-no-such-program");
  EXPECT_FALSE(missing.Open("https://example.com/"));
}

}  // namespace
}  // namespace fo
