// Buttons and sliders: who hears a click or a change, and when nobody does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/CoreTestSupport.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using testing::LoadTestScene;

// A panel as the game writes one: it dispatches on the clicked control's name.
class Panel : public Component, public ClickHandler {
 public:
  // Each click is recorded twice, by name and by address, in the same order. The names make
  // readable expectations, and the pointers show that the very object clicked was handed over, not
  // another with the same name.
  FO_COMPONENT(Panel)
  void OnClick(GameObject& control) override {
    clicks.push_back(control.name());
    controls.push_back(&control);
  }
  std::vector<std::string> clicks;
  std::vector<GameObject*> controls;
};

// The raw pointers refer to objects in the engine's scene, so they are good only while this
// struct's engine lives. The panel sits on the canvas, above the group holding the button, so a
// test can hide the group without hiding the panel.
struct ButtonScene {
  Engine engine;
  Panel* panel = nullptr;
  GameObject* group = nullptr;
  Button* button = nullptr;

  ButtonScene() {
    LoadTestScene(engine, [this](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      panel = &canvas.AddComponent<Panel>();
      group = &canvas.AddChild("Group");
      GameObject& play = group->AddChild("Play");
      button = &play.AddComponent<Button>();
      button->target = panel;
    });
  }
};

TEST(Button, ClickReachesTheTargetWithTheButtonsObjectThenTheListeners) {
  ButtonScene ui;
  std::vector<std::string> order;
  // The listener notes how many clicks the panel has recorded when it runs. Had it run before
  // OnClick, the entry would read "sound:0" instead of "sound:1".
  ui.button->AddListener(
      [&] { order.push_back("sound:" + std::to_string(ui.panel->clicks.size())); });

  EXPECT_TRUE(ui.button->Click());
  ASSERT_THAT(ui.panel->clicks, ElementsAre("Play"));
  EXPECT_EQ(ui.panel->controls[0], &ui.button->gameObject());
  EXPECT_THAT(order, ElementsAre("sound:1")) << "the listener runs after the panel's OnClick";
}

TEST(Button, NothingHearsAButtonThatCannotBeClicked) {
  struct Case {
    const char* name;
    void (*prepare)(ButtonScene&);
  };
  const Case cases[] = {
      {"not interactable", [](ButtonScene& ui) { ui.button->setInteractable(false); }},
      {"its object hidden", [](ButtonScene& ui) { ui.button->gameObject().SetActive(false); }},
      {"a parent hidden", [](ButtonScene& ui) { ui.group->SetActive(false); }},
      {"the component disabled", [](ButtonScene& ui) { ui.button->setEnabled(false); }},
  };
  // A fresh scene for each case keeps one way of blocking the button from carrying over and hiding
  // a failure in the next.
  for (const Case& c : cases) {
    ButtonScene ui;
    int heard = 0;
    ui.button->AddListener([&] { ++heard; });
    c.prepare(ui);
    EXPECT_FALSE(ui.button->Click()) << c.name;
    EXPECT_TRUE(ui.panel->clicks.empty()) << c.name;
    EXPECT_EQ(heard, 0) << c.name;
  }
}

TEST(Button, ATargetThatIsNoClickHandlerIsSkippedButListenersStillHear) {
  ButtonScene ui;
  // Click still returns true here, so its result says that the button accepted the click, not that
  // a target handled it.
  ui.button->target = &ui.group->AddComponent<Canvas>();  // a component, but no ClickHandler
  int heard = 0;
  ui.button->AddListener([&] { ++heard; });
  EXPECT_TRUE(ui.button->Click());
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(ui.panel->clicks.empty());
}

TEST(Button, ListenersChangedDuringAClickTakeEffectAfterIt) {
  ButtonScene ui;
  std::vector<std::string> heard;
  // The listener adds another while the click is being delivered. The new one must wait for a
  // later click, so "added" is absent after this one.
  ui.button->AddListener([&] {
    heard.push_back("first");
    ui.button->AddListener([&] { heard.push_back("added"); });
  });
  ui.button->Click();
  EXPECT_THAT(heard, ElementsAre("first"));
  heard.clear();
  // Drops both the first listener and the one it added, so the second half starts with an empty
  // list.
  ui.button->RemoveAllListeners();
  ui.button->AddListener([&] {
    heard.push_back("clearing");
    ui.button->RemoveAllListeners();
  });
  ui.button->AddListener([&] { heard.push_back("after the clear"); });
  // Over two clicks only one entry appears. Clearing silences the listener still waiting in the
  // same click, and the second click finds none left.
  ui.button->Click();
  ui.button->Click();
  EXPECT_THAT(heard, ElementsAre("clearing"));
}

TEST(Button, ScriptValueIsInteractableOrDisabled) {
  ButtonScene ui;
  EXPECT_EQ(ui.button->ScriptValue(), "interactable");
  EXPECT_TRUE(ui.button->SetScriptValue("disabled"));
  EXPECT_FALSE(ui.button->interactable);
  EXPECT_EQ(ui.button->ScriptValue(), "disabled");
  // Unknown text is refused with false and leaves the button as it was, here still disabled.
  EXPECT_FALSE(ui.button->SetScriptValue("shown"));
  EXPECT_FALSE(ui.button->interactable);
  EXPECT_THAT(FieldNames(*ui.button), ElementsAre("interactable", "disabledIsChosen", "target"));
  EXPECT_EQ(FieldValueText(*FindField(*ui.button, "target")), "shown");
}

// The starting value 0.5 lies strictly inside 0.1 to 0.9, so a clamp to either end shows up as a
// change.
struct SliderScene {
  Engine engine;
  Panel* panel = nullptr;
  Slider* slider = nullptr;

  SliderScene() {
    LoadTestScene(engine, [this](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      panel = &canvas.AddComponent<Panel>();
      slider = &canvas.AddChild("Sensitivity").AddComponent<Slider>();
      slider->minValue = 0.1f;
      slider->maxValue = 0.9f;
      slider->value = 0.5f;
      slider->target = panel;
    });
  }
};

TEST(Slider, ValuesAreClampedToTheRange) {
  struct Case {
    float given;
    float kept;
  };
  const Case cases[] = {{0.25f, 0.25f}, {-3.0f, 0.1f}, {0.1f, 0.1f}, {0.9f, 0.9f}, {7.0f, 0.9f}};
  for (const Case& c : cases) {
    SliderScene ui;
    ui.slider->SetValue(c.given);
    EXPECT_EQ(ui.slider->value, c.kept) << c.given;
    ui.slider->SetValueWithoutNotify(c.given);
    EXPECT_EQ(ui.slider->value, c.kept) << c.given;
    // Written straight to the field, so the value checked after Slide cannot be left over from the
    // two setters above.
    ui.slider->value = 0.5f;
    ui.slider->Slide(c.given);
    EXPECT_EQ(ui.slider->value, c.kept) << c.given;
  }
  SliderScene reversed;
  // The range now runs from 0.9 down to 0.1, yet 2.0 must still land on the larger end.
  std::swap(reversed.slider->minValue, reversed.slider->maxValue);
  reversed.slider->SetValue(2.0f);
  EXPECT_EQ(reversed.slider->value, 0.9f) << "a range given backwards still clamps";
  // Every ordered comparison with NaN is false, so clamping alone cannot be relied on to reject
  // it. The 0.9 from the previous call must stay.
  reversed.slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(reversed.slider->value, 0.9f) << "not a number is ignored";
}

TEST(Slider, WhoIsToldOfAChange) {
  SliderScene ui;
  // This moves the value from 0.5 to 0.3, a real change, so the panel's silence comes from the
  // setter and not from an unchanged value.
  ui.slider->SetValueWithoutNotify(0.3f);
  EXPECT_TRUE(ui.panel->clicks.empty()) << "showing a stored value sends nothing";
  ui.slider->SetValue(0.3f);
  EXPECT_TRUE(ui.panel->clicks.empty()) << "SetValue to the same value sends nothing";
  ui.slider->SetValue(0.4f);
  EXPECT_THAT(ui.panel->clicks, ElementsAre("Sensitivity"));
  EXPECT_EQ(ui.panel->controls[0], &ui.slider->gameObject());
  ui.slider->Slide(0.4f);
  EXPECT_EQ(ui.panel->clicks.size(), 2u) << "a drag always sends, changed or not";
  ui.slider->Slide(5.0f);
  EXPECT_EQ(ui.panel->clicks.size(), 3u);
  EXPECT_EQ(ui.slider->value, 0.9f) << "the panel reads the clamped value";
}

TEST(Slider, ADragNeedsAShownInteractableSlider) {
  SliderScene ui;
  ui.slider->interactable = false;
  EXPECT_FALSE(ui.slider->Slide(0.2f));
  // Made interactable again first, so the second refusal can only come from the hidden object.
  ui.slider->interactable = true;
  ui.slider->gameObject().SetActive(false);
  EXPECT_FALSE(ui.slider->Slide(0.2f));
  EXPECT_EQ(ui.slider->value, 0.5f);
  EXPECT_TRUE(ui.panel->clicks.empty());
}

TEST(Slider, ScriptValueIsTheShortestRealText) {
  SliderScene ui;
  // 0.125 is exact in binary, while 0.7 is not; reading "0.7" must still give the same nearest
  // float as the literal 0.7f.
  ui.slider->SetValueWithoutNotify(0.125f);
  EXPECT_EQ(ui.slider->ScriptValue(), "0.125");
  EXPECT_TRUE(ui.slider->SetScriptValue("0.7"));
  EXPECT_EQ(ui.slider->value, 0.7f);
  EXPECT_THAT(ui.panel->clicks, ElementsAre("Sensitivity")) << "setting from a script is SetValue";
  EXPECT_FALSE(ui.slider->SetScriptValue("high"));
  // ElementsAre checks order as well as content, so reordering the slider's fields fails here too.
  EXPECT_THAT(FieldNames(*ui.slider),
              ElementsAre("minValue", "maxValue", "value", "interactable", "target"));
}

}  // namespace
}  // namespace fo
