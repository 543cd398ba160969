// The cost of the frame itself: many objects with per-frame updates, timed routines waking at
// the behaviour pace of enemies, and labels rewritten each frame.
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

class Ticker : public Component {
 public:
  FO_COMPONENT(Ticker)
  void OnStart() override { Start(Think()); }
  void OnUpdate() override {
    ++frames;
    if (label != nullptr) label->setTextJoined(frames % 1000, "/", 90);
  }
  Routine Think() {
    for (;;) {
      co_await Wait(0.3f);
      ++thoughts;
    }
  }
  Text* label = nullptr;
  int frames = 0;
  int thoughts = 0;
};

void BM_Frame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  engine.AddScene("bench", [count](Scene& scene) {
    GameObject& root = scene.CreateObject("root");
    for (int i = 0; i < count; ++i) {
      GameObject& object = root.AddChild("object");
      Ticker& ticker = object.AddComponent<Ticker>();
      ticker.label = &object.AddComponent<Text>();
      object.AddChild("inert").AddChild("deeper");
    }
  });
  engine.LoadScene(0);
  for (int i = 0; i < 120; ++i)
    engine.RunFrame();  // past start-up, into steady state
  for (auto _ : state)
    engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Frame)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace fo
