// The knife over frames: the strike 0.3 s after a slash, one animation at a time, the grenade's
// refusals, the retracted pose winning over the running one, and what it keeps of the display
// and the cameras.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/ModelAnimation.h"
#include "platform/audio/Audio.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/Kit2TestSupport.h"
#include "platform/render/Camera.h"
#include "player_view/knife.h"

namespace fo {
namespace {

using testing::CombatWorld;
using testing::DamageTaker;

// The tests stop 0.05 s short of and past these lengths, so changing one shifts what those waits
// prove.
constexpr float kSlashLength = 0.5f;
constexpr float kSwitchLength = 0.35f;
constexpr float kThrowLength = 0.8f;

ModelClip Still(std::string name, float length) {
  return {std::move(name), length, {{0.0f, Vec3(0.0f), Vec3(0.0f)}}};
}

// Each test gets a fresh world with a player at the origin looking along +z. The constructor
// assembles everything while the player is inactive, activates it once the references are set,
// selects the knife and waits, so a test starts with the knife in hand and no animation running.
struct KnifeFixture : ::testing::Test {
  CombatWorld world;
  GameObject* player = nullptr;
  WeaponSwitcher* switcher = nullptr;
  BodyController* body = nullptr;
  HitScanner* striker = nullptr;
  GameObject* thrower = nullptr;
  Camera* mainCamera = nullptr;
  knife* blade = nullptr;

  KnifeFixture() {
    // One unit thick and centred at -0.5, so its top face lies at y = 0, under the player's
    // origin.
    world.Box({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, "Ground");
    player = &world.scene().CreateObject("Player");
    player->SetActive(false);  // put together whole, as a scene's builder does
    player->setTag("Player");
    switcher = &player->AddComponent<WeaponSwitcher>();
    body = &player->AddComponent<BodyController>();
    GameObject& camera = player->AddChild("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    mainCamera = &camera.AddComponent<Camera>();
    // A starting value for the last test, which expects it to have moved to the knife's normalFOV.
    mainCamera->fieldOfView = 40.0f;
    striker = &camera.AddChild("Striker").AddComponent<HitScanner>();
    thrower = &camera.AddChild("GrenadeThrower");
    auto controller = std::make_shared<AnimatorController>();
    controller->clips.push_back({"Throw", kThrowLength, false, {}});
    controller->states.push_back({"Idle", -1, 1.0f});
    controller->states.push_back({"throwAnim", 0, 1.0f});
    thrower->AddComponent<Animator>().controller = controller;
    thrower->AddComponent<GrenadeThrower>().inventory = switcher;
    // The thrower starts inactive because the tests read its active flag as the sign that a throw
    // is under way.
    thrower->SetActive(false);
    GameObject& object = camera.AddChild("Knife");
    auto& clips = object.AddComponent<ModelAnimation>();
    // Each grip's fire list holds one of these, so a slash lasts kSlashLength whichever grip is in
    // use.
    for (const char* name : {"SlashA", "SlashB"})
      clips.AddClip(Still(name, kSlashLength));
    for (const char* name : {"SwitchA", "SwitchB"})
      clips.AddClip(Still(name, kSwitchLength));
    for (const char* name : {"ReadyA", "HideA", "HideB"})
      clips.AddClip(Still(name, 0.3f));
    blade = &object.AddComponent<knife>();
    blade->player = player;
    blade->myAudioSource = &object.AddComponent<AudioSource>();
    blade->fireAudioSource = &object.AddComponent<AudioSource>();
    blade->fireSounds = {MakeClip("Slash", 0.2f)};
    blade->readySound = MakeClip("Ready", 0.2f);
    blade->fireAnimsA = {"SlashA"};
    blade->fireAnimsB = {"SlashB"};
    blade->hideA = "HideA";
    blade->hideB = "HideB";
    blade->readytoA = "ReadyA";
    blade->switchA = "SwitchA";
    blade->switchB = "SwitchB";
    blade->rayfirer = &striker->gameObject();
    blade->grenadethrower = thrower;
    blade->retractPos = Vec3(0.0f, -0.4f, 0.0f);
    blade->runposition = Vec3(0.1f, 0.0f, 0.0f);
    switcher->weapons.emplace_back(&object);
    player->SetActive(true);
    world.Frames(1);
    switcher->SelectWeapon(1);
    // Longer than the 0.3 s ReadyA clip, which would otherwise still be playing and hold up the
    // first slash.
    world.Seconds(0.5);  // drawn
  }
  void Hold(std::string_view button, bool held) { world.input().SetButton(button, held); }
  ModelAnimation& clips() const { return *blade->myanimation; }
};

TEST_F(KnifeFixture, TheStrikeLandsAThirdOfASecondAfterTheSlashAndReachesThreeUnits) {
  // Centred at 2.6 and 0.4 deep, so the face towards the camera is 2.4 away, inside the reach of
  // 3.
  GameObject& near = world.Box({0.0f, 1.6f, 2.6f}, {2.0f, 2.0f, 0.4f}, "Near");
  auto& hurt = near.AddComponent<DamageTaker>();
  Hold("Fire1", true);
  world.Frames(1);
  Hold("Fire1", false);
  EXPECT_EQ(blade->slashes, 1);
  // This wait and the next bracket the delay: no strike at 0.27 s, one by 0.33 s.
  world.Seconds(0.27);
  EXPECT_EQ(striker->strikes, 0);
  world.Seconds(0.06);
  EXPECT_EQ(striker->strikes, 1);
  EXPECT_EQ(hurt.taken.size(), 1u);

  // The face is now at 3.4. The striker still counts a second strike below, but the box takes no
  // further damage.
  near.transform().setPosition({0.0f, 1.6f, 3.6f});  // now beyond the strike's reach
  // Lets the first slash run out, since a press during it would be refused.
  world.Seconds(kSlashLength);
  Hold("Fire1", true);
  world.Frames(1);
  Hold("Fire1", false);
  world.Seconds(0.4);
  EXPECT_EQ(striker->strikes, 2);
  EXPECT_EQ(hurt.taken.size(), 1u) << "nothing further than 3 units";
}

// The button is never released. At 0.45 s the first 0.5 s slash still runs, and by 0.55 s the
// second has begun without a new press.
TEST_F(KnifeFixture, HeldFireSlashesAgainOnlyOnceTheSlashHasEnded) {
  Hold("Fire1", true);
  world.Seconds(kSlashLength - 0.05);
  EXPECT_EQ(blade->slashes, 1);
  world.Seconds(0.1);
  EXPECT_EQ(blade->slashes, 2);
}

// Each time the knife is free the held aim wins over the held fire, so the grip flips at once and
// again after 0.35 s, and the slash never gets a turn.
TEST_F(KnifeFixture, WithFireAndAimHeldTheGripSwitchComesFirstAndBlocksTheSlash) {
  Hold("Fire1", true);
  Hold("Aim", true);
  world.Frames(1);
  EXPECT_FALSE(blade->isA);
  EXPECT_EQ(blade->slashes, 0);
  world.Seconds(kSwitchLength + 0.05);
  EXPECT_TRUE(blade->isA) << "switched back as soon as the switch had ended";
  EXPECT_EQ(blade->slashes, 0);
}

TEST_F(KnifeFixture, AGrenadeWaitsForTheSlashAndComesAtMostOnceASecond) {
  switcher->grenade = 3;
  Hold("Fire1", true);
  world.Frames(1);
  Hold("Fire1", false);
  Hold("ThrowGrenade", true);
  // The throw button stays down from here, so the refused request is repeated each frame and
  // succeeds without a second press.
  world.Seconds(kSlashLength - 0.05);
  EXPECT_FALSE(thrower->activeSelf()) << "refused mid-slash";
  world.Seconds(0.1);
  EXPECT_TRUE(thrower->activeSelf()) << "thrown on the first frame after the slash";
  EXPECT_TRUE(blade->retract);
  Hold("ThrowGrenade", false);
  // Kept to tell a refusal from a throw: a refused request leaves this time untouched.
  const float first = switcher->lastGrenade;
  // By now the 0.8 s throw has ended as well, which is why the thrower is inactive and the knife
  // no longer retracted below.
  world.Seconds(0.85);
  Hold("ThrowGrenade", true);  // 0.9 s after the first
  world.Frames(1);
  EXPECT_EQ(switcher->lastGrenade, first) << "refused: too soon";
  Hold("ThrowGrenade", false);
  EXPECT_FALSE(thrower->activeSelf()) << "the throw is over";
  EXPECT_FALSE(blade->retract);
  // Three less the one thrown: neither the mid-slash refusals nor the early one cost a grenade.
  EXPECT_EQ(switcher->grenade, 2);
  // Brings the time since the first throw to a little over 1.05 s, past the one-second limit.
  world.Seconds(0.15);
  Hold("ThrowGrenade", true);
  world.Frames(1);
  EXPECT_GT(switcher->lastGrenade, first) << "a second later it goes";
}

TEST_F(KnifeFixture, TheRetractedPoseWinsOverTheRunningOne) {
  body->setEnabled(false);  // the running flag is the test's
  body->running = true;
  // Long enough for the eased position to settle within the 1e-4 tolerance.
  world.Seconds(0.5);
  EXPECT_NEAR(glm::distance(blade->transform().localPosition(), blade->runposition), 0.0f, 1e-4f);
  EXPECT_EQ(blade->wantedrotation, Vec3(blade->runXrotation, blade->runYrotation, 0.0f));
  switcher->grenade = 1;
  Hold("ThrowGrenade", true);
  // Shorter than the 0.8 s throw, so the knife is still retracted when its position is read, while
  // the running flag is still set.
  world.Seconds(0.5);
  EXPECT_NEAR(glm::distance(blade->transform().localPosition(), blade->retractPos), 0.0f, 1e-4f);
}

TEST_F(KnifeFixture, TheDisplayReadsNoAmmunitionAndTheCamerasEaseToTheKnifesView) {
  switcher->currentAmmo = 7;
  world.Frames(1);
  EXPECT_EQ(switcher->currentAmmo, 0);
  // The field of view approaches its goal gradually, hence the long wait and the loose tolerance
  // of half a degree.
  world.Seconds(3.0);
  EXPECT_NEAR(mainCamera->fieldOfView, blade->normalFOV, 0.5f);
}

}  // namespace
}  // namespace fo
