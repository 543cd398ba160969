// The cost of the frame itself: many objects with per-frame updates, timed routines waking at
// the behaviour pace of enemies, and labels rewritten each frame; and such a frame that shows and
// hides objects.
#include <benchmark/benchmark.h>

#include <vector>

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

// Thinks while shown: hiding stops the routine, showing starts it again.
class Watcher : public Component {
 public:
  FO_COMPONENT(Watcher)
  void OnEnable() override { Start(Think(), "Think"); }
  void OnUpdate() override { ++frames; }
  Routine Think() {
    for (;;) {
      co_await Wait(0.3f);
      ++thoughts;
    }
  }
  int frames = 0;
  int thoughts = 0;
};

// A frame in which one object is hidden and another shown again, as a pooled mark or flash is
// for every round of a fight, among many objects with updates and routines.
void BM_FrameShowingAndHiding(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  std::vector<GameObject*> toggled;
  engine.AddScene("bench", [count, &toggled](Scene& scene) {
    GameObject& root = scene.CreateObject("root");
    for (int i = 0; i < count; ++i) {
      GameObject& object = root.AddChild("object");
      object.AddComponent<Watcher>();
      object.AddChild("inert").AddChild("deeper");
      toggled.push_back(&object);
    }
  });
  engine.LoadScene(0);
  for (int i = 0; i < 120; ++i)
    engine.RunFrame();
  std::size_t next = 0;
  for (auto _ : state) {
    toggled[next]->SetActive(false);
    toggled[(next + toggled.size() - 1) % toggled.size()]->SetActive(true);
    next = (next + 1) % toggled.size();
    engine.RunFrame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameShowingAndHiding)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace fo
