// Mouse clicks, touches and keys as the window hands them over: SDL events through the input
// feed to the interface's controls and the named inputs.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CoreTestSupport.h"
#include "platform/input/SdlInputFeed.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace fo {
namespace {

using testing::AddWidget;
using testing::LoadTestScene;

// Target of every button and of the slider. It keeps the names of the controls in the order their
// clicks arrive, so one vector shows which control was hit, how often and in what order.
class Counter : public Component, public ClickHandler {
 public:
  FO_COMPONENT(Counter)
  void OnClick(GameObject& control) override { clicks.push_back(control.name()); }
  std::vector<std::string> clicks;
};

// Stands in for an on-screen stick. Presses and releases are counted apart, so a lost or doubled
// release shows up, and each drag is kept as it arrived instead of being summed.
class Stick : public Component, public PointerHandler, public PointerDragHandler {
 public:
  FO_COMPONENT(Stick)
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  void OnPointerDrag(Vec2 points) override { drags.push_back(points); }
  int downs = 0;
  int ups = 0;
  std::vector<Vec2> drags;
};

// At this window size one canvas unit is one pixel, so the tests can write positions straight from
// the layout.
constexpr Vec2 kReference(1920.0f, 1080.0f);

// SDL gives mouse positions in whole window points, so fractions are cut off here. A `which` of 0
// makes it a real mouse and not the one SDL makes out of touches, and the timestamp stays 0 unless
// a test sets it.
SDL_Event MouseButton(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = 0;
  event.button.x = static_cast<Sint32>(x);
  event.button.y = static_cast<Sint32>(y);
  return event;
}

// SDL reports touches as fractions of the window, 0 to 1 on each axis, which is why callers divide
// a position by the window's size.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, Vec2 fraction) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = fraction.x;
  event.tfinger.y = fraction.y;
  return event;
}

// Only the scancode is filled in, the key's place on the keyboard; the keycode, which depends on
// the layout, stays 0.
SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
  return event;
}

// Carries both the pointer's place, which the interface's drags go by, and the relative movement,
// which is what the camera axes are read from while the mouse is captured.
SDL_Event Motion(int x, int y, int xrel, int yrel) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = xrel;
  event.motion.yrel = yrel;
  return event;
}

// Events of a controller the feed has not opened, as SDL reports an opened one's.
constexpr SDL_JoystickID kPad = 7;

// Giving another `pad` makes the event come from a second controller, with its own buttons and
// sticks.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button, SDL_JoystickID pad = kPad) {
  SDL_Event event{};
  event.type = type;
  event.cbutton.which = pad;
  event.cbutton.button = static_cast<Uint8>(button);
  return event;
}

// `position` -1..1 (triggers 0..1), as SDL's whole range.
SDL_Event PadAxis(SDL_GameControllerAxis axis, float position, SDL_JoystickID pad = kPad) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = static_cast<Uint8>(axis);
  // Scaling by 32767 keeps 1.0 within a Sint16, where 32768 would not fit. The price is that -1.0
  // gives -32767, one short of SDL's lowest value, which the virtual controller test sends itself.
  event.caxis.value = static_cast<Sint16>(position * 32767.0f);
  return event;
}

// For a removal SDL puts the instance id in `which`, the same number the button and axis events
// carry, so it can be matched with what that controller held.
SDL_Event PadRemoved(SDL_JoystickID pad = kPad) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERDEVICEREMOVED;
  event.cdevice.which = pad;
  return event;
}

// A canvas of 1920 × 1080 units, matched to the window's height: buttons A and B overlap in the
// middle (B drawn later, x 960..1160), a disabled C covers D on the left, Pause hangs 20 units
// in from the top-right corner, a touch stick sits bottom-left and a slider at the bottom.
class SdlInputFeedTest : public ::testing::Test {
 protected:
  SdlInputFeedTest() : router_(engine_), feed_(input_, router_) {
    LoadTestScene(engine_, [this](Scene& scene) {
      GameObject& hud = scene.CreateObject("HUD");
      hud.AddComponent<Canvas>();
      counter_ = &hud.AddComponent<Counter>();
      // Each with an image under its control, as the game's controls have.
      const auto widget = [&](std::string name, Vec2 anchor, Vec2 position,
                              Vec2 size) -> GameObject& {
        // The anchor also serves as the point of the control that is placed: Pause, anchored at
        // (1, 0) and moved by (-20, 20) with a size of 100, covers x 1800..1900 and y 20..120,
        // with its centre at (1850, 70).
        GameObject& object = AddWidget(hud, std::move(name), anchor, position, size);
        object.AddComponent<Image>();
        return object;
      };
      const auto button = [&](std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
        Button& made = widget(std::move(name), anchor, position, size).AddComponent<Button>();
        made.target = counter_;
        return &made;
      };
      button("A", Vec2(0.5f), Vec2(-40.0f, 0.0f), Vec2(200.0f, 100.0f));
      button("B", Vec2(0.5f), Vec2(100.0f, 0.0f), Vec2(200.0f, 100.0f));
      button("D", Vec2(0.0f, 0.5f), Vec2(100.0f, 0.0f), Vec2(200.0f, 100.0f));
      // Same place and size as D, made after it and so drawn over it; both cover x 100..300. The
      // pointer is kept so that tests can enable or remove the cover.
      disabled_ = button("C", Vec2(0.0f, 0.5f), Vec2(100.0f, 0.0f), Vec2(200.0f, 100.0f));
      disabled_->setInteractable(false);
      button("Pause", Vec2(1.0f, 0.0f), Vec2(-20.0f, 20.0f), Vec2(100.0f, 100.0f));
      // Covers x 50..350 and y 730..1030, so the touches at (200, 880) land on its centre.
      stick_ = &widget("Stick", Vec2(0.0f, 1.0f), Vec2(50.0f, -50.0f), Vec2(300.0f))
                    .AddComponent<Stick>();
      // Covers x 760..1160 and y 1000..1040, the range from which the slider test works out its
      // values.
      slider_ = &widget("Sensitivity", Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(400.0f, 40.0f))
                     .AddComponent<Slider>();
      slider_->target = counter_;
    });
    Resize(kReference);
  }

  // `window` is in pixels, while the feed takes the size in points first and in pixels second:
  // 2560 × 1440 at density 2 is 1280 × 720 points. The density is remembered because Click has to
  // convert too.
  void Resize(Vec2 window, float density = 1.0f) {
    feed_.setWindowSize(window / density, window);
    density_ = density;
  }

  // A click with the mouse at a point in window pixels.
  void Click(Vec2 at) { Click(at, at); }
  // Mouse events come in window points, so the pixels given are divided by the density that Resize
  // last set. A test that calls setWindowSize itself leaves that density unchanged.
  void Click(Vec2 down, Vec2 up) {
    feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, down.x / density_, down.y / density_));
    feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, up.x / density_, up.y / density_));
  }
  // Ends a frame as the game loop would: the feed finishes its batch of events first, then the
  // input latches, and only after that do the names and axes show what happened.
  void Latch() {
    feed_.FinishEvents();
    input_.Latch();
  }

  // The order of these members matters. The router is built from the engine and the feed from the
  // input and the router, and members are built in the order they are declared, whatever the
  // constructor's list says.
  Engine engine_;
  Input input_;
  PointerRouter router_;
  SdlInputFeed feed_;
  // These point at components owned by the scene, so they hold only as long as that scene is
  // loaded.
  Counter* counter_ = nullptr;
  Button* disabled_ = nullptr;
  Stick* stick_ = nullptr;
  Slider* slider_ = nullptr;
  float density_ = 1.0f;
};

using Clicks = std::vector<std::string>;

// A covers x 820..1020 and B x 960..1160. So 880 is A alone, 1000 lies in the overlap and goes to
// B on top, 1100 is B alone, and the corner hits nothing.
TEST_F(SdlInputFeedTest, TheTopmostButtonTakesTheClick) {
  Click(Vec2(880.0f, 540.0f));
  Click(Vec2(1000.0f, 540.0f));
  Click(Vec2(1100.0f, 540.0f));
  Click(Vec2(10.0f, 10.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"A", "B", "B"}));
}

TEST_F(SdlInputFeedTest, ADisabledButtonTakesNoClickAndShieldsTheOneBelow) {
  Click(Vec2(150.0f, 540.0f));
  EXPECT_TRUE(counter_->clicks.empty());
  disabled_->setInteractable(true);
  Click(Vec2(150.0f, 540.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"C"}));
  // Disabling a control still leaves it in the way, but an inactive object is not hit at all, so
  // the same point now reaches D.
  disabled_->gameObject().SetActive(false);
  Click(Vec2(150.0f, 540.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"C", "D"}));
}

TEST_F(SdlInputFeedTest, AButtonIsPressedFromItsPressToItsRelease) {
  const Button& pause = *engine_.scene()->Find("Pause")->GetComponent<Button>();
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1850.0f, 70.0f));
  EXPECT_TRUE(router_.IsPressing(pause));
  // Lifted far away from Pause: the press ends with the release wherever that happens, not only
  // when it happens over the button.
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10.0f, 10.0f));
  EXPECT_FALSE(router_.IsPressing(pause));
}

TEST_F(SdlInputFeedTest, AClickCountsOnlyWhenReleasedOverTheButtonPressed) {
  // The release at (1000, 900) is over no control, while the second click goes down on A and comes
  // up on B. Neither button may claim it.
  Click(Vec2(1000.0f, 540.0f), Vec2(1000.0f, 900.0f));
  Click(Vec2(880.0f, 540.0f), Vec2(1000.0f, 540.0f));
  EXPECT_TRUE(counter_->clicks.empty()) << "dragged off, or onto another button: no click";
  // Both points lie in B, which covers y 490..590, though they are 150 units apart. There is no
  // distance limit that would turn this click into a drag.
  Click(Vec2(1000.0f, 540.0f), Vec2(1150.0f, 580.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"B"})) << "moving within the button is still a click";
}

TEST_F(SdlInputFeedTest, AnchoredButtonsAreHitWhereTheyAreDrawnAtAnySize) {
  struct Window {
    Vec2 size;
    float density;
  };
  for (const Window window : {Window{kReference, 1.0f}, Window{{2560.0f, 1080.0f}, 1.0f},
                              Window{{1280.0f, 720.0f}, 1.0f}, Window{{2560.0f, 1440.0f}, 2.0f}}) {
    Resize(window.size, window.density);
    // The canvas follows the height alone, so a wider window shows more at the sides without
    // enlarging the controls. At 1280 × 720 the scale is 2/3 and the centre of Pause is about 46.7
    // pixels from the top and right edges.
    const float scale = window.size.y / 1080.0f;
    counter_->clicks.clear();
    Click(Vec2(window.size.x - 70.0f * scale, 70.0f * scale));
    EXPECT_EQ(counter_->clicks, (Clicks{"Pause"})) << window.size.x << "x" << window.size.y;
    Click(Vec2(window.size.x - 10.0f * scale, 70.0f * scale));
    EXPECT_EQ(counter_->clicks.size(), 1u) << "the 20-unit margin right of it takes nothing";
    Click(Vec2(window.size.x * 0.5f + 60.0f * scale, window.size.y * 0.5f));
    EXPECT_EQ(counter_->clicks.back(), "B") << "and the centre stays the centre";
  }
}

TEST_F(SdlInputFeedTest, InALetterboxedWindowPointersAreTakenWithinThePicture) {
  // An 800 × 800 window shows the picture in a band from y 175 to 625.
  feed_.setWindowSize(Vec2(800.0f), Vec2(800.0f), Rect{{0.0f, 175.0f}, {800.0f, 625.0f}});
  const float scale = 450.0f / 1080.0f;
  // The picture's offset is added to y: with a scale of about 0.417 the centre of Pause is near
  // (770.8, 204.2). Without the offset the point would lie in the black band.
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 800.0f - 70.0f * scale, 175.0f + 70.0f * scale));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 800.0f - 70.0f * scale, 175.0f + 70.0f * scale));
  EXPECT_EQ(counter_->clicks, (Clicks{"Pause"}));
  // A finger's fraction is of the whole window, bands included, hence the division by 800. The
  // point (425, 400) is the middle of the picture's height and 60 units right of its centre, on B.
  feed_.Handle(Finger(SDL_FINGERDOWN, 3, Vec2(400.0f + 60.0f * scale, 400.0f) / 800.0f));
  feed_.Handle(Finger(SDL_FINGERUP, 3, Vec2(400.0f + 60.0f * scale, 400.0f) / 800.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"Pause", "B"}));
  Click(Vec2(780.0f, 100.0f));
  EXPECT_EQ(counter_->clicks.size(), 2u) << "the black band above the picture takes nothing";
}

TEST_F(SdlInputFeedTest, OnScreenControlsGetPressAndReleaseWherePointersLift) {
  feed_.Handle(Finger(SDL_FINGERDOWN, 7, Vec2(200.0f, 880.0f) / kReference));
  EXPECT_EQ(stick_->downs, 1);
  // A second finger taps Pause while the first holds the stick.
  feed_.Handle(Finger(SDL_FINGERDOWN, 8, Vec2(1850.0f, 70.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERUP, 8, Vec2(1850.0f, 70.0f) / kReference));
  EXPECT_EQ(counter_->clicks, (Clicks{"Pause"}));
  // Each finger has its own held control, so lifting finger 8 must not release what finger 7
  // holds.
  EXPECT_EQ(stick_->ups, 0);
  feed_.Handle(Finger(SDL_FINGERMOTION, 7, Vec2(900.0f, 300.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERUP, 7, Vec2(900.0f, 300.0f) / kReference));
  EXPECT_EQ(stick_->ups, 1) << "released far from the stick, still its release";
}

TEST_F(SdlInputFeedTest, LosingFocusReleasesHeldControlsWithoutClicking) {
  feed_.Handle(Finger(SDL_FINGERDOWN, 1, Vec2(200.0f, 880.0f) / kReference));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  feed_.ReleaseAll();
  // The release arrives after the feed has let go of everything. It must find nothing held, or B
  // would be clicked by it.
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  EXPECT_EQ(stick_->ups, 1);
  EXPECT_TRUE(counter_->clicks.empty());
}

TEST_F(SdlInputFeedTest, ASliderFollowsThePointer) {
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 860.0f, 1020.0f));
  // The slider starts at x 760 and is 400 wide, so a press at 860 sets (860 - 760) / 400 = 0.25 at
  // once, with no drag needed.
  EXPECT_NEAR(slider_->value, 0.25f, 1e-3f);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 2000;
  motion.motion.y = 400;
  feed_.Handle(motion);
  // The pointer is both beyond the right end and far above the slider. It keeps following because
  // it was pressed there, and the value stops at 1.
  EXPECT_FLOAT_EQ(slider_->value, 1.0f) << "dragged past its end";
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 2000.0f, 400.0f));
  // One entry for the jump to 0.25 and one for the drag to 1. The release changes nothing and so
  // sends nothing.
  EXPECT_EQ(counter_->clicks, (Clicks{"Sensitivity", "Sensitivity"})) << "each change is sent";
}

// A stroke of one length on the glass drags a control as far on a screen of any density (a
// phone shows a CSS pixel with two or three of its own), by finger and by mouse alike.
TEST_F(SdlInputFeedTest, DragsReachControlsInWindowPointsAtAnyDensity) {
  const Vec2 points(960.0f, 540.0f);
  // This window is half the canvas's size in points, so the stick covers x 25..175 and y 365..515
  // and this is its centre.
  const Vec2 from(100.0f, 440.0f);  // on the stick, in points
  const Vec2 stroke(60.0f, -30.0f);
  for (const float density : {1.0f, 2.0f, 3.0f}) {
    // Only the pixels grow with the density; the size in points stays the same, and so do all the
    // events below. They are given in points already, which is why Click is not used.
    feed_.setWindowSize(points, points * density);
    stick_->drags.clear();
    feed_.Handle(Finger(SDL_FINGERDOWN, 4, from / points));
    feed_.Handle(Finger(SDL_FINGERMOTION, 4, (from + stroke) / points));
    feed_.Handle(Finger(SDL_FINGERUP, 4, (from + stroke) / points));
    feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, from.x, from.y));
    feed_.Handle(Motion(static_cast<int>(from.x + stroke.x), static_cast<int>(from.y + stroke.y),
                        static_cast<int>(stroke.x), static_cast<int>(stroke.y)));
    feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, from.x + stroke.x, from.y + stroke.y));
    // One drag from the finger and one from the mouse. An ASSERT, so that a missing drag is
    // reported before the loop compares the rest.
    ASSERT_EQ(stick_->drags.size(), 2u) << "density " << density;
    for (const Vec2 drag : stick_->drags) {
      // The drag is in points: at density 3 the stroke covers 180 by -90 pixels, yet the control
      // must still be told 60 by -30.
      EXPECT_NEAR(drag.x, stroke.x, 1e-3f) << "density " << density;
      EXPECT_NEAR(drag.y, stroke.y, 1e-3f) << "density " << density;
    }
  }
}

TEST_F(SdlInputFeedTest, TouchesAreNotAlsoSeenAsTheMiceSdlMakesOfThem) {
  SDL_Event fake = MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f);
  // SDL can send a mouse event alongside a touch, marked with this id. Taking both would press a
  // control twice for one tap, and this point is over B, so a click would show.
  fake.button.which = SDL_TOUCH_MOUSEID;
  feed_.Handle(fake);
  fake.type = SDL_MOUSEBUTTONUP;
  feed_.Handle(fake);
  EXPECT_TRUE(counter_->clicks.empty());
}

TEST_F(SdlInputFeedTest, KeysAndMouseButtonsAreTheNamedInputs) {
  feed_.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  feed_.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  feed_.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
  feed_.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_G));
  // The corner at (10, 10) holds no control, so these presses go to the game and not to the
  // interface.
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10.0f, 10.0f, SDL_BUTTON_RIGHT));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10.0f, 10.0f));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the precise amount is set and the whole-step field stays 0, so the feed has to read this
  // one. Two steps come out as 0.2 on the axis, a tenth for each.
  wheel.wheel.preciseY = 2.0f;
  feed_.Handle(wheel);
  Latch();
  EXPECT_TRUE(input_.BackKey());
  EXPECT_TRUE(input_.GetButtonDown("Back"));
  EXPECT_EQ(input_.GetAxis("Vertical"), 1.0f);
  EXPECT_EQ(input_.GetAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(input_.GetButton("ThrowGrenade"));
  EXPECT_TRUE(input_.GetButton("Aim"));
  EXPECT_TRUE(input_.GetButton("Fire1"));
  EXPECT_EQ(input_.GetAxis("Fire1"), 1.0f);
  EXPECT_NEAR(input_.GetAxis("Mouse Scroll Wheel"), 0.2f, 1e-6f);
  Latch();
  // Nothing was fed between the two latches. Held keys would carry over, but the wheel has no
  // release and has to fall back to 0 by itself.
  EXPECT_EQ(input_.GetAxis("Mouse Scroll Wheel"), 0.0f) << "the wheel is per frame";
  feed_.Handle(Key(SDL_KEYUP, SDL_SCANCODE_A));
  feed_.Handle(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10.0f, 10.0f));
  Latch();
  EXPECT_EQ(input_.GetAxis("Horizontal"), 0.0f);
  EXPECT_TRUE(input_.GetButtonUp("Back"));
  EXPECT_FALSE(input_.GetButton("Fire1"));
}

TEST_F(SdlInputFeedTest, AMousePressOnAControlDoesNotFire) {
  // The same button fires when pressed over an empty corner; here B takes the press, so the game
  // must not see it.
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  Latch();
  EXPECT_FALSE(input_.GetButton("Fire1"));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"B"}));
}

TEST_F(SdlInputFeedTest, ControlsRemovedWhileHeldAreLetGoSilently) {
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  // B disappears with its scene between the press and the release, so the router has to drop the
  // control it was holding. The counter belonged to that scene as well, which is why only the
  // router is asked afterwards.
  engine_.AddScene("other", [](Scene& scene) { scene.CreateObject("Empty"); });
  engine_.LoadScene(engine_.FindScene("other"));
  engine_.RunFrame();
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  EXPECT_FALSE(router_.IsHeld(0));
}

TEST_F(SdlInputFeedTest, ControllerButtonsAreTheNamedInputs) {
  struct Case {
    SDL_GameControllerButton button;
    const char* name;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, "Jump"},
      {SDL_CONTROLLER_BUTTON_B, "Crouch"},
      {SDL_CONTROLLER_BUTTON_X, "Reload"},
      {SDL_CONTROLLER_BUTTON_Y, "Switch Weapon"},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Sprint"},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Melee"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "ThrowGrenade"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Use"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "Camera Toggle"},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Lean Left"},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Lean Right"},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Prone"},
      {SDL_CONTROLLER_BUTTON_START, "Back"},
  };
  // Each button is latched down and then up in frames of its own, so GetButtonDown sees a new
  // press in every row and no name carries over to the next.
  for (const Case& c : cases) {
    feed_.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, c.button));
    Latch();
    EXPECT_TRUE(input_.GetButtonDown(c.name)) << c.name;
    feed_.Handle(PadButton(SDL_CONTROLLERBUTTONUP, c.button));
    Latch();
    EXPECT_FALSE(input_.GetButton(c.name)) << c.name;
  }
}

TEST_F(SdlInputFeedTest, SticksHaveADeadZoneAndTriggersAMarginBeforeTheyLetGo) {
  struct Case {
    SDL_GameControllerAxis axis;
    float position;
    const char* named;
    float expected;
  };
  // A push of 0.6 gives 0.5, as a dead zone of 0.2 with the rest stretched to the full range does:
  // (0.6 - 0.2) / 0.8. The 0.15 push falls inside it. SDL's y grows downwards, so both vertical
  // axes change sign.
  const Case sticks[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 0.15f, "Horizontal", 0.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, -1.0f, "Horizontal", -1.0f},
      {SDL_CONTROLLER_AXIS_LEFTY, -1.0f, "Vertical", 1.0f},  // pushed away: forward
      {SDL_CONTROLLER_AXIS_RIGHTX, 0.6f, "Gamepad Look X", 0.5f},
      {SDL_CONTROLLER_AXIS_RIGHTY, 0.6f, "Gamepad Look Y", -0.5f},  // pulled back: look down
  };
  for (const Case& c : sticks) {
    feed_.Handle(PadAxis(c.axis, c.position));
    Latch();
    EXPECT_NEAR(input_.GetAxis(c.named), c.expected, 1e-4f) << c.named << " at " << c.position;
    // Puts the stick back in the middle, so that the next row does not add to what this one left
    // behind.
    feed_.Handle(PadAxis(c.axis, 0.0f));
  }

  struct Pull {
    float position;
    bool held;
  };
  for (const auto& [axis, name] : {std::pair{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Fire1"},
                                   std::pair{SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Aim"}}) {
    // The order of the pulls is the point. 0.4 is up when coming from rest, still down after 0.6
    // and up again after 0.2: the button goes down somewhere between 0.4 and 0.6 and lets go
    // between 0.2 and 0.4, so a finger trembling near one value does not fire repeatedly.
    for (const Pull pull : {Pull{0.4f, false}, Pull{0.6f, true}, Pull{0.4f, true},
                            Pull{0.2f, false}, Pull{0.4f, false}}) {
      feed_.Handle(PadAxis(axis, pull.position));
      Latch();
      EXPECT_EQ(input_.GetButton(name), pull.held) << name << " at " << pull.position;
      // The axis has no such memory. It starts after the first 0.05 of the travel and is stretched
      // to reach 1, so a pull of 0.4 reads about 0.368 whether or not the button is down.
      EXPECT_NEAR(input_.GetAxis(name), (pull.position - 0.05f) / 0.95f, 1e-4f) << name;
    }
  }
}

TEST_F(SdlInputFeedTest, ANameIsHeldWhileAnyDeviceHoldsItAndUnpluggingLetsGo) {
  feed_.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  feed_.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  // A second controller, with id 9, holds the same button as the default one. Their states must be
  // kept apart for the checks below to pass.
  feed_.Handle(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, 9));
  feed_.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  feed_.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f, 9));
  Latch();
  EXPECT_EQ(input_.GetAxis("Horizontal"), 0.0f) << "the key right and the stick left";
  feed_.Handle(Key(SDL_KEYUP, SDL_SCANCODE_SPACE));
  feed_.Handle(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
  Latch();
  EXPECT_TRUE(input_.GetButton("Jump")) << "the second controller still holds it";
  // No button or axis event comes before the removal, so the feed itself has to let go of the A
  // button and centre the stick that controller 9 had pushed.
  feed_.Handle(PadRemoved(9));
  Latch();
  EXPECT_FALSE(input_.GetButton("Jump"));
  EXPECT_EQ(input_.GetAxis("Horizontal"), 1.0f) << "its stick went with it";
}

// A controller as SDL itself reports it: a virtual one, plugged in and out.
TEST_F(SdlInputFeedTest, AControllerPluggedInAndOutWhilePlaying) {
  // Some machines have no controller support to start, and there the test is skipped instead of
  // failing.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    GTEST_SKIP() << "no game controller support: " << SDL_GetError();
  }
  // Does one frame as the game would: lets SDL gather its events, hands the whole queue to the
  // feed, then latches.
  const auto pump = [&] {
    SDL_Event event;
    SDL_PumpEvents();
    while (SDL_PollEvent(&event) != 0)
      feed_.Handle(event);
    Latch();
  };
  SDL_VirtualJoystickDesc description{};
  // SDL checks this field against the version it knows and refuses a description without it.
  description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  description.naxes = SDL_CONTROLLER_AXIS_MAX;
  description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  const int device = SDL_JoystickAttachVirtualEx(&description);
  ASSERT_GE(device, 0) << SDL_GetError();
  // Hands the feed the event that announces the device, so that it can open the controller before
  // any button is set.
  pump();
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  // SDL finds a joystick by instance id only once it has been opened, and the test never opens it,
  // so a result here also shows that the feed did.
  ASSERT_NE(joystick, nullptr);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  // The lowest value SDL can give, slightly beyond -32767. The axis is compared with exactly 1
  // below, so it must not go over.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  pump();
  EXPECT_TRUE(input_.GetButtonDown("Back")) << "Start is the back key";
  EXPECT_TRUE(input_.GetButton("Fire1"));
  EXPECT_EQ(input_.GetAxis("Vertical"), 1.0f);
  // Unplugged with everything still held; the next pump has to bring all of it back to rest.
  SDL_JoystickDetachVirtual(device);
  pump();
  EXPECT_FALSE(input_.GetButton("Back"));
  EXPECT_FALSE(input_.GetButton("Fire1"));
  EXPECT_EQ(input_.GetAxis("Vertical"), 0.0f);
  // The feed's controllers are closed while the subsystem still runs, before it is shut down under
  // them.
  feed_.CloseControllers();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(SdlInputFeedTest, WhileCapturedTheMouseIsTheGamesAlone) {
  feed_.setPointerCaptured(true);
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  feed_.Handle(Motion(1000, 540, 30, -20));
  Latch();
  EXPECT_TRUE(input_.GetButton("Fire1")) << "a click over a button fires";
  // A tenth for each unit of relative movement: 30 gives 3. For y the sign turns, since SDL counts
  // downwards, so -20 gives 2. The pointer's own position plays no part.
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), 2.0f);
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  feed_.Handle(Finger(SDL_FINGERDOWN, 2, Vec2(200.0f, 880.0f) / kReference));
  Latch();
  EXPECT_FALSE(input_.GetButton("Fire1"));
  EXPECT_TRUE(counter_->clicks.empty()) << "and clicks nothing";
  EXPECT_EQ(stick_->downs, 1) << "fingers still reach the touch controls";

  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  Latch();
  // The capture ends between press and release. The release then arrives as an ordinary one over
  // B, and must both end the shot and leave B unclicked.
  feed_.setPointerCaptured(false);  // paused with the button down
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  Latch();
  EXPECT_FALSE(input_.GetButton("Fire1"));
  EXPECT_TRUE(counter_->clicks.empty()) << "a press the interface never saw is no click";
  Click(Vec2(1000.0f, 540.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"B"})) << "given back, the mouse clicks again";
}

TEST_F(SdlInputFeedTest, APressAsTheCaptureBeginsIsTheInterfacesLastClickNotAShot) {
  struct Case {
    // Signed, because a press can be older than the capture and still be handled after it began.
    Sint64 offset;  // of the press from the capture's start, in milliseconds
    bool fires;
  };
  constexpr Uint32 kCaptured = 5000;
  // Presses up to 299 ms after the start are swallowed and one at 300 fires, so the limit itself
  // is outside the quiet time. In the first row the press is at 4960 against a start of 5000,
  // where a plain unsigned difference would wrap round to a huge number and count as long after.
  for (const Case& c : {Case{-40, false}, Case{0, false}, Case{250, false}, Case{299, false},
                        Case{300, true}, Case{2000, true}}) {
    // Ended and begun again for each row, so that every press is measured from a fresh start.
    feed_.setPointerCaptured(false);
    feed_.setPointerCaptured(true, kCaptured);
    SDL_Event press = MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f);
    press.button.timestamp = static_cast<Uint32>(kCaptured + c.offset);
    feed_.Handle(press);
    Latch();
    EXPECT_EQ(input_.GetButton("Fire1"), c.fires) << c.offset << " ms";
    SDL_Event lift = MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f);
    // In the row at 250 ms the release comes at 350, past the quiet time. A release must not bring
    // back a press that was swallowed, neither as a shot nor as a click.
    lift.button.timestamp = press.button.timestamp + 100;
    feed_.Handle(lift);
    Latch();
    EXPECT_FALSE(input_.GetButton("Fire1")) << c.offset << " ms";
    EXPECT_TRUE(counter_->clicks.empty()) << "never a click on the interface";
  }
}

TEST_F(SdlInputFeedTest, ATouchPadFollowsThePointerThatHoldsIt) {
  feed_.Handle(Finger(SDL_FINGERDOWN, 4, Vec2(200.0f, 880.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERMOTION, 4, Vec2(230.0f, 860.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERMOTION, 4, Vec2(1230.0f, 860.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERUP, 4, Vec2(1230.0f, 860.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERMOTION, 4, Vec2(1250.0f, 860.0f) / kReference));
  ASSERT_EQ(stick_->drags.size(), 2u) << "no drag once lifted";
  // Each drag is the step since the last event, not the distance from the press: the second is
  // 1230 - 230 = 1000, where counting from the press would give 1030.
  EXPECT_NEAR(stick_->drags[0].x, 30.0f, 1e-3f);
  EXPECT_NEAR(stick_->drags[0].y, -20.0f, 1e-3f);
  EXPECT_NEAR(stick_->drags[1].x, 1000.0f, 1e-3f) << "off the pad, still its drag";
}

}  // namespace
}  // namespace fo
