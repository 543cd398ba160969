// Timed routines: waits in game time, waiting for another routine, stopping, and hiding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/ui/AllocationCounter.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::LoadTestScene;

// Notes each step of its routines with the frame number it ran in.
class Stepper : public Component {
 public:
  FO_COMPONENT(Stepper)
  explicit Stepper(Journal& journal) : journal_(&journal) {}

  // Frame 0 means before the first frame has run, as when a test starts a routine straight after
  // the load.
  void Note(const std::string& what) {
    journal_->push_back(what + "@" + std::to_string(engine().clock().frame));
  }

  // Each wait begins when the one before has ended, so the delays add up.
  Routine Waits(float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await Wait(seconds);
      Note("waited");
    }
  }
  Routine Child() {
    Note("child begins");
    co_await Wait(0.5f);
    Note("child ends");
  }
  // Start runs the child at once up to its first wait, and only then does the parent suspend on
  // it. The name lets a test stop the child alone.
  Routine Parent() {
    Note("parent begins");
    co_await Start(Child(), "Child");
    Note("parent resumes");
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      Note("tick");
    }
  }
  // Stopping does not cut the running step short: the code goes on to its next co_await and is
  // never resumed from there.
  Routine StopsItself() {
    Note("before stop");
    StopAllRoutines();
    Note("runs on to its wait");
    co_await NextFrame();
    Note("never");
  }

 private:
  Journal* journal_;
};

// Frames last 0.25 s, so a wait of 0.5 s takes two of them. The scene is loaded in the
// constructor, and each test begins at frame 0 with nothing running.
struct RoutineFixture : ::testing::Test {
  RoutineFixture() : engine(EngineSettings{.frameDuration = 0.25, .seed = 1}) {
    LoadTestScene(engine, [this](Scene& scene) {
      object = &scene.CreateObject("stepper");
      stepper = &object->AddComponent<Stepper>(journal);
    });
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame();
  }

  // Declared before the engine, so it is destroyed after it; the component in the scene keeps a
  // pointer to it.
  Journal journal;
  Engine engine;
  GameObject* object = nullptr;
  Stepper* stepper = nullptr;
};

// Started at time 0, the first wait is over at 0.5 s, in frame 2. The second counts from there and
// is over at 1.0 s, in frame 4.
TEST_F(RoutineFixture, WaitsLandOnTheFrameTheirGameTimeNames) {
  stepper->Start(stepper->Waits(0.5f, 2));
  Frames(4);
  EXPECT_THAT(journal, ElementsAre("waited@2", "waited@4"));
}

TEST_F(RoutineFixture, WaitsStandStillWhileTimeIsFrozen) {
  stepper->Start(stepper->Waits(0.5f, 1));
  Frames(1);
  engine.setTimeScale(0.0f);
  Frames(10);
  EXPECT_TRUE(journal.empty());
  engine.setTimeScale(1.0f);
  Frames(1);
  // One frame before the freeze and one after it make up the 0.5 s. The ten between count as
  // frames but add no time: 1 + 10 + 1 = 12.
  EXPECT_THAT(journal, ElementsAre("waited@12"));
}

TEST_F(RoutineFixture, ZeroWaitAndNextFrameResumeOnTheFollowingFrameEvenWhenFrozen) {
  engine.setTimeScale(0.0f);
  stepper->Start(stepper->Waits(0.0f, 2));
  stepper->Start(stepper->Forever());
  Frames(2);
  // A wait of zero still gives up the rest of its frame. Within a frame the routines resume in the
  // order they were started.
  EXPECT_THAT(journal, ElementsAre("waited@1", "tick@1", "waited@2", "tick@2"));
}

TEST_F(RoutineFixture, AParentResumesWhenTheRoutineItWaitsForEnds) {
  Frames(1);
  stepper->Start(stepper->Parent());
  Frames(3);
  // The child's 0.5 s run from frame 1 to frame 3, and the parent goes on in the same frame in
  // which the child ends.
  EXPECT_THAT(journal,
              ElementsAre("parent begins@1", "child begins@1", "child ends@3", "parent resumes@3"));
}

TEST_F(RoutineFixture, StopByNameLeavesTheOthersRunning) {
  stepper->Start(stepper->Forever(), "Forever");
  stepper->Start(stepper->Waits(0.25f, 3), "Waits");
  Frames(1);
  stepper->StopRoutine("Forever");
  EXPECT_FALSE(stepper->IsRoutineRunning("Forever"));
  EXPECT_TRUE(stepper->IsRoutineRunning("Waits"));
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("tick@1", "waited@1", "waited@2", "waited@3"));
  // One routine was stopped and the other ran out after its third wait; neither may stay behind in
  // the count.
  EXPECT_EQ(engine.scene()->routines().liveCount(), 0u);
}

// StopAllRoutines also ends the loop started before it, which never gets to its first tick.
TEST_F(RoutineFixture, StopAllNeverResumesAndARoutineMayStopItself) {
  stepper->Start(stepper->Forever());
  stepper->Start(stepper->StopsItself());
  Frames(3);
  EXPECT_THAT(journal, ElementsAre("before stop@0", "runs on to its wait@0"));
  EXPECT_EQ(engine.scene()->routines().liveCount(), 0u);
}

TEST_F(RoutineFixture, AStoppedChildWakesItsParentOnTheNextFrame) {
  Frames(1);
  stepper->Start(stepper->Parent(), "Parent");
  stepper->StopRoutine("Child");
  // Stopping the child does not run the parent inside the call. It is still waiting here and
  // resumes in frame 2, without "child ends".
  EXPECT_TRUE(stepper->IsRoutineRunning("Parent"));
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("parent begins@1", "child begins@1", "parent resumes@2"));
}

TEST_F(RoutineFixture, HidingOrRemovingTheObjectStopsItsRoutines) {
  stepper->Start(stepper->Forever());
  Frames(1);
  // Showing the object again does not bring its routines back.
  object->SetActive(false);
  object->SetActive(true);
  Frames(2);
  EXPECT_THAT(journal, ElementsAre("tick@1"));

  stepper->Start(stepper->Forever());
  engine.scene()->Remove(*object);
  Frames(2);
  // Started after frame 3, the new loop still ticks in frame 4, because routines run before that
  // frame's removals.
  EXPECT_THAT(journal, ElementsAre("tick@1", "tick@4"));
  EXPECT_EQ(engine.scene()->routines().liveCount(), 0u);
}

TEST_F(RoutineFixture, RepeatCallsAtAFixedIntervalUntilCancelled) {
  int calls = 0;
  // The first number is the delay before the first call, the second the interval after it: calls
  // come at 0.5, 0.75, 1.0 and 1.25 s, so frame 5 has seen four.
  stepper->Repeat("Count", 0.5f, 0.25f, [&] { ++calls; });
  Frames(1);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(3);
  EXPECT_EQ(calls, 4);
  stepper->StopRoutine("Count");
  Frames(3);
  EXPECT_EQ(calls, 4);
}

TEST_F(RoutineFixture, PrimedRoutinesNeverRunAndMakeRoomForLaterOnesWithoutTheHeap) {
  // As five soldiers shown together would, for the fights they will have later.
  for (int i = 0; i < 5; ++i)
    engine.scene()->routines().Prime(stepper->Forever());
  Frames(2);
  EXPECT_TRUE(journal.empty()) << "a primed routine never runs";
  testing::AllocationScope scope;
  for (int i = 0; i < 5; ++i)
    stepper->Start(stepper->Forever());
  // Counted before the next frame runs, because the notes written there build strings.
  EXPECT_EQ(scope.count(), 0u);
  Frames(1);
  EXPECT_EQ(journal.size(), 5u);
}

// At 60 frames a second 1.2 s are exactly 72 frames. After 60000 frames of summed time, rounding
// must not push the end to frame 60073.
TEST_F(RoutineFixture, ThousandsOfSecondsOfFramesStillLandOnTime) {
  Engine sixty;  // 1/60 s frames
  Journal log;
  Stepper* timer = nullptr;
  LoadTestScene(sixty,
                [&](Scene& scene) { timer = &scene.CreateObject("t").AddComponent<Stepper>(log); });
  for (int i = 0; i < 60 * 1000; ++i)
    sixty.RunFrame();
  timer->Start(timer->Waits(1.2f, 1));
  for (int i = 0; i < 72; ++i)
    sixty.RunFrame();
  EXPECT_THAT(log, ElementsAre("waited@60072"));
}

}  // namespace
}  // namespace fo
