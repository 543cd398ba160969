// Mouse clicks, touches and keys as the window hands them over: SDL events through the input
// feed to the interface's controls and the named inputs.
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

class Counter : public Component, public ClickHandler {
 public:
  FO_COMPONENT(Counter)
  void OnClick(GameObject& control) override { clicks.push_back(control.name()); }
  std::vector<std::string> clicks;
};

class Stick : public Component, public PointerHandler {
 public:
  FO_COMPONENT(Stick)
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  int downs = 0;
  int ups = 0;
};

constexpr Vec2 kReference(1920.0f, 1080.0f);

SDL_Event MouseButton(Uint32 type, float x, float y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = 0;
  event.button.x = static_cast<Sint32>(x);
  event.button.y = static_cast<Sint32>(y);
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, Vec2 fraction) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = fraction.x;
  event.tfinger.y = fraction.y;
  return event;
}

SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = code;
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
      disabled_ = button("C", Vec2(0.0f, 0.5f), Vec2(100.0f, 0.0f), Vec2(200.0f, 100.0f));
      disabled_->setInteractable(false);
      button("Pause", Vec2(1.0f, 0.0f), Vec2(-20.0f, 20.0f), Vec2(100.0f, 100.0f));
      stick_ = &widget("Stick", Vec2(0.0f, 1.0f), Vec2(50.0f, -50.0f), Vec2(300.0f))
                    .AddComponent<Stick>();
      slider_ = &widget("Sensitivity", Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(400.0f, 40.0f))
                     .AddComponent<Slider>();
      slider_->target = counter_;
    });
    Resize(kReference);
  }

  void Resize(Vec2 window, float density = 1.0f) {
    feed_.setWindowSize(window / density, window);
    density_ = density;
  }

  // A click with the mouse at a point in window pixels.
  void Click(Vec2 at) { Click(at, at); }
  void Click(Vec2 down, Vec2 up) {
    feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, down.x / density_, down.y / density_));
    feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, up.x / density_, up.y / density_));
  }
  void Latch() {
    feed_.FinishEvents();
    input_.Latch();
  }

  Engine engine_;
  Input input_;
  PointerRouter router_;
  SdlInputFeed feed_;
  Counter* counter_ = nullptr;
  Button* disabled_ = nullptr;
  Stick* stick_ = nullptr;
  Slider* slider_ = nullptr;
  float density_ = 1.0f;
};

using Clicks = std::vector<std::string>;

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
  disabled_->gameObject().SetActive(false);
  Click(Vec2(150.0f, 540.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"C", "D"}));
}

TEST_F(SdlInputFeedTest, AButtonIsPressedFromItsPressToItsRelease) {
  const Button& pause = *engine_.scene()->Find("Pause")->GetComponent<Button>();
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1850.0f, 70.0f));
  EXPECT_TRUE(router_.IsPressing(pause));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10.0f, 10.0f));
  EXPECT_FALSE(router_.IsPressing(pause));
}

TEST_F(SdlInputFeedTest, AClickCountsOnlyWhenReleasedOverTheButtonPressed) {
  Click(Vec2(1000.0f, 540.0f), Vec2(1000.0f, 900.0f));
  Click(Vec2(880.0f, 540.0f), Vec2(1000.0f, 540.0f));
  EXPECT_TRUE(counter_->clicks.empty()) << "dragged off, or onto another button: no click";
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
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 800.0f - 70.0f * scale, 175.0f + 70.0f * scale));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 800.0f - 70.0f * scale, 175.0f + 70.0f * scale));
  EXPECT_EQ(counter_->clicks, (Clicks{"Pause"}));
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
  EXPECT_EQ(stick_->ups, 0);
  feed_.Handle(Finger(SDL_FINGERMOTION, 7, Vec2(900.0f, 300.0f) / kReference));
  feed_.Handle(Finger(SDL_FINGERUP, 7, Vec2(900.0f, 300.0f) / kReference));
  EXPECT_EQ(stick_->ups, 1) << "released far from the stick, still its release";
}

TEST_F(SdlInputFeedTest, LosingFocusReleasesHeldControlsWithoutClicking) {
  feed_.Handle(Finger(SDL_FINGERDOWN, 1, Vec2(200.0f, 880.0f) / kReference));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  feed_.ReleaseAll();
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  EXPECT_EQ(stick_->ups, 1);
  EXPECT_TRUE(counter_->clicks.empty());
}

TEST_F(SdlInputFeedTest, ASliderFollowsThePointer) {
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 860.0f, 1020.0f));
  EXPECT_NEAR(slider_->value, 0.25f, 1e-3f);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 2000;
  motion.motion.y = 400;
  feed_.Handle(motion);
  EXPECT_FLOAT_EQ(slider_->value, 1.0f) << "dragged past its end";
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 2000.0f, 400.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"Sensitivity", "Sensitivity"})) << "each change is sent";
}

TEST_F(SdlInputFeedTest, TouchesAreNotAlsoSeenAsTheMiceSdlMakesOfThem) {
  SDL_Event fake = MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f);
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
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10.0f, 10.0f, SDL_BUTTON_RIGHT));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10.0f, 10.0f));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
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
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  Latch();
  EXPECT_FALSE(input_.GetButton("Fire1"));
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  EXPECT_EQ(counter_->clicks, (Clicks{"B"}));
}

TEST_F(SdlInputFeedTest, ControlsRemovedWhileHeldAreLetGoSilently) {
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1000.0f, 540.0f));
  engine_.AddScene("other", [](Scene& scene) { scene.CreateObject("Empty"); });
  engine_.LoadScene(engine_.FindScene("other"));
  engine_.RunFrame();
  feed_.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1000.0f, 540.0f));
  EXPECT_FALSE(router_.IsHeld(0));
}

}  // namespace
}  // namespace fo
