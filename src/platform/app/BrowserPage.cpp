#include "platform/app/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <string>
#include <utility>

#include "platform/app/DesktopAddressOpener.h"

namespace fo {
namespace {

// clang-format off
EM_JS(int, PageIsTouchFirst, (), {
  return (typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches) ? 1 : 0;
});

EM_JS(int, PageOpenAddress, (const char* address), {
  const opened = window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
  return opened === null ? 0 : 1;
});

EM_JS(void, PageStoreChanged, (), {
  if (Module['fieldopsStoreChanged']) Module['fieldopsStoreChanged']();
});
// clang-format on

class BrowserAddressOpener final : public AddressOpener {
 public:
  // A browser that blocks the tab (no gesture lately) opens nothing; the game is not told.
  bool Open(const std::string& address) override {
    return IsOpenableAddress(address) && PageOpenAddress(address.c_str()) == 1;
  }
};

struct FrameLoop {
  std::function<bool(double)> frame;
  double last = 0.0;
};

void RunOneFrame(void* argument) {
  auto* loop = static_cast<FrameLoop*>(argument);
  const double now = emscripten_get_now();
  const double elapsed = (now - loop->last) / 1000.0;
  loop->last = now;
  if (!loop->frame(elapsed)) emscripten_cancel_main_loop();
}

}  // namespace

void RunFramesInBrowser(std::function<bool(double)> frame) {
  // Lives as long as the page: the browser calls it until the loop is cancelled.
  static FrameLoop loop;
  loop.frame = std::move(frame);
  loop.last = emscripten_get_now();
  // 0 frames a second: at the browser's animation frames. The endless loop is simulated: the
  // call leaves main() without unwinding it, so what its frames hold stays alive.
  emscripten_set_main_loop_arg(RunOneFrame, &loop, 0, 1);
}

double BrowserNow() {
  return emscripten_get_now();
}

bool BrowserIsTouchFirst() {
  return PageIsTouchFirst() == 1;
}

std::unique_ptr<AddressOpener> MakeBrowserAddressOpener() {
  return std::make_unique<BrowserAddressOpener>();
}

void BrowserStoreChanged() {
  PageStoreChanged();
}

}  // namespace fo
