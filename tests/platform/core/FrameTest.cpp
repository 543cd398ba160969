// The frame's order of work and the component lifecycle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::LoadTestScene;
using testing::Recorder;

class RoutineNoter : public Component {
 public:
  FO_COMPONENT(RoutineNoter)
  explicit RoutineNoter(Journal& journal) : journal_(&journal) {}
  void OnStart() override { Start(Loop()); }
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      journal_->push_back("routine");
    }
  }

 private:
  Journal* journal_;
};

class PhaseSystem : public EngineSystem {
 public:
  explicit PhaseSystem(Journal& journal) : journal_(&journal) {}
  void BeginFrame(Engine&) override { journal_->push_back("input"); }
  void StepPhysics(Engine&, float) override { journal_->push_back("physics"); }
  void Render(Engine&) override { journal_->push_back("render"); }

 private:
  Journal* journal_;
};

TEST(Frame, PhasesRunInTheWrittenOrder) {
  Engine engine;
  std::vector<FramePhase> seen;
  engine.setPhaseObserver([&](FramePhase phase) { seen.push_back(phase); });
  engine.RunFrame();
  EXPECT_EQ(seen, std::vector<FramePhase>(kFrameOrder.begin(), kFrameOrder.end()));
  EXPECT_THAT(seen,
              ElementsAre(FramePhase::kInput, FramePhase::kStart, FramePhase::kUpdate,
                          FramePhase::kRoutines, FramePhase::kLateUpdate, FramePhase::kPhysics,
                          FramePhase::kRender, FramePhase::kRemovals, FramePhase::kSceneLoad));
}

TEST(Frame, ComponentsAndSystemsAreCalledInPhaseOrder) {
  Journal journal;
  PhaseSystem system(journal);  // outlives the engine, which tells it of the last unload
  Engine engine;
  engine.AddSystem(system);
  LoadTestScene(engine, [&](Scene& scene) {
    GameObject& object = scene.CreateObject("a");
    object.AddComponent<Recorder>(journal, "a");
    object.AddComponent<RoutineNoter>(journal);
  });
  engine.RunFrame();
  engine.RunFrame();
  EXPECT_THAT(journal, ElementsAre("a:create", "a:enable",                    // scene load
                                   "input", "a:start", "a:update", "a:late",  // frame 1
                                   "physics", "render",                       //
                                   "input", "a:update", "routine", "a:late",  // frame 2
                                   "physics", "render"));
}

TEST(Frame, StartRunsOnceBeforeTheFirstUpdateAndOnlyWhileShown) {
  Journal journal;
  Engine engine;
  GameObject* hidden = nullptr;
  LoadTestScene(engine, [&](Scene& scene) {
    hidden = &scene.CreateObject("hidden");
    hidden->AddComponent<Recorder>(journal, "h");
    hidden->SetActive(false);
  });
  engine.RunFrame();
  EXPECT_TRUE(journal.empty()) << "a hidden object is neither created nor started";

  hidden->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("h:create", "h:enable"));
  engine.RunFrame();
  hidden->SetActive(false);
  hidden->SetActive(true);
  engine.RunFrame();
  EXPECT_THAT(journal, ElementsAre("h:create", "h:enable", "h:start", "h:update", "h:late",
                                   "h:disable", "h:enable", "h:update", "h:late"));
}

TEST(Frame, EnablingAndDisablingFollowTheHierarchy) {
  Journal journal;
  Engine engine;
  GameObject* parent = nullptr;
  Recorder* child_recorder = nullptr;
  LoadTestScene(engine, [&](Scene& scene) {
    parent = &scene.CreateObject("parent");
    parent->AddComponent<Recorder>(journal, "p");
    GameObject& child = parent->AddChild("child");
    child_recorder = &child.AddComponent<Recorder>(journal, "c");
  });
  journal.clear();
  parent->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("p:disable", "c:disable"));
  EXPECT_FALSE(parent->child(0)->activeInHierarchy());
  EXPECT_TRUE(parent->child(0)->activeSelf());

  journal.clear();
  child_recorder->setEnabled(false);  // on a hidden object: no hook
  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("p:enable"));
  child_recorder->setEnabled(true);
  EXPECT_THAT(journal, ElementsAre("p:enable", "c:enable"));
}

struct Quiet : Component {
  FO_COMPONENT(Quiet)
};
struct Busy : Component {
  FO_COMPONENT(Busy)
  void OnUpdate() override {}
};

TEST(Frame, OnlyComponentsThatOverrideAHookAreCalledForIt) {
  static_assert(!CallbacksOf<Quiet>().update && !CallbacksOf<Quiet>().lateUpdate);
  static_assert(CallbacksOf<Busy>().update && !CallbacksOf<Busy>().postRender);
  static_assert(CallbacksOf<Recorder>().lateUpdate);
}

TEST(Frame, ClockScalesGameTimeButNotUnscaledTime) {
  Engine engine(EngineSettings{.frameDuration = 0.25, .seed = 1});
  engine.RunFrame();
  engine.setTimeScale(0.0f);
  engine.RunFrame();
  engine.setTimeScale(0.5f);
  engine.RunFrame();
  EXPECT_DOUBLE_EQ(engine.clock().time, 0.25 + 0.0 + 0.125);
  EXPECT_DOUBLE_EQ(engine.clock().unscaledTime, 0.75);
  EXPECT_FLOAT_EQ(engine.clock().deltaTime, 0.125f);
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime, 0.25f);
  EXPECT_EQ(engine.clock().frame, 3u);
  EXPECT_GT(engine.clock().smoothDeltaTime, 0.0f);
  EXPECT_LT(engine.clock().smoothDeltaTime, 0.25f);
}

TEST(Frame, MessagesReachChildrenOrParentsWithoutRequiringAReceiver) {
  Journal journal;
  Engine engine;
  GameObject* middle = nullptr;
  LoadTestScene(engine, [&](Scene& scene) {
    GameObject& top = scene.CreateObject("top");
    top.AddComponent<Recorder>(journal, "top");
    middle = &top.AddChild("middle");
    GameObject& bottom = middle->AddChild("bottom");
    bottom.AddComponent<Recorder>(journal, "bottom");
    middle->AddChild("hidden").AddComponent<Recorder>(journal, "hidden");
    middle->child(1)->SetActive(false);
  });
  journal.clear();
  middle->BroadcastMessage("Damage", 150.0f);
  middle->SendMessageUpwards("Damage", 2);
  middle->BroadcastMessage("NobodyAnswers");
  EXPECT_THAT(journal, ElementsAre("bottom:Damage 150", "top:Damage 2"));
}

}  // namespace
}  // namespace fo
