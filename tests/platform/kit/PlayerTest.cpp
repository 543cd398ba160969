// The player's side of the kit: vitals, the arsenal's weapon in hand, the input state from every
// source at once, and the look controller's base orientation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/math/Math.h"

namespace fo {
namespace {

// Measures the length of the difference, so the three axes share one tolerance; directions that
// come out of rotations carry rounding error that an exact comparison would trip on.
bool Near(const Vec3& a, const Vec3& b) {
  return glm::length(a - b) < 1e-4f;
}

TEST(PlayerVitals, PutsTheTimeScaleBackAndKeepsHitPointsInRange) {
  testing::KitRun run;
  // Set before the load, so that there is a frozen clock to undo. This first Load runs no frame,
  // so the scale has to be back by the time it returns.
  run.engine().setTimeScale(0.0f);  // a result screen froze the last mission
  PlayerVitals* vitals = nullptr;
  run.Load(
      [&](Scene& scene) { vitals = &scene.CreateObject("Player").AddComponent<PlayerVitals>(); });
  EXPECT_FLOAT_EQ(run.engine().timeScale(), 1.0f);
  // New vitals start at 100, so 100 - 30.5 leaves 69.5.
  vitals->ApplyDamage(30.5f);
  EXPECT_FLOAT_EQ(vitals->hitPoints, 69.5f);
  // Negative damage heals: 69.5 + 100 would be 169.5 and is held at 100. The 250 that follows
  // would leave -150 and is held at 0, which counts as dead.
  vitals->ApplyDamage(-100.0f);
  EXPECT_FLOAT_EQ(vitals->hitPoints, 100.0f) << "healing stops at the maximum";
  vitals->ApplyDamage(250.0f);
  EXPECT_FLOAT_EQ(vitals->hitPoints, 0.0f);
  EXPECT_TRUE(vitals->dead());
  vitals->hitPoints = 50.0f;
  // The flag is static, shared by all vitals in the process, so it is cleared before the check;
  // left on, it would carry over into the tests that run later.
  PlayerVitals::invulnerable = true;
  vitals->ApplyDamage(20.0f);
  PlayerVitals::invulnerable = false;
  EXPECT_FLOAT_EQ(vitals->hitPoints, 50.0f);
}

TEST(PlayerVitals, RemembersWhenAndFromWhereHeWasLastHurt) {
  testing::KitRun run;
  PlayerVitals* vitals = nullptr;
  run.Load(
      [&](Scene& scene) { vitals = &scene.CreateObject("Player").AddComponent<PlayerVitals>(); });
  // Moves the clock off zero, so that a damage time left at zero cannot pass for a recorded one.
  run.Frames(30);
  // Read just before the damage with no frame in between, so the recorded time can be compared
  // with it directly.
  const auto now = static_cast<float>(run.engine().clock().time);
  vitals->ApplyDamage(10.0f, {4.0f, 1.0f, -2.0f});
  EXPECT_FLOAT_EQ(vitals->hitPoints, 90.0f);
  EXPECT_FLOAT_EQ(vitals->lastDamageTime, now);
  EXPECT_EQ(vitals->lastDamageFrom, Vec3(4.0f, 1.0f, -2.0f));
  // The clock moves on, and the calls below give another source, so a healing or a refused hit
  // that overwrote either record would show.
  run.Frames(30);
  vitals->ApplyDamage(-5.0f, {9.0f, 9.0f, 9.0f});
  PlayerVitals::invulnerable = true;
  vitals->ApplyDamage(20.0f, {9.0f, 9.0f, 9.0f});
  PlayerVitals::invulnerable = false;
  // 90 + 5 gives 95; had the refused 20 counted, it would be 75.
  EXPECT_FLOAT_EQ(vitals->hitPoints, 95.0f);
  EXPECT_FLOAT_EQ(vitals->lastDamageTime, now) << "neither healing nor god mode is a hurt";
  EXPECT_EQ(vitals->lastDamageFrom, Vec3(4.0f, 1.0f, -2.0f));
}

// A holder with the six firearms numbered like the shop, of which `carried` are carried.
struct Arsenal : ::testing::Test {
  testing::KitRun run;
  PlayerArsenal* arsenal = nullptr;

  // The starting weapon is written while the scene is being built, so it is in place before the
  // first frame. No input state is wired here: these tests switch by calling the arsenal directly.
  void Build(std::initializer_list<int> carried, int starting) {
    run.Load([&](Scene& scene) {
      arsenal = &testing::AddSixFirearms(scene.CreateObject("Weapons"), carried);
      arsenal->startingWeapon = starting;
    });
    run.Frames(1);
  }
  // Goes by the objects' own active flags, in the order of the arsenal's list, 1 to 6. A result of
  // one number therefore also proves that the other five are hidden.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (const auto& weapon : arsenal->weapons) {
      if (weapon->gameObject().activeSelf()) shown.push_back(weapon->weaponNumber);
    }
    return shown;
  }
};

TEST_F(Arsenal, StartsWithTheStartingWeaponWhenCarried) {
  // 4 is not the lowest carried, so getting it shows that the starting weapon was honoured and not
  // the fallback.
  Build({1, 4}, 4);
  ASSERT_NE(arsenal->CurrentWeapon(), nullptr);
  EXPECT_EQ(arsenal->CurrentWeapon()->weaponNumber, 4);
  EXPECT_THAT(Shown(), ::testing::ElementsAre(4));
}

TEST_F(Arsenal, FallsBackToTheLowestCarriedWeapon) {
  // Weapon 2 is not carried, so the choice falls to 3. The next step goes from 3 to 5 past the
  // missing 4, and the one after passes 6, 1 and 2 to come back to 3.
  Build({3, 5}, 2);
  EXPECT_EQ(arsenal->currentWeapon, 3);
  arsenal->SelectNextWeapon();
  EXPECT_EQ(arsenal->currentWeapon, 5);
  arsenal->SelectNextWeapon();
  EXPECT_EQ(arsenal->currentWeapon, 3) << "wraps round";
  // Weapon 1 exists but is not carried: the selection is refused, and both the number and the
  // weapon shown stay as they were.
  EXPECT_FALSE(arsenal->SelectWeapon(1));
  EXPECT_EQ(arsenal->currentWeapon, 3);
  EXPECT_THAT(Shown(), ::testing::ElementsAre(3));
}

TEST_F(Arsenal, HoldsNothingWhenNothingIsCarried) {
  // Even the starting weapon is not carried. The numbers begin at 1, which leaves 0 free to mean
  // an empty hand.
  Build({}, 1);
  EXPECT_EQ(arsenal->currentWeapon, 0);
  EXPECT_EQ(arsenal->CurrentWeapon(), nullptr);
  EXPECT_TRUE(Shown().empty());
}

// A player body with its input state; the touch flags are this fixture's.
struct Inputs : ::testing::Test {
  testing::KitRun run;
  InputState* state = nullptr;
  bool fire = false, zoom = false, next = false, crouch = false, jump = false, sprint = false;
  float sensitivity = 0.5f;

  Inputs() {
    run.Load([this](Scene& scene) {
      state = &scene.CreateObject("Player").AddComponent<InputState>();
      // The state gets the addresses of the fixture's flags, so a test presses a control by
      // writing the bool. The list is positional: its order has to match the order of the members
      // in touchFlags.
      state->touchFlags = {&fire, &zoom, &next, &crouch, &jump, &sprint};
      // Read through a callback, so a test can change the sensitivity between frames without
      // building the scene again.
      state->storedSensitivity = [this] { return sensitivity; };
    });
  }
  // An axis keeps its value until it is written again, so a test that goes on to another source
  // has to set the pad back to zero itself.
  void Pad(float horizontal, float vertical) {
    run.runtime.input().SetAxis("TPadHor", horizontal);
    run.runtime.input().SetAxis("TPadVer", vertical);
    run.Frames(1);
  }
};

// The field as scripts read it ("true", "false", "4", "0.5").
std::string Field(InputState& state, std::string_view name) {
  // An unknown name gives a text that matches neither "true" nor "false", so a misspelt or renamed
  // field fails the comparison with its name in the message.
  const auto field = FindField(state, name);
  return field ? FieldValueText(*field) : "no field " + std::string(name);
}

TEST_F(Inputs, TheTouchFlagsAndTheNamedInputsCountTogether) {
  struct Case {
    const char* field;
    // A pointer to member lets one table name a different flag in each row; this->*c.flag finds it
    // in the running fixture.
    bool Inputs::*flag;
    const char* button;
    bool press;  // the named button counts in the frame it goes down only
  };
  const Case cases[] = {
      {"fireHold", &Inputs::fire, "Fire1", false},
      {"zoomHold", &Inputs::zoom, "Aim", false},
      {"selectNextPress", &Inputs::next, "Switch Weapon", true},
      {"crouchHold", &Inputs::crouch, "Crouch", false},
      {"jumpPress", &Inputs::jump, "Jump", true},
      {"sprintHold", &Inputs::sprint, "Sprint", false},
  };
  Input& input = run.runtime.input();
  for (const Case& c : cases) {
    // The two loops give all four combinations of flag and named input, so each source is seen
    // working alone, together with the other, and not at all.
    for (const bool flag : {false, true}) {
      for (const bool named : {false, true}) {
        this->*c.flag = flag;
        input.SetButton(c.button, named);
        run.Frames(1);
        const char* either = flag || named ? "true" : "false";
        EXPECT_EQ(Field(*state, c.field), either)
            << c.field << " flag " << flag << " named " << named;
        run.Frames(1);
        // The flag counts as long as it is up, even for a press field. "Jump" by its button alone
        // reads true, then false a frame later; with the flag up it reads true in both frames.
        const char* held = flag || (named && !c.press) ? "true" : "false";
        EXPECT_EQ(Field(*state, c.field), held) << c.field << " a frame later";
        this->*c.flag = false;
        input.SetButton(c.button, false);
        run.Frames(1);
      }
    }
  }
}

// With automatic fire wired, its verdict stands in for the on-screen fire control; "Fire1" still
// fires on its own.
TEST_F(Inputs, AutomaticFireReplacesTheFireControlButNotFire1) {
  // The state keeps a pointer to this local, so no frame may run once the test body has returned.
  bool target_under_aim = false;
  state->autoFire = &target_under_aim;
  Input& input = run.runtime.input();
  struct Case {
    bool autoFire, control, fire1, held;
  };
  // The third row tells replacing from adding: the on-screen control is pressed alone and nothing
  // fires.
  const Case cases[] = {
      {false, false, false, false}, {true, false, false, true}, {false, true, false, false},
      {false, false, true, true},   {true, true, true, true},
  };
  for (const Case& c : cases) {
    target_under_aim = c.autoFire;
    fire = c.control;
    input.SetButton("Fire1", c.fire1);
    run.Frames(1);
    EXPECT_EQ(state->fireHold, c.held)
        << "auto " << c.autoFire << " control " << c.control << " Fire1 " << c.fire1;
  }
}

TEST_F(Inputs, TheRestComesFromTheNamedInputs) {
  struct Case {
    const char* button;
    const char* field;
    bool press;
  };
  // "Camera Toggle" is listed twice because it feeds two fields, one true for the frame it goes
  // down and one for as long as it is held.
  const Case cases[] = {
      {"Lean Left", "leanLeftHold", false},
      {"Lean Right", "leanRightHold", false},
      {"Prone", "proneTogglePress", true},
      {"Reload", "reloadPress", true},
      {"Use", "usePress", true},
      {"Melee", "meleePress", true},
      {"ThrowGrenade", "throwGrenadeHold", false},
      {"Camera Toggle", "cameraTogglePress", true},
      {"Camera Toggle", "cameraToggleHold", false},
  };
  Input& input = run.runtime.input();
  for (const Case& c : cases) {
    input.SetButton(c.button, true);
    run.Frames(1);
    EXPECT_EQ(Field(*state, c.field), "true") << c.button;
    run.Frames(1);
    EXPECT_EQ(Field(*state, c.field), c.press ? "false" : "true") << c.button << " held on";
    // Letting go for a frame gives the next row a fresh press, which the second "Camera Toggle"
    // row needs.
    input.SetButton(c.button, false);
    run.Frames(1);
    EXPECT_EQ(Field(*state, c.field), "false") << c.button << " let go";
  }

  // 5 is set before 2, so the answer 2 comes from the lower number and not from the order of the
  // calls. Both stay down for the next frame, where 0 means that no weapon is newly asked for.
  input.SetButton("Weapon5", true);
  input.SetButton("Weapon2", true);
  run.Frames(1);
  EXPECT_EQ(state->selectWeaponPress, 2) << "the lowest of two at once";
  run.Frames(1);
  EXPECT_EQ(state->selectWeaponPress, 0);
  input.SetButton("Weapon2", false);
  input.SetButton("Weapon5", false);

  input.SetAxis("Horizontal", 3.0f);  // a stick and a key together
  input.SetAxis("Vertical", -0.5f);
  input.SetAxis("Mouse Scroll Wheel", 0.2f);
  run.Frames(1);
  // 3.0 is held to the full deflection of 1, while -0.5 is within range and passes unchanged.
  EXPECT_FLOAT_EQ(state->moveX, 1.0f);
  EXPECT_FLOAT_EQ(state->moveY, -0.5f);
  EXPECT_FLOAT_EQ(state->scroll, 0.2f);
}

// The mouse reports its travel since the last frame and the stick a position: a second of each
// turns the view as far at any frame rate.
TEST_F(Inputs, MouseAndStickLookTheSameAtAnyFrameRate) {
  Input& input = run.runtime.input();
  for (const double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
    // Rounded, because one divided by a frame length may land just under the whole number, and a
    // plain cast would then lose a frame.
    const int frames = static_cast<int>(std::lround(1.0 / frame));
    // The same 36 units of travel are shared out over the second: 1.2 a frame at 30 frames, 0.25
    // at 144. The stick keeps one position throughout, so its look has to be scaled by the length
    // of the frame.
    input.SetAxis("Mouse X", 36.0f / static_cast<float>(frames));
    input.SetAxis("Gamepad Look Y", -0.5f);
    float yaw = 0.0f, pitch = 0.0f;
    for (int i = 0; i < frames; ++i) {
      run.engine().RunFrame(frame);
      yaw += state->lookX;
      pitch += state->lookY;
    }
    EXPECT_NEAR(yaw, 36.0f * state->mouseSensitivity, 1e-3f) << frames << " frames a second";
    EXPECT_NEAR(pitch, -0.5f * state->stickLookRate, 1e-3f) << frames << " frames a second";
  }
  // The axes still hold their last readings, 0.25 and -0.5, so the zeros come from the time scale
  // alone.
  run.engine().setTimeScale(0.0f);
  run.Frames(1);
  EXPECT_EQ(state->lookX, 0.0f) << "frozen";
  EXPECT_EQ(state->lookY, 0.0f) << "frozen";
}

TEST_F(Inputs, TheLookOptionsScaleAndInvertTheMouseAndTheStickButNotThePad) {
  struct Case {
    LookOptions options;
    Vec2 mouse;  // look for a mouse reading of (10, 10)
    Vec2 stick;  // look for the stick pushed right and forward all the way, per second
  };
  // Expected values are built from the state's own settings, so the test holds whatever the
  // defaults are.
  const float mouse = 10.0f * state->mouseSensitivity;
  const float stick = state->stickLookRate;
  // Options a row leaves out keep their defaults, which the first row shows to change nothing. The
  // last row turns a stick reading of (1, 1) into half the rate to the side and minus half the
  // rate up.
  const Case cases[] = {
      {{}, {mouse, mouse}, {stick, stick}},
      {{.mouseScale = 2.0f}, {2.0f * mouse, 2.0f * mouse}, {stick, stick}},
      {{.invertMouseY = true}, {mouse, -mouse}, {stick, stick}},
      {{.stickScale = 0.5f, .invertStickY = true}, {mouse, mouse}, {0.5f * stick, -0.5f * stick}},
  };
  Input& input = run.runtime.input();
  for (const Case& c : cases) {
    input.lookOptions = c.options;
    input.SetAxis("Mouse X", 10.0f);
    input.SetAxis("Mouse Y", 10.0f);
    // A frame one second long makes the stick's look for the frame equal to its rate per second.
    run.engine().RunFrame(1.0);
    EXPECT_FLOAT_EQ(state->lookX, c.mouse.x);
    EXPECT_FLOAT_EQ(state->lookY, c.mouse.y);
    // Each source is zeroed before the next is read; the axes hold their values, and the look
    // would otherwise not be that of one source alone.
    input.SetAxis("Mouse X", 0.0f);
    input.SetAxis("Mouse Y", 0.0f);
    input.SetAxis("Gamepad Look X", 1.0f);
    input.SetAxis("Gamepad Look Y", 1.0f);
    run.engine().RunFrame(1.0);
    EXPECT_FLOAT_EQ(state->lookX, c.stick.x);
    EXPECT_FLOAT_EQ(state->lookY, c.stick.y);
    input.SetAxis("Gamepad Look X", 0.0f);
    input.SetAxis("Gamepad Look Y", 0.0f);
    Pad(44.0f, 44.0f);
    // At the fixture's sensitivity of 0.5 the divisor is 100 - 50 = 50. The result stays positive
    // in the rows that invert the mouse or the stick too.
    EXPECT_FLOAT_EQ(state->lookY, 44.0f / 50.0f) << "the touch pad has its own sensitivity";
    input.SetAxis("TPadHor", 0.0f);
    input.SetAxis("TPadVer", 0.0f);
  }
}

TEST_F(Inputs, TouchLookIsThePadOverOneHundredLessTheSensitivity) {
  struct Case {
    float sensitivity;
    float timeScale;
    float expected;  // for a pad reading of 44
  };
  // The divisor is a whole number: a sensitivity of 0.125 would leave 87.5, and 88 is expected. At
  // 1.0 it would be zero, and the reading comes through undivided. The time scale multiplies the
  // reading, so half speed makes 44 into 22.
  for (const Case& c :
       {Case{0.5f, 1.0f, 44.0f / 50.0f}, Case{0.125f, 1.0f, 44.0f / 88.0f},
        Case{0.5f, 0.5f, 22.0f / 50.0f}, Case{0.5f, 0.0f, 0.0f}, Case{1.0f, 1.0f, 44.0f}}) {
    sensitivity = c.sensitivity;
    run.engine().setTimeScale(c.timeScale);
    // Opposite signs on the two axes would show them swapped, or a sign lost.
    Pad(44.0f, -44.0f);
    EXPECT_FLOAT_EQ(state->lookX, c.expected) << c.sensitivity << " at " << c.timeScale;
    EXPECT_FLOAT_EQ(state->lookY, -c.expected) << c.sensitivity << " at " << c.timeScale;
  }
}

// A camera pivot at 1.6 m with its look controller.
struct Look : ::testing::Test {
  testing::KitRun run;
  LookController* look = nullptr;
  InputState* input = nullptr;

  // Loads a scene of its own at each call and points look and input at the new objects, so
  // pointers copied from an earlier Build must not be used. before_create runs while the scene is
  // still being built.
  void Build(const std::function<void(LookController&)>& before_create = {}) {
    run.Load([&](Scene& scene) {
      GameObject& body = scene.CreateObject("Player");
      input = &body.AddComponent<InputState>();
      GameObject& pivot = body.AddChild("CameraPivot");
      pivot.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
      // A turn of its own, so that a base taken from the node can be told from no rotation at all.
      pivot.transform().setLocalRotation(Euler(0.0f, 45.0f, 0.0f));
      look = &pivot.AddComponent<LookController>();
      if (before_create) before_create(*look);
    });
  }
};

TEST_F(Look, TheBaseIsTheNodesUnlessSetBeforeIt) {
  Build();
  EXPECT_TRUE(Near(Forward(look->baseRotation), Forward(Euler(0.0f, 45.0f, 0.0f))));
  EXPECT_EQ(look->inputState.get(), input) << "found on the body above the pivot";

  // The node still has its 45 degrees, so a controller that took its base from the node regardless
  // would not face backwards here.
  Build([](LookController& controller) { controller.SetBaseRotation(Euler(0.0f, 180.0f, 0.0f)); });
  run.Frames(1);
  EXPECT_TRUE(Near(Forward(look->transform().rotation()), -kForward))
      << "a base set before the controller's creation is the one it uses";
}

TEST_F(Look, AccumulatedLookTurnsTheViewFromTheBase) {
  Build();
  look->SetBaseRotation(Euler(0.0f, 90.0f, 0.0f));
  input->lookX = 1.5f;  // no frame runs: the state keeps what is written
  // Called directly, because a whole frame would let the input state write its own look over the
  // value set above.
  look->OnUpdate();
  // A look of 1.5 turns the view 15 degrees, and on the base of 90 that makes the 105 checked
  // below.
  EXPECT_FLOAT_EQ(look->lookYaw, 15.0f);
  EXPECT_TRUE(Near(Forward(look->transform().rotation()), Forward(Euler(0.0f, 105.0f, 0.0f))));
  input->lookX = 0.0f;
  input->lookY = 20.0f;  // far up: held at the pitch limit
  look->OnUpdate();
  // Looking up lowers the pitch, so the limit reached is the minimum and not the maximum.
  EXPECT_FLOAT_EQ(look->lookPitch, look->minPitch);
}

TEST_F(Look, LooksAtAPoint) {
  Build();
  // With the base turned by 90 degrees, LookAt has to find a yaw relative to it; an absolute one
  // would miss the target.
  look->SetBaseRotation(Euler(0.0f, 90.0f, 0.0f));
  // As far down as it is to the side, 3 and 3, which makes the angle 45 degrees; the pitch is
  // positive when looking down.
  const Vec3 target = look->transform().position() + Vec3(-3.0f, -3.0f, 0.0f);
  look->LookAt(target);
  const Vec3 wanted = glm::normalize(target - look->transform().position());
  EXPECT_TRUE(Near(Forward(look->transform().rotation()), wanted));
  EXPECT_FLOAT_EQ(look->lookPitch, 45.0f);
}

}  // namespace
}  // namespace fo
