// The frame's order of work and the component lifecycle.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>

#include "platform/core/CoreTestSupport.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::LoadTestScene;
using testing::Recorder;

// Checks the order in which Engine::RunFrame goes through its phases and calls component hooks,
// and that the lists behind those calls follow the tree as it changes. The lifecycle tests build a
// small scene, run frames and compare a journal the components append to. The FrameLists tests
// give components numbers: each hook notes its number in a CallLog, and WalkTree works out from
// the tree itself what the log should hold. Components keep plain pointers to their journal or
// log, so it is declared before the engine and outlives it.
class RoutineNoter : public Component {
 public:
  FO_COMPONENT(RoutineNoter)
  explicit RoutineNoter(Journal& journal) : journal_(&journal) {}
  void OnStart() override { Start(Loop()); }
  // Waits before its first note, so a routine started in one frame is first heard in the next.
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      journal_->push_back("routine");
    }
  }

 private:
  Journal* journal_;
};

// Writes the engine's own phases into the journal the components use, so one list shows how the
// two interleave.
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
  // The order is also spelled out by hand, so a change to kFrameOrder itself fails here even
  // though the comparison above would still hold.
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
  // The two frames differ in two places: "a:start" appears only in the first, and "routine" only
  // in the second, between update and late update.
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
    // The object is hidden after its component was added, yet the journal stays empty: create and
    // enable are not called from AddComponent while the scene is being built.
    hidden->SetActive(false);
  });
  engine.RunFrame();
  EXPECT_TRUE(journal.empty()) << "a hidden object is neither created nor started";

  hidden->SetActive(true);
  // Showing the object calls create and enable inside SetActive, without waiting for a frame;
  // start waits for the next frame.
  EXPECT_THAT(journal, ElementsAre("h:create", "h:enable"));
  engine.RunFrame();
  // A round trip between frames repeats disable and enable, but neither create nor start.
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
  // Drops the create and enable entries of the load, so only the calls under test remain.
  journal.clear();
  parent->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("p:disable", "c:disable"));
  EXPECT_FALSE(parent->child(0)->activeInHierarchy());
  // Hiding a parent leaves the child's own switch on, which is what lets the child return with it.
  EXPECT_TRUE(parent->child(0)->activeSelf());

  journal.clear();
  child_recorder->setEnabled(false);  // on a hidden object: no hook
  parent->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("p:enable"));
  // The object is shown by now, so the hook is called at once.
  child_recorder->setEnabled(true);
  EXPECT_THAT(journal, ElementsAre("p:enable", "c:enable"));
}

// What a component reads of itself as "active and enabled" follows its object, the object's
// parents, its own switch and its removal, also for a component added to a hidden object.
struct LiveProbe : Component {
  FO_COMPONENT(LiveProbe)
  void OnRemove() override {
    // Writes to an int outside the component, so the answer can be read after the removal.
    if (liveAtRemoval != nullptr) *liveAtRemoval = isActiveAndEnabled() ? 1 : 0;
  }
  // Null for probes nobody watches; their removal then records nothing.
  int* liveAtRemoval = nullptr;
};

TEST(Frame, ActiveAndEnabledFollowsTheObjectItsParentsItsSwitchAndRemoval) {
  Engine engine;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  LiveProbe* first = nullptr;
  LoadTestScene(engine, [&](Scene& scene) {
    parent = &scene.CreateObject("parent");
    child = &parent->AddChild("child");
    first = &child->AddComponent<LiveProbe>();
  });
  LiveProbe* second = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool first_live;
    bool second_live;
  };
  // The steps build on one another, so their order matters. The second probe, added while the
  // parent is hidden, goes live only with "parent shown", and disabling the first must leave it
  // untouched.
  const Step steps[] = {
      {"loaded", [] {}, true, false},
      {"parent hidden", [&] { parent->SetActive(false); }, false, false},
      {"added while hidden", [&] { second = &child->AddComponent<LiveProbe>(); }, false, false},
      {"parent shown", [&] { parent->SetActive(true); }, true, true},
      {"child hidden", [&] { child->SetActive(false); }, false, false},
      {"child shown", [&] { child->SetActive(true); }, true, true},
      {"first disabled", [&] { first->setEnabled(false); }, false, true},
      {"first enabled", [&] { first->setEnabled(true); }, true, true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(first->isActiveAndEnabled(), step.first_live) << step.what;
    // There is no second probe during the first two steps, so their second_live is not compared.
    if (second != nullptr) {
      EXPECT_EQ(second->isActiveAndEnabled(), step.second_live) << step.what;
    }
  }
  LiveProbe& third = child->AddComponent<LiveProbe>();
  EXPECT_TRUE(third.isActiveAndEnabled()) << "added to a shown object";

  // Removed while shown: its removal hooks see it no longer taking part.
  GameObject& leaving = parent->AddChild("leaving");
  LiveProbe& gone = leaving.AddComponent<LiveProbe>();
  EXPECT_TRUE(gone.isActiveAndEnabled());
  // Neither 0 nor 1, so a removal hook that never ran fails the check as well.
  int live_at_removal = -1;
  gone.liveAtRemoval = &live_at_removal;
  engine.scene()->Remove(leaving);
  // The frame includes the removals phase, so OnRemove must have run by its end.
  engine.RunFrame();
  EXPECT_EQ(live_at_removal, 0);
}

struct Quiet : Component {
  FO_COMPONENT(Quiet)
};
struct Busy : Component {
  FO_COMPONENT(Busy)
  void OnUpdate() override {}
};

TEST(Frame, OnlyComponentsThatOverrideAHookAreCalledForIt) {
  // Which hooks a type has is settled at compile time. An override counts even with an empty body,
  // as in Busy.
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
  // The three frames last 0.25 each and are scaled by 1, 0 and 0.5, giving 0.25 + 0 + 0.125 =
  // 0.375 of game time against 0.75 unscaled. These fractions are exact in binary, so rounding
  // plays no part.
  EXPECT_DOUBLE_EQ(engine.clock().time, 0.25 + 0.0 + 0.125);
  EXPECT_DOUBLE_EQ(engine.clock().unscaledTime, 0.75);
  EXPECT_FLOAT_EQ(engine.clock().deltaTime, 0.125f);
  EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime, 0.25f);
  EXPECT_EQ(engine.clock().frame, 3u);
  // Only bounds are checked, so the way of smoothing may change without breaking the test.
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
    // Child 1 is "hidden", since "bottom" was added first. The broadcast must pass it by.
    middle->child(1)->SetActive(false);
  });
  journal.clear();
  middle->BroadcastMessage("Damage", 150.0f);
  // An int is sent here, which the receiver reads through AsFloat as 2.
  middle->SendMessageUpwards("Damage", 2);
  middle->BroadcastMessage("NobodyAnswers");
  EXPECT_THAT(journal, ElementsAre("bottom:Damage 150", "top:Damage 2"));
}

// Notes its number in the frame's lists of calls, one list per hook.
struct CallLog {
  std::vector<int> updates;
  std::vector<int> lateUpdates;
  std::vector<int> postRenders;
};

// Notes its number in the call log of each hook it has.
class NumberedBase : public Component {
 public:
  // The numbers follow the order of creation, not the place in the tree, so a list sorted by
  // number would not pass for one in hierarchy order.
  NumberedBase(CallLog& log, int number) : log_(&log), number_(number) {}
  int number() const { return number_; }
  void SetDozing(bool doze) { doze ? Doze() : Wake(); }
  bool isDozing() const { return dozing(); }

 protected:
  // The pointer to member picks the list, so each hook only names the one it belongs to.
  void Note(std::vector<int> CallLog::*calls) { (log_->*calls).push_back(number_); }

 private:
  CallLog* log_;
  int number_;
};

// Has both update and late update. WalkTree relies on that, since it keeps one list for the two; a
// type with only one of them would need a list of its own there.
class Numbered : public NumberedBase {
 public:
  FO_COMPONENT(Numbered)
  using NumberedBase::NumberedBase;
  void OnUpdate() override { Note(&CallLog::updates); }
  void OnLateUpdate() override { Note(&CallLog::lateUpdates); }
  void OnPostRender() override { Note(&CallLog::postRenders); }
};

// Only after rendering: it sits in one list of the three.
class RenderNumbered : public NumberedBase {
 public:
  FO_COMPONENT(RenderNumbered)
  using NumberedBase::NumberedBase;
  void OnPostRender() override { Note(&CallLog::postRenders); }
};

// Changes the tree at the routine phase, between two walks of the frame lists.
class TreeChanger : public Component {
 public:
  FO_COMPONENT(TreeChanger)
  explicit TreeChanger(std::function<void()> change) : change_(std::move(change)) {}
  void OnStart() override { Start(Loop()); }
  Routine Loop() {
    for (;;) {
      // Waits first, so changes begin in the frame after the start. They then fall after the
      // update walk and before the late update walk of the same frame.
      co_await NextFrame();
      change_();
    }
  }

 private:
  std::function<void()> change_;
};

// What each hook's walk must call: every started, enabled, waking component of a shown object, in
// hierarchy order.
struct ExpectedCalls {
  std::vector<int> updates;  // and late updates: whoever has one has both here
  std::vector<int> postRenders;
};

ExpectedCalls WalkTree(const Scene& scene) {
  ExpectedCalls expected;
  scene.ForEachObject([&](GameObject& object) {
    // Leaves only this call of the lambda; the walk goes on to the next object.
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      // The start phase comes before update, so a component added between frames to a shown object
      // is already expected there. One added by a routine has missed this frame's start phase and
      // must be skipped by late update and render.
      if (!component->started() || !component->enabled()) continue;
      // Filters out the TreeChanger, which is called by the engine but logs nothing.
      const auto* numbered = dynamic_cast<const NumberedBase*>(component.get());
      if (numbered == nullptr || numbered->isDozing()) continue;
      if (component->callbacks().update) expected.updates.push_back(numbered->number());
      if (component->callbacks().postRender) expected.postRenders.push_back(numbered->number());
    }
  });
  return expected;
}

// Random showing, hiding, enabling, dozing and waking, new children, new roots, new components,
// moves and removals, between frames and between the walks of one frame; each walk must call
// exactly what the tree holds at its start, in hierarchy order.
TEST(FrameLists, FollowEveryChangeOfTheTreeInHierarchyOrder) {
  CallLog log;
  Engine engine;
  // The fixed seed repeats the same run on the same standard library, so a failing frame number
  // can be looked into again.
  std::mt19937 random(7);
  int next_number = 0;
  GameObject* changer_object = nullptr;
  auto objects = [&](Scene& scene) {
    std::vector<GameObject*> found;
    scene.ForEachObject([&](GameObject& object) {
      // The changer is left out because hiding or removing it would end the changes made in the
      // middle of a frame.
      if (&object != changer_object && !object.pendingRemoval()) found.push_back(&object);
    });
    return found;
  };
  // Gives 0 to count - 1. The count must be at least 1, since 0 - 1 would wrap to the largest
  // value.
  auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  auto add_component = [&](GameObject& object) {
    // About one in four sits only in the post-render list, so the lists differ in length and
    // places.
    if (pick(4) == 0) {
      object.AddComponent<RenderNumbered>(log, next_number++);
    } else {
      object.AddComponent<Numbered>(log, next_number++);
    }
  };
  // Half the changes go to an object changed shortly before: shown and hidden again, or given a
  // component and hidden, before the lists next change.
  std::array<Ref<GameObject>, 3> recent;
  auto change = [&] {
    Scene& scene = *engine.scene();
    std::vector<GameObject*> all = objects(scene);
    // A slot can be empty, as all three are at first, or name an object marked for removal; either
    // way a random object is taken instead.
    GameObject* chosen = recent[pick(recent.size())].get();
    if (chosen == nullptr || chosen->pendingRemoval() || pick(2) == 0)
      chosen = all[pick(all.size())];
    GameObject& target = *chosen;
    recent[pick(recent.size())] = target;
    // Up to 120 objects the pick is 0 to 7 and only 7 removes, a chance of 1 in 8. Above that it
    // is 0 to 8, and both 7 and 8 reach the default case, 2 in 9, which slows the growth.
    switch (pick(all.size() > 120 ? 9 : 8)) {
      case 0:
      case 1:
        target.SetActive(!target.activeSelf());
        break;
      case 2:
        add_component(target.AddChild("child"));
        break;
      case 3:
        add_component(target);
        break;
      case 4:
        add_component(scene.CreateObject("root"));
        break;
      case 5: {
        // Index 0 exists because each object made in this test, other than the changer, gets its
        // component right after it is created.
        Component& component = *target.components()[0];
        if (auto* numbered = dynamic_cast<NumberedBase*>(&component); numbered && pick(2) == 0) {
          numbered->SetDozing(!numbered->isDozing());
        } else {
          component.setEnabled(!component.enabled());
        }
        break;
      }
      case 6: {
        GameObject& parent = *all[pick(all.size())];
        // One time in three the object becomes a root. Otherwise the random parent may be the
        // object itself or lie below it.
        target.SetParent(pick(3) == 0 ? nullptr : &parent);  // refused below itself
        break;
      }
      default:
        scene.Remove(target);
        break;
    }
  };
  LoadTestScene(engine, [&](Scene& scene) {
    // Starts with 6 roots of 3 children, 24 objects, where every second root has its middle child
    // hidden.
    for (int i = 0; i < 6; ++i) {
      GameObject& root = scene.CreateObject("root");
      add_component(root);
      for (int j = 0; j < 3; ++j)
        add_component(root.AddChild("child"));
      if (i % 2 == 1) root.child(1)->SetActive(false);
    }
    changer_object = &scene.CreateObject("changer");
    changer_object->AddComponent<TreeChanger>([&] {
      for (int i = 0; i < 3; ++i)
        change();
    });
  });
  ExpectedCalls at_update;
  ExpectedCalls at_late_update;
  ExpectedCalls at_render;
  // The expectation is taken as each phase begins. Late update and render need walks of their own
  // because the routines change the tree after update.
  engine.setPhaseObserver([&](FramePhase phase) {
    if (phase == FramePhase::kUpdate) at_update = WalkTree(*engine.scene());
    if (phase == FramePhase::kLateUpdate) at_late_update = WalkTree(*engine.scene());
    if (phase == FramePhase::kRender) at_render = WalkTree(*engine.scene());
  });
  for (int frame = 0; frame < 300; ++frame) {
    log = {};
    engine.RunFrame();
    ASSERT_EQ(log.updates, at_update.updates) << "frame " << frame;
    // Reads the updates list of the late update walk, which stands for both hooks.
    ASSERT_EQ(log.lateUpdates, at_late_update.updates) << "frame " << frame;
    ASSERT_EQ(log.postRenders, at_render.postRenders) << "frame " << frame;
    for (int i = 0; i < 3; ++i)
      change();
  }
  // Guards against a run in which removals empty the tree and the comparisons above agree on next
  // to nothing.
  EXPECT_GT(objects(*engine.scene()).size(), 40u) << "the tree grew as it changed";
}

TEST(FrameLists, ManyChildrenAddedAtOnePlaceKeepTheirOrder) {
  CallLog log;
  Engine engine;
  GameObject* first = nullptr;
  LoadTestScene(engine, [&](Scene& scene) {
    first = &scene.CreateObject("first");
    // Created after "first", so it must stay behind everything added below that object.
    scene.CreateObject("last").AddComponent<Numbered>(log, 100000);
  });
  engine.RunFrame();
  // Far more than there is room between two neighbours: the tree is numbered afresh meanwhile.
  std::vector<int> expected;
  GameObject* parent = first;
  // Numbers 0 to 99 go below "first", 100 to 199 below number 0, and 200 to 299 below number 100.
  // In hierarchy order that reads 0, 100, 200 to 299, 101 to 199, 1 to 99, then 100000, so later
  // additions keep landing in front of earlier ones.
  for (int i = 0; i < 300; ++i) {
    parent->AddChild("child").AddComponent<Numbered>(log, i);
    expected.push_back(i);
    if (i % 100 == 99) parent = parent->child(0);  // and deeper, before the earlier ones' rest
  }
  log = {};
  // The new components start and update within this one frame, since the start phase comes first.
  engine.RunFrame();
  std::vector<int> in_tree_order;
  engine.scene()->ForEachObject([&](GameObject& object) {
    if (auto* numbered = object.GetComponent<Numbered>())
      in_tree_order.push_back(numbered->number());
  });
  EXPECT_EQ(log.updates, in_tree_order);
  EXPECT_EQ(log.updates.back(), 100000);
  // The 300 added children and "last", each called once.
  EXPECT_EQ(log.updates.size(), 301u);
}

// The empty hooks still put it in the update and late update lists, and noting calls would itself
// allocate.
struct Idle : Component {
  FO_COMPONENT(Idle)
  void OnUpdate() override {}
  void OnLateUpdate() override {}
};

TEST(FrameLists, ShowingAndHidingInSteadyStateAllocatesNothing) {
  Engine engine;
  std::vector<GameObject*> marks;
  LoadTestScene(engine, [&](Scene& scene) {
    GameObject& pool = scene.CreateObject("pool");
    for (int i = 0; i < 50; ++i) {
      GameObject& mark = pool.AddChild("mark");
      mark.AddComponent<Idle>();
      // A component one level down makes each switch of a mark move two entries in the lists.
      mark.AddChild("inner").AddComponent<Idle>();
      marks.push_back(&mark);
    }
  });
  auto cycle = [&] {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      // Marks at even places are shown already, so this changes nothing for them; those at odd
      // places are hidden for one frame.
      marks[i]->SetActive(i % 2 == 0);
      engine.RunFrame();
      marks[i]->SetActive(true);
      engine.RunFrame();
    }
    for (GameObject* mark : marks)
      mark->SetActive(false);  // all at once, as a group going to sleep
    engine.RunFrame();
    // Ends with every mark shown, as at the start, so the second cycle repeats the first exactly.
    for (GameObject* mark : marks)
      mark->SetActive(true);
    engine.RunFrame();
  };
  cycle();  // starts every component once
  // Allocations are counted from here, so what the first cycle needed is left out.
  testing::AllocationScope scope;
  cycle();
  EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
}  // namespace fo
