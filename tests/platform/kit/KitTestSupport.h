// A headless runtime with one scene built by a lambda, for the kit's tests: the services (input,
// audio, the application) are the real headless ones.
#pragma once

#include <functional>
#include <string>

#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"

namespace fo::testing {

inline RuntimeOptions InMemoryRun() {
  RuntimeOptions options;
  options.prefsPath = ":memory:";
  return options;
}

struct KitRun {
  HeadlessRuntime runtime{InMemoryRun()};

  Engine& engine() { return runtime.engine(); }
  // Each call adds a scene of its own and loads it at once.
  Scene& Load(std::function<void(Scene&)> build) {
    const std::string name = "kit" + std::to_string(engine().sceneCount());
    const bool replacing = engine().scene() != nullptr;
    engine().AddScene(name, std::move(build));
    engine().LoadScene(engine().FindScene(name));
    if (replacing) engine().RunFrame(0.0);  // a running scene is replaced at the end of a frame
    return *engine().scene();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine().RunFrame();
  }
};

}  // namespace fo::testing
