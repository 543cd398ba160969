#include "app/HeadlessPlay.h"

#include <cmath>
#include <cstdio>

#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"

namespace fo {
namespace {
constexpr double kDefaultSeconds = 8.0;
}

int PlayHeadless(HeadlessRuntime& runtime, int first_scene, double seconds) {
  Engine& engine = runtime.engine();
  engine.LoadScene(first_scene);
  std::printf("Field Ops, headless: nothing to play yet but the %s scene.\n",
              engine.scene()->name().c_str());
  long last_second = -1;
  runtime.RunFor(seconds < 0.0 ? kDefaultSeconds : seconds, [&] {
    const long second = static_cast<long>(std::floor(engine.clock().unscaledTime + 1e-9));
    if (second == last_second) return;
    last_second = second;
    std::printf("%3lds  scene %s\n", second, engine.scene()->name().c_str());
  });
  std::fflush(stdout);
  return 0;
}

}  // namespace fo
