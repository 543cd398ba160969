// The set-up the front end's component tests share: a headless run on a preference store of its
// own in memory, so that no test sees another's settings, and a view of it as the game reads it.
#pragma once

#include <gtest/gtest.h>

#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "progress/Progress.h"

namespace fo::testing {

struct FrontEndFixture : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  Progress progress{runtime.prefs()};

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.engine().RunFrame();
  }
};

}  // namespace fo::testing
