// The weapon switch over both sets: the carried firearms in their numbers, then the knife, round
// again; the messages a second-set weapon is told; the firearm's close combat with the switcher.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2TestSupport.h"

namespace fo {
namespace {

using testing::CombatWorld;
using ::testing::ElementsAre;

// Notes the messages a weapon of the second set is told, with whether it was shown then.
class Told : public Component {
 public:
  FO_COMPONENT(Told)
  std::vector<std::string> heard;
  bool OnMessage(const Message& message) override {
    if (!message.Is("doRetract") && !message.Is("doNormal") && !message.Is("melee")) return false;
    // The name is copied into a string of its own, in order of arrival, so a test can check both
    // which messages came and their sequence.
    heard.emplace_back(message.name);
    return true;
  }
};

struct Switch : ::testing::Test {
  CombatWorld world;
  InputState* input = nullptr;
  PlayerArsenal* arsenal = nullptr;
  WeaponSwitcher* switcher = nullptr;
  GameObject* knife = nullptr;
  Told* knifeTold = nullptr;

  // The player holds the input and the switcher, and the holder below has both sets: four firearms
  // in the arsenal and one knife in the switcher's own list.
  Switch() {
    GameObject& player = world.scene().CreateObject("Player");
    input = &player.AddComponent<InputState>();
    GameObject& holder = player.AddChild("Weapons");
    arsenal = &holder.AddComponent<PlayerArsenal>();
    for (int n = 1; n <= 4; ++n) {
      GameObject& firearm = holder.AddChild("Weapon" + std::to_string(n));
      auto& weapon = firearm.AddComponent<WeaponHandler>();
      weapon.weaponNumber = n;
      // Weapons 2 and 4 exist but are not carried, so a switch has to skip over a gap in the
      // numbers as well as the last firearm.
      weapon.carried = n == 1 || n == 3;
      arsenal->weapons.emplace_back(weapon);
      // Every firearm has its own melee object, so the right one must be found below the firearm
      // in hand.
      firearm.AddChild("Melee").AddComponent<Told>();
    }
    knife = &holder.AddChild("Knife");
    knifeTold = &knife->AddComponent<Told>();
    switcher = &player.AddComponent<WeaponSwitcher>();
    switcher->arsenal = arsenal;
    switcher->inputState = input;
    switcher->weapons.emplace_back(knife);
    // After this frame the first carried firearm is in hand, which is where the tests start.
    world.Frames(1);
  }
  // Presses the switch once and lets the switch finish.
  void Next() {
    // The button is down for a single frame and then up, which makes one press. The wait is longer
    // than retractTime because a weapon being put away stays shown for that long.
    world.input().SetButton("Switch Weapon", true);
    world.Frames(1);
    world.input().SetButton("Switch Weapon", false);
    world.Seconds(switcher->retractTime + 0.1);
  }
  std::string InHand() const {
    // The switcher is asked first: the arsenal goes on naming a current firearm while the knife is
    // out. That firearm counts as in hand only if it is active, so a lowered one gives "nothing".
    if (GameObject* weapon = switcher->CurrentWeapon()) return weapon->name();
    const WeaponHandler* firearm = arsenal->CurrentWeapon();
    return firearm != nullptr && firearm->gameObject().activeInHierarchy()
               ? firearm->gameObject().name()
               : "nothing";
  }
};

TEST_F(Switch, ThePressGoesThroughTheCarriedFirearmsThenTheKnifeAndRoundAgain) {
  EXPECT_EQ(InHand(), "Weapon1");
  EXPECT_FALSE(knife->activeSelf());
  std::vector<std::string> seen;
  // Starting from Weapon1, the third press comes back to it, and the fourth shows that the second
  // round begins like the first.
  for (int i = 0; i < 4; ++i) {
    Next();
    seen.push_back(InHand());
  }
  EXPECT_THAT(seen, ElementsAre("Weapon3", "Knife", "Weapon1", "Weapon3"));
}

TEST_F(Switch, TheKnifeIsToldWhenItIsOutAndWhenItIsPutAwayAndHiddenInBetween) {
  // The first press gives Weapon3 and the second the knife.
  Next();
  Next();
  ASSERT_EQ(InHand(), "Knife");
  EXPECT_THAT(knifeTold->heard, ElementsAre("doNormal"));
  EXPECT_FALSE(arsenal->CurrentWeapon()->gameObject().activeSelf()) << "the firearm is put away";
  // A weapon's own button picks it directly, without going round.
  world.input().SetButton("Weapon1", true);
  world.Frames(1);
  world.input().SetButton("Weapon1", false);
  // The retract message comes in the frame of the press, while the knife is still shown. It is
  // hidden once retractTime has passed, and then the firearm is out.
  EXPECT_THAT(knifeTold->heard, ElementsAre("doNormal", "doRetract"));
  EXPECT_TRUE(knife->activeSelf()) << "shown while it is put away";
  world.Seconds(switcher->retractTime + 0.05);
  EXPECT_FALSE(knife->activeSelf());
  EXPECT_EQ(InHand(), "Weapon1");
}

TEST_F(Switch, TheAmmunitionTableIsMadeOnceAndTheWeaponInHandsEntryChanged) {
  // The table gets an entry for the knife, but with a firearm in hand there is no entry to change,
  // so the -1 is dropped and the 0 stays.
  switcher->PrepareAmmo(-1);
  EXPECT_THAT(switcher->ammo, ElementsAre(0)) << "no second-set weapon in hand yet";
  Next();
  Next();
  // Both calls now change the knife's entry: 0 - 1 - 1 = -2. A table made anew by the second call
  // would end at -1.
  switcher->PrepareAmmo(-1);
  switcher->PrepareAmmo(-1);
  EXPECT_THAT(switcher->ammo, ElementsAre(-2));
}

TEST_F(Switch, MeleeWithAFirearmShowsItsMeleeObjectAndTellsIt) {
  GameObject* melee = arsenal->CurrentWeapon()->gameObject().FindChild("Melee");
  // Hidden first, so that finding it active afterwards shows the switcher turned it on.
  melee->SetActive(false);
  world.input().SetButton("Melee", true);
  world.Frames(1);
  world.input().SetButton("Melee", false);
  EXPECT_TRUE(melee->activeSelf());
  EXPECT_THAT(melee->GetComponent<Told>()->heard, ElementsAre("melee"));
  // Further frames would reveal a message repeated for as long as the melee object is shown.
  world.Frames(5);
  EXPECT_THAT(melee->GetComponent<Told>()->heard, ElementsAre("melee")) << "once a press";
}

// The hand starts inactive, is shown for the throw of 0.8 seconds and is hidden again when the
// firearm returns.
TEST_F(Switch, TheOffHandThrowsWhileTheFirearmIsLoweredAtMostOnceASecond) {
  GameObject& hand = world.scene().CreateObject("GrenadeThrower");
  auto controller = std::make_shared<AnimatorController>();
  controller->clips.push_back({"Throw", 0.8f, false, {}});
  controller->states.push_back({"Idle", -1, 1.0f});
  controller->states.push_back({"throwAnim", 0, 1.0f});
  hand.AddComponent<Animator>().controller = controller;
  hand.SetActive(false);
  switcher->grenadeThrower = &hand;
  // Two grenades, so that the second throw can be held back by the time and not by an empty
  // supply.
  switcher->grenade = 2;
  world.input().SetButton("ThrowGrenade", true);
  world.Frames(1);
  world.input().SetButton("ThrowGrenade", false);
  EXPECT_TRUE(switcher->throwing);
  EXPECT_TRUE(hand.activeSelf());
  EXPECT_EQ(InHand(), "nothing") << "the firearm is lowered";
  const float first = switcher->lastGrenade;
  // 51 frames, just more than the 48 of the throw's clip.
  world.Seconds(0.85);
  EXPECT_FALSE(switcher->throwing);
  EXPECT_FALSE(hand.activeSelf());
  EXPECT_EQ(InHand(), "Weapon1");
  // The button is pressed about 0.87 seconds after the first throw and is kept down from here on.
  world.input().SetButton("ThrowGrenade", true);
  world.Frames(1);
  EXPECT_FALSE(switcher->throwing) << "not within a second of the last";
  // Twelve more frames pass the one-second limit, and the button still held down starts the throw
  // without a new press.
  world.Seconds(0.2);
  EXPECT_TRUE(switcher->throwing);
  EXPECT_GT(switcher->lastGrenade, first);
}

}  // namespace
}  // namespace fo
