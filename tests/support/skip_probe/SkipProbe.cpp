// A case that always skips: what CTest makes of it is checked by SkippedCases.cmake (one folder
// up). It also shows in every run's summary among the tests that did not run, as it should.
#include <gtest/gtest.h>

namespace {

TEST(SkipProbe, IsReportedAsSkipped) {
  GTEST_SKIP() << "skipped on purpose: CTest must report this case as skipped, not passed";
}

}  // namespace
