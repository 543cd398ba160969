// The animation state machine: transitions on integers and triggers, exit times, normalized time
// and the blending of channels, stepped by the engine's frames on game time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/CoreTestSupport.h"

namespace fo {
namespace {

// Without curves a clip has only a length and a loop flag, which is enough for the tests that look
// at states and time.
MotionClip Clip(std::string name, float length, bool loop,
                std::vector<AnimationCurve> curves = {}) {
  return MotionClip{std::move(name), length, loop, std::move(curves)};
}

// A single key gives the channel the same value at all times, so any change seen in it must come
// from blending.
AnimationCurve Constant(std::string channel, float value) {
  return AnimationCurve{std::move(channel), {{0.0f, value}}};
}

// A soldier's machine: idle, walk, run by "AnimState"; any state to a one-shot attack on
// "Attack", which goes back to idle once played and "AnimState" is 0.
std::shared_ptr<AnimatorController> SoldierController() {
  // States name their clip by index into `clips`, and transitions name their states by index into
  // `states`, with -1 as the source for any state. Reordering either list therefore changes the
  // machine. A parameter holds a name, whether it is a trigger, and its default.
  auto c = std::make_shared<AnimatorController>();
  c->clips = {Clip("Idle", 1.0f, true), Clip("Walk", 1.0f, true), Clip("Run", 0.5f, true),
              Clip("Fire", 0.8f, false)};
  c->states = {{"Idle", 0}, {"Walk", 1}, {"Run", 2}, {"Attack", 3}};
  c->parameters = {{"AnimState", false, 0}, {"Attack", true, 0}};
  const auto state_is = [](int value) {
    return std::vector<TransitionCondition>{{"AnimState", ConditionMode::kEquals, value}};
  };
  // The attack has no blend and may start from any state, itself included. Its way back needs two
  // things together: "AnimState" at 0 and the clip played to its end, since an exit time of 1.0 is
  // one full length.
  c->transitions = {
      {.from = -1,
       .to = 3,
       .conditions = {{"Attack", ConditionMode::kTrigger, 0}},
       .blendDuration = 0},
      {.from = 0, .to = 1, .conditions = state_is(1)},
      {.from = 0, .to = 2, .conditions = state_is(2)},
      {.from = 1, .to = 0, .conditions = state_is(0)},
      {.from = 2, .to = 0, .conditions = state_is(0)},
      {.from = 3, .to = 0, .conditions = state_is(0), .hasExitTime = true, .exitTime = 1.0f},
  };
  return c;
}

// Holds one animator on one object and lets each test hand it a controller. The usual order is
// Use, then parameters, then frames: values set after Use and before the first frame are kept when
// the animator takes up the controller.
struct AnimatorTest : ::testing::Test {
  Engine engine;
  Animator* animator = nullptr;

  AnimatorTest() {
    testing::LoadTestScene(engine, [this](Scene& scene) {
      animator = &scene.CreateObject("Soldier").AddComponent<Animator>();
    });
  }
  void Use(std::shared_ptr<const AnimatorController> controller) {
    animator->controller = std::move(controller);
  }
  // Runs whole frames until the time is covered; zero seconds runs none. The small slack stops
  // rounding in the running sum from adding a frame: 0.4 s in frames of 0.05 s must be 8 frames,
  // even if the sum after 8 comes out slightly below 0.4.
  void Seconds(float seconds, float frame = 0.05f) {
    for (float run = 0.0f; run < seconds - 1e-4f; run += frame)
      engine.RunFrame(frame);
  }
  // Copies the name, so that the result does not depend on the animator's later state.
  std::string State() const { return std::string(animator->GetCurrentStateInfo().name); }
};

TEST_F(AnimatorTest, IntegerConditionsChooseTheTransition) {
  struct Case {
    ConditionMode mode;
    int value;
    int parameter;
    const char* expected;
  };
  // Each row is a mode, the value in the condition, the parameter's value and the state expected
  // after one frame. Greater and less are strict: 1 against 1 stays in A for both.
  const Case cases[] = {
      {ConditionMode::kEquals, 2, 2, "B"},   {ConditionMode::kEquals, 2, 1, "A"},
      {ConditionMode::kNotEqual, 0, 0, "A"}, {ConditionMode::kNotEqual, 0, -3, "B"},
      {ConditionMode::kGreater, 1, 2, "B"},  {ConditionMode::kGreater, 1, 1, "A"},
      {ConditionMode::kLess, 1, 0, "B"},     {ConditionMode::kLess, 1, 1, "A"},
  };
  for (const Case& c : cases) {
    // A new controller for each row starts the machine again in A, whatever the row before it did.
    auto controller = std::make_shared<AnimatorController>();
    controller->clips = {Clip("Loop", 1.0f, true)};
    controller->states = {{"A", 0}, {"B", 0}};
    controller->parameters = {{"Mode", false, 0}};
    controller->transitions = {{.from = 0, .to = 1, .conditions = {{"Mode", c.mode, c.value}}}};
    Use(controller);
    animator->SetInteger("Mode", c.parameter);
    engine.RunFrame();
    EXPECT_EQ(State(), c.expected)
        << static_cast<int>(c.mode) << " " << c.value << " against " << c.parameter;
  }
}

TEST_F(AnimatorTest, EveryConditionMustHoldAndUnknownNamesNeverDo) {
  auto controller = std::make_shared<AnimatorController>();
  // The states have no clips behind them at all; the machine must still step and take transitions.
  controller->states = {{"A"}, {"B"}, {"C"}};
  controller->parameters = {{"X", false, 0}, {"Y", false, 5}};
  // The first transition asks for a missing parameter to equal 0. If an unknown name were read as
  // 0, the machine would go to C on the first frame.
  controller->transitions = {
      {.from = 0, .to = 2, .conditions = {{"Missing", ConditionMode::kEquals, 0}}},
      {.from = 0,
       .to = 1,
       .conditions = {{"X", ConditionMode::kEquals, 1}, {"Y", ConditionMode::kGreater, 4}}},
  };
  Use(controller);
  // The default can be read as soon as the controller is assigned, without a frame to bind it.
  EXPECT_EQ(animator->GetInteger("Y"), 5) << "the default, before any step";
  engine.RunFrame();
  EXPECT_EQ(State(), "A");
  // Setting an unknown name must not create the parameter, or the way to C would open here.
  animator->SetInteger("Missing", 0);
  animator->SetInteger("X", 1);
  // Now X holds but Y does not, as 4 is not greater than 4. Before, it was the other way round: Y
  // was 5 and X was 0. Only with Y at 6 do both hold.
  animator->SetInteger("Y", 4);
  engine.RunFrame();
  EXPECT_EQ(State(), "A");
  animator->SetInteger("Y", 6);
  engine.RunFrame();
  EXPECT_EQ(State(), "B");
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceByTheTransitionThatTakesIt) {
  Use(SoldierController());
  // No transition asks for 3, so the integer neither moves the soldier out of idle nor lets the
  // attack go back to it, which needs 0.
  animator->SetInteger("AnimState", 3);
  animator->SetTrigger("Attack");
  animator->SetTrigger("Attack");  // twice before a step is still one attack
  engine.RunFrame();
  EXPECT_EQ(State(), "Attack");
  // A taken trigger reads 0 again.
  EXPECT_EQ(animator->GetInteger("Attack"), 0);

  // Half of the 0.8 s attack has passed, so a normalized time below 0.1 after the next shot can
  // only come from a restart.
  Seconds(0.4f);
  animator->SetTrigger("Attack");  // a second shot restarts the attack from any state
  engine.RunFrame();
  EXPECT_EQ(State(), "Attack");
  EXPECT_LT(animator->GetCurrentStateInfo().normalizedTime, 0.1f);

  animator->SetInteger("AnimState", 0);
  // At most one default frame plus 0.7 s has run since the restart, about 0.72 s, so the clip is
  // not over although "AnimState" is already 0. The 0.2 s that follow take it past 0.8 s.
  Seconds(0.7f);
  EXPECT_EQ(State(), "Attack") << "the one-shot plays to its end first";
  Seconds(0.2f);
  EXPECT_EQ(State(), "Idle");
  Seconds(1.0f);
  EXPECT_EQ(State(), "Idle") << "the consumed trigger does not attack again";

  animator->SetTrigger("Attack");
  // A trigger taken back before a step was never seen by a transition, so the soldier stays idle.
  animator->ResetTrigger("Attack");
  engine.RunFrame();
  EXPECT_EQ(State(), "Idle");
  animator->SetInteger("AnimState", 3);  // the integer alone restarts nothing
  engine.RunFrame();
  EXPECT_EQ(State(), "Idle");
}

// Drives the same two-state machine through each row at two frame lengths, raising "Go" at a
// chosen time and measuring when A is left. The second state's clip is 4 s long, so its normalized
// time times 4 gives the seconds already spent in B.
TEST_F(AnimatorTest, AnExitTimeHoldsTheTransitionBackToItsPointInTheClip) {
  struct Case {
    bool loop;
    float exitTime;
    float conditionAt;  // seconds after the start
    float leavesAt;
  };
  // A one-shot whose exit point has passed leaves as soon as the condition holds (0.8 s). A loop
  // waits for the next pass of the point: with exit 0.75 and the condition at 1.0, that is 1.75.
  // An exit of 0.0 means the next start of the loop, and one above 1 counts whole loops, so 1.5
  // lies in the second.
  const Case cases[] = {
      {false, 0.5f, 0.0f, 0.5f},  {false, 0.5f, 0.8f, 0.8f}, {true, 0.75f, 0.0f, 0.75f},
      {true, 0.75f, 1.0f, 1.75f}, {true, 0.0f, 0.3f, 1.0f},  {true, 1.5f, 0.0f, 1.5f},
  };
  // 0.05 s divides the exit points evenly, while with 0.03 s a point such as 0.5 falls inside a
  // frame.
  for (const float frame : {0.05f, 0.03f}) {
    for (const Case& c : cases) {
      auto controller = std::make_shared<AnimatorController>();
      controller->clips = {Clip("Clip", 1.0f, c.loop), Clip("Next", 4.0f, true)};
      controller->states = {{"A", 0}, {"B", 1}};
      controller->parameters = {{"Go", false, 0}};
      controller->transitions = {{.from = 0,
                                  .to = 1,
                                  .conditions = {{"Go", ConditionMode::kEquals, 1}},
                                  .hasExitTime = true,
                                  .exitTime = c.exitTime,
                                  .blendDuration = 0.0f}};
      Use(controller);
      engine.RunFrame(0.0);  // binds without time passing
      float elapsed = 0.0f;
      // The limit of 5 s ends the loop if the transition is never taken; the check on `elapsed`
      // then fails instead of the test hanging.
      while (State() == "A" && elapsed < 5.0f) {
        // Set before the frame that starts at the chosen time, with slack for rounding in the sum
        // of frames.
        if (elapsed >= c.conditionAt - 1e-4f) animator->SetInteger("Go", 1);
        engine.RunFrame(frame);
        elapsed += frame;
      }
      const auto label = ::testing::Message()
                         << (c.loop ? "looping" : "one-shot") << " exit " << c.exitTime << " from "
                         << c.conditionAt << " in frames of " << frame;
      // When the exit point passes within a frame, the rest of that frame is B's already; a
      // condition that comes late is seen at the end of the frame after it.
      const bool exitPointPassedLast = c.conditionAt < c.leavesAt;
      EXPECT_NEAR(elapsed, c.leavesAt, (exitPointPassedLast ? 1.0f : 2.0f) * frame + 1e-4f)
          << label;
      if (exitPointPassedLast) {
        // The time left over in the frame must carry into B. With an exit at 0.5 and frames of
        // 0.03 s, A is left after 17 frames, at 0.51 s, and B must already stand at 0.01 s.
        EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime * 4.0f, elapsed - c.leavesAt,
                    1e-3f)
            << label;
      }
    }
  }
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndStopsAtTheEndOfAOneShot) {
  struct Case {
    bool loop;
    float stateSpeed;
    float animatorSpeed;
    float seconds;
    float normalized;
    float length;
  };
  // The clip lasts 2 s. Looping for 3 s gives 1.5, while a one-shot stops at 1. State speed 2
  // halves the length to 1 s and animator speed 0.5 doubles it to 4 s. With an animator speed of 0
  // the time stands still and the length stays 2 s, so the speed does not become a divisor.
  const Case cases[] = {
      {true, 1.0f, 1.0f, 3.0f, 1.5f, 2.0f},   {false, 1.0f, 1.0f, 3.0f, 1.0f, 2.0f},
      {false, 1.0f, 1.0f, 0.5f, 0.25f, 2.0f}, {true, 2.0f, 1.0f, 1.5f, 1.5f, 1.0f},
      {true, 1.0f, 0.5f, 2.0f, 0.5f, 4.0f},   {true, 1.0f, 0.0f, 2.0f, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    auto controller = std::make_shared<AnimatorController>();
    controller->clips = {Clip("throw", 2.0f, c.loop)};
    // The state and its clip have different names on purpose: StateLength looks up the state's.
    controller->states = {{"throwAnim", 0, c.stateSpeed}};
    Use(controller);
    animator->speed = c.animatorSpeed;
    // Frames of 0.25 s add up exactly in binary, so no rounding blurs the normalized times.
    Seconds(c.seconds, 0.25f);
    const AnimatorStateInfo info = animator->GetCurrentStateInfo();
    const auto label = ::testing::Message() << (c.loop ? "looping" : "one-shot") << " at "
                                            << c.stateSpeed << " x " << c.animatorSpeed;
    EXPECT_NEAR(info.normalizedTime, c.normalized, 1e-5f) << label;
    EXPECT_EQ(info.loop, c.loop) << label;
    EXPECT_FLOAT_EQ(info.length, c.length) << label;
    EXPECT_FLOAT_EQ(animator->StateLength("throwAnim"), c.length) << label;
  }
  EXPECT_EQ(animator->StateLength("nothing"), 0.0f);

  // The last row left the speed at 0, which would hold the clip by itself; back at 1, only the
  // time scale can be what freezes it.
  animator->speed = 1.0f;
  animator->Play("throwAnim");
  engine.setTimeScale(0.0f);
  Seconds(1.0f);
  EXPECT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.0f) << "frozen game, frozen clip";
}

TEST_F(AnimatorTest, ChannelsFollowTheCurvesAndBlendOverATransition) {
  auto controller = std::make_shared<AnimatorController>();
  // "Rest" does not drive y, which brings the caller's fallback into the blend. The ramps hold
  // their first value up to 0.2 s, climb from 1 to 5 until 0.6 s and hold the last value after
  // that.
  controller->clips = {
      Clip("Rest", 1.0f, true, {Constant("x", 2.0f)}),
      Clip("Kick", 1.0f, true, {Constant("x", 6.0f), Constant("y", 4.0f)}),
      Clip("Ramp", 1.0f, false, {{"z", {{0.2f, 1.0f}, {0.6f, 5.0f}}}}),
      Clip("RampLoop", 1.0f, true, {{"z", {{0.2f, 1.0f}, {0.6f, 5.0f}}}}),
  };
  controller->states = {{"Rest", 0}, {"Kick", 1}, {"Ramp", 2}, {"RampLoop", 3}};
  controller->parameters = {{"Kick", false, 0}};
  controller->transitions = {{.from = 0,
                              .to = 1,
                              .conditions = {{"Kick", ConditionMode::kEquals, 1}},
                              .blendDuration = 0.5f}};
  Use(controller);
  engine.RunFrame(0.25);
  EXPECT_FLOAT_EQ(animator->Channel("x"), 2.0f);
  EXPECT_FLOAT_EQ(animator->Channel("y", -1.0f), -1.0f) << "no clip drives it";

  animator->SetInteger("Kick", 1);
  // The frame that takes the transition does not advance the blend, so x is still Rest's 2. The
  // next 0.25 s is half of the 0.5 s blend: x is half-way from 2 to 6, and y half-way from the
  // fallback 0 to 4.
  engine.RunFrame(0.25);
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(animator->Channel("x"), 2.0f) << "the blend starts from the old state";
  engine.RunFrame(0.25);
  EXPECT_FLOAT_EQ(animator->Channel("x"), 4.0f);
  EXPECT_FLOAT_EQ(animator->Channel("y", 0.0f), 2.0f) << "half-way from the fallback";
  engine.RunFrame(0.25);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(animator->Channel("x"), 6.0f);

  struct Sample {
    const char* state;
    float seconds;
    float z;
  };
  // At 0.4 s the ramp is midway, at 3. The one-shot stays on 5 beyond its end. The loop wraps, so
  // 1.4 s reads like 0.4 s, and 1.1 s like 0.1 s, which is before the first key and gives 1 with
  // no slide from the last key. Zero seconds runs no frame, so the value must be right straight
  // after Play.
  for (const Sample s :
       {Sample{"Ramp", 0.0f, 1.0f}, Sample{"Ramp", 0.4f, 3.0f}, Sample{"Ramp", 1.5f, 5.0f},
        Sample{"RampLoop", 1.4f, 3.0f}, Sample{"RampLoop", 1.1f, 1.0f}}) {
    animator->Play(s.state);
    Seconds(s.seconds, 0.1f);
    EXPECT_NEAR(animator->Channel("z"), s.z, 1e-4f) << s.state << " at " << s.seconds;
  }
}

TEST_F(AnimatorTest, PlayJumpsScriptsReadAndANewControllerStartsOver) {
  Use(SoldierController());
  animator->SetInteger("AnimState", 2);
  engine.RunFrame();
  EXPECT_EQ(State(), "Run");
  // Play changes the state at once, without a frame, and ends a blend that is under way; an
  // unknown name leaves the state as it was.
  animator->Play("Walk");
  animator->Play("Nowhere");
  EXPECT_EQ(State(), "Walk");
  EXPECT_FALSE(animator->IsInTransition());

  // The animator offers its state and its parameters as named fields. Writing the state field
  // jumps as Play does, but reports an unknown name by returning false.
  const auto state = FindField(*animator, "state");
  const auto parameter = FindField(*animator, "AnimState");
  ASSERT_TRUE(state && parameter);
  EXPECT_EQ(FieldValueText(*state), "Walk");
  EXPECT_EQ(FieldValueText(*parameter), "2");
  EXPECT_TRUE(SetFieldFromText(*state, "Attack"));
  EXPECT_FALSE(SetFieldFromText(*state, "Nowhere"));
  EXPECT_EQ(State(), "Attack");

  animator->gameObject().SetActive(false);
  animator->gameObject().SetActive(true);
  EXPECT_EQ(State(), "Attack") << "kept while hidden";
  // The contents are the same, but it is a different object, and that alone resets the state to
  // the first one and "AnimState" from 2 to its default. The frame of zero length lets the
  // animator notice without time passing.
  Use(SoldierController());
  engine.RunFrame(0.0);
  EXPECT_EQ(State(), "Idle");
  EXPECT_EQ(animator->GetInteger("AnimState"), 0);

  RegisterAnimationClasses();
  EXPECT_NE(ComponentRegistry::Instance().Find("Animator"), nullptr);
}

}  // namespace
}  // namespace fo
