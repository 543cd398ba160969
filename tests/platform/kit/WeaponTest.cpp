// The player's firearm in a small world: its rate of fire, the magazine and the reload from the
// reserve, what a round hits (an enemy's zone through the damage path, anything else by
// "Damage", never the shooter), the report of each round, and the spread.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/kit/Kit.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/math/Math.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

// Counts the "Damage" sent to its object or below.
class DamageTaker : public Component {
 public:
  FO_COMPONENT(DamageTaker)
  bool OnMessage(const Message& message) override {
    // Any other message is answered with false and leaves the sum as it was.
    if (!message.Is("Damage")) return false;
    taken += message.AsFloat();
    return true;
  }
  // A running sum, so damage delivered twice shows up as double the amount.
  float taken = 0.0f;
};

// The shooter stands at the origin looking along +z, his eye inside his own capsule.
struct Firearm : ::testing::Test {
  testing::KitRun run;
  bool fire = false;
  WeaponHandler* weapon = nullptr;
  PlayerMotor* motor = nullptr;
  PlayerVitals* vitals = nullptr;
  GameObject* body = nullptr;
  std::vector<ShotReport> reports;

  // Each test calls this before it touches the weapon, motor, vitals or body, which are null until
  // the load has run. The caller's targets are added last, once the shooter is complete.
  void Build(const std::function<void(Scene&)>& targets) {
    run.Load([&](Scene& scene) {
      body = &scene.CreateObject("Player");
      vitals = &body->AddComponent<PlayerVitals>();
      auto& input = body->AddComponent<InputState>();
      // The input state reads the fixture's own flag through this pointer, so writing `fire` is
      // all it takes to press or release the trigger.
      input.touchFlags.fire = &fire;
      auto& capsule = body->AddComponent<CapsuleCollider>();
      // The capsule reaches from y = 0 to y = 1.8 and the eye sits at 1.6 on its axis, so a round
      // starts inside the shooter's own collider and has to pass it over.
      capsule.center = {0.0f, 0.9f, 0.0f};
      capsule.setDimensions(0.35f, 1.8f);
      motor = &body->AddComponent<PlayerMotor>();
      motor->setEnabled(false);
      GameObject& eye = body->AddChild("Eye");
      eye.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
      GameObject& gun = eye.AddChild("Gun");
      weapon = &gun.AddComponent<WeaponHandler>();
      weapon->eye = &eye;
      // With no spread a round goes exactly along the aim and its hit point can be worked out.
      // With no ready time the first held frame can already fire, which the one-frame case of the
      // rate test relies on.
      weapon->spread = 0.0f;
      weapon->readyTime = 0.0f;
      // Reports are kept in firing order, so reports[n] belongs to the round fired n rounds after
      // the first since the list was last empty.
      weapon->AddShotListener([this](const ShotReport& report) { reports.push_back(report); });
      targets(scene);
    });
  }
  // The eye is turned, not the gun. A direction with y = 0 keeps the round at eye height, 1.6, all
  // the way.
  void Aim(const Vec3& direction) { weapon->eye->transform().setRotation(LookRotation(direction)); }
  // The trigger is let go after the last frame, so the weapon sees the release in the next frame
  // that is run. A tap is therefore Hold(1) followed by at least one more frame.
  void Hold(int frames) {
    fire = true;
    run.Frames(frames);
    fire = false;
  }
};

GameObject& AddBox(Scene& scene, std::string name, Vec3 at, Vec3 size) {
  GameObject& object = scene.CreateObject(std::move(name));
  object.transform().setPosition(at);
  object.AddComponent<BoxCollider>().size = size;
  return object;
}

// An enemy at `at` whose body zone (multiplier 2) is a box on layer 13.
CharacterHealth& AddEnemy(Scene& scene, Vec3 at) {
  GameObject& enemy = scene.CreateObject("Enemy");
  enemy.transform().setPosition(at);
  auto& health = enemy.AddComponent<CharacterHealth>();
  GameObject& zone = enemy.AddChild("BodyZone");
  // The zone's box spans y = 0 to 2, so a level round at 1.6 meets it. Its near face lies 0.2 in
  // front of the enemy's own position.
  zone.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  zone.setLayer(13);
  zone.AddComponent<HitZone>().damageMultiplier = 2.0f;
  zone.AddComponent<BoxCollider>().size = {0.5f, 2.0f, 0.4f};
  return health;
}

// At 60 frames a second, 600 rpm is a round every 6 frames and 240 rpm one every 15. At 850 rpm
// the interval is about 4.24 frames: the fraction has to carry over to give 14 rounds in 60
// frames, since rounding each interval up to 5 would give 12.
TEST_F(Firearm, FiresAtItsRateWhileHeldAndNoFasterWhenTapped) {
  struct Case {
    float roundsPerMinute;
    int framesHeld;
    int rounds;
  };
  Build([](Scene&) {});
  for (const Case& c : {Case{600.0f, 1, 1}, Case{600.0f, 60, 10}, Case{240.0f, 60, 4},
                        Case{850.0f, 60, 14}, Case{3600.0f, 30, 30}}) {
    weapon->roundsPerMinute = c.roundsPerMinute;
    // A hundred rounds is more than any case fires, so no reload interrupts the count.
    weapon->roundsInMagazine = weapon->magazineSize = 100;
    // The weapon's count runs on from case to case, so each case compares with its value at the
    // start.
    const int before = weapon->shotsFired;
    Hold(c.framesHeld);
    run.Frames(60);  // let go, and past the rate's interval
    EXPECT_EQ(weapon->shotsFired - before, c.rounds) << c.roundsPerMinute << " rpm";
  }
  weapon->roundsPerMinute = 240.0f;
  const int before = weapon->shotsFired;
  // Thirty taps of one frame down and one up take 60 frames. With 15 frames between rounds that
  // leaves room for four, however often the trigger is pulled.
  for (int tap = 0; tap < 30; ++tap) {
    Hold(1);
    run.Frames(1);
  }
  EXPECT_EQ(weapon->shotsFired - before, 4) << "a second of taps at 240 rpm";
  run.Frames(60);
  Hold(1);
  EXPECT_FLOAT_EQ(weapon->fireStartTime, static_cast<float>(run.engine().clock().time))
      << "a round just fired is heard from now";
}

TEST_F(Firearm, ReloadsFromTheReserveAndStopsWhenItIsEmpty) {
  Build([](Scene&) {});
  weapon->magazineSize = weapon->roundsInMagazine = 5;
  weapon->reserveAmmo = 7;
  weapon->reloadTime = 1.0f;
  // The rounds leave on frames 0, 6, 12, 18 and 24 of the hold, so the reload of 60 frames begins
  // on the hold's last frame. It is still running 57 frames later and done after 61.
  Hold(25);  // five rounds at 600 rpm, a round each sixth frame: the last one starts the reload
  EXPECT_EQ(weapon->roundsInMagazine, 0);
  EXPECT_TRUE(weapon->reloading);
  run.Frames(57);
  EXPECT_EQ(weapon->roundsInMagazine, 0) << "a reload takes its time";
  run.Frames(4);
  EXPECT_EQ(weapon->roundsInMagazine, 5);
  EXPECT_EQ(weapon->reserveAmmo, 2);
  // The hold is longer than five rounds need: the magazine is empty on its 25th frame and the
  // reload starts while the trigger is still down. The reserve has 2 left, so the magazine gets 2
  // and not 5.
  Hold(36);
  run.Frames(61);
  EXPECT_EQ(weapon->roundsInMagazine, 2);
  EXPECT_EQ(weapon->reserveAmmo, 0);
  Hold(36);
  run.Frames(61);
  EXPECT_EQ(weapon->roundsInMagazine, 0);
  EXPECT_FALSE(weapon->reloading) << "nothing left to reload from";
  EXPECT_FALSE(weapon->StartReload());
  // Five from the first magazine, five from the full reload and two from the partial one.
  EXPECT_EQ(weapon->shotsFired, 12);

  weapon->roundsInMagazine = 3;
  weapon->reserveAmmo = 10;
  run.runtime.input().SetButton("Reload", true);
  run.Frames(1);
  run.runtime.input().SetButton("Reload", false);
  EXPECT_TRUE(weapon->reloading) << "the reload input tops up a magazine that is not empty";
  // The abandoned reload moves no rounds. The magazine still has 3 of 5, so the next reload can
  // start, takes the 2 that are missing and leaves 10 - 2 = 8 in the reserve.
  weapon->gameObject().SetActive(false);
  EXPECT_FALSE(weapon->reloading) << "putting the weapon away gives the reload up";
  weapon->gameObject().SetActive(true);
  EXPECT_TRUE(weapon->StartReload());
  run.Frames(61);
  EXPECT_EQ(weapon->roundsInMagazine, 5);
  EXPECT_EQ(weapon->reserveAmmo, 8);
}

TEST_F(Firearm, ARoundGoesToWhatItMeetsFirstAndNeverToTheShooter) {
  CharacterHealth* enemy = nullptr;
  DamageTaker* crate = nullptr;
  Build([&](Scene& scene) {
    enemy = &AddEnemy(scene, {0.0f, 0.0f, 10.0f});
    GameObject& stack = scene.CreateObject("Stack");
    // The collider is on the crate but the receiver is on its parent, so the damage counts only if
    // the message climbs.
    GameObject& box = AddBox(scene, "Crate", {3.0f, 1.6f, 10.0f}, Vec3(1.0f));
    box.SetParent(&stack);
    crate = &stack.AddComponent<DamageTaker>();
    AddBox(scene, "Wall", {-3.0f, 1.6f, 5.0f}, {1.0f, 3.0f, 0.2f});
  });
  weapon->damage = 20.0f;
  run.Frames(1);
  // Fire is called directly, and no frame passes between the four rounds of this test: the rate of
  // fire holds back the trigger, not this call.
  ASSERT_TRUE(weapon->Fire());
  ASSERT_EQ(reports.size(), 1u);
  // The damage of 20 is doubled by the zone, and the 40 lost leave 60.
  EXPECT_FLOAT_EQ(enemy->hitPoints, 60.0f) << "the zone's multiplier, through the damage path";
  EXPECT_TRUE(reports[0].hit && reports[0].hitZone);
  EXPECT_EQ(reports[0].object->name(), "BodyZone");
  // The box is 0.4 deep around z = 10, so its near face is at 9.8.
  EXPECT_NEAR(reports[0].point.z, 9.8f, 1e-3f);
  EXPECT_EQ(reports[0].origin, Vec3(0.0f, 1.6f, 0.0f));

  Aim({3.0f, 0.0f, 10.0f});
  ASSERT_TRUE(weapon->Fire());
  EXPECT_FLOAT_EQ(crate->taken, 20.0f) << "\"Damage\" goes up to the crate's parent";
  EXPECT_FALSE(reports[1].hitZone);

  // This line passes x = -3 at z = 5, the middle of the wall.
  Aim({-6.0f, 0.0f, 10.0f});
  ASSERT_TRUE(weapon->Fire());
  EXPECT_EQ(reports[2].object->name(), "Wall");

  Aim({0.0f, 0.0f, -10.0f});
  ASSERT_TRUE(weapon->Fire());
  EXPECT_FALSE(reports[3].hit) << "open sky: the shooter's own capsule is passed over";
  // A miss still reports an end point, a full range away from the origin.
  EXPECT_NEAR(glm::distance(reports[3].end, reports[3].origin), weapon->range, 1e-2f);
  EXPECT_FLOAT_EQ(enemy->hitPoints, 60.0f);
  EXPECT_EQ(vitals->hitPoints, vitals->maxHitPoints);
}

TEST_F(Firearm, RoundsStrayWithinTheSpreadWiderOnTheMoveNarrowerThroughTheSights) {
  Build([](Scene& scene) { AddBox(scene, "Wall", {0.0f, 1.6f, 20.0f}, {30.0f, 30.0f, 0.2f}); });
  weapon->spread = 2.0f;
  struct Case {
    bool moving, zoomed;
    float spread;
  };
  // The two factors multiply: on the move and through the sights gives 2 * 2.5 * 0.3 = 1.5
  // degrees.
  for (const Case& c : {Case{false, false, 2.0f}, Case{true, false, 2.0f * 2.5f},
                        Case{false, true, 2.0f * 0.3f}, Case{true, true, 2.0f * 2.5f * 0.3f}}) {
    motor->moving = c.moving;
    vitals->zoomed = c.zoomed;
    EXPECT_FLOAT_EQ(weapon->CurrentSpread(), c.spread) << c.moving << c.zoomed;
  }
  motor->moving = false;
  vitals->zoomed = false;
  weapon->roundsInMagazine = weapon->magazineSize = 40;
  reports.clear();
  // The loop ends when Fire refuses on the empty magazine. No frame runs in it, so a reload has no
  // time to refill the magazine and exactly 40 rounds are reported.
  while (weapon->Fire()) {
  }
  ASSERT_EQ(reports.size(), 40u);
  // The wall's near face is 19.9 from the eye, where 2 degrees come to about 0.69 to the side.
  const float widest = std::tan(glm::radians(2.0f)) * 19.9f;
  float farthest = 0.0f;
  for (const ShotReport& report : reports) {
    ASSERT_TRUE(report.hit);
    farthest = std::max(farthest, std::hypot(report.point.x, report.point.y - 1.6f));
  }
  EXPECT_LE(farthest, widest + 1e-3f);
  // The upper bound alone would also hold for a weapon that does not stray at all. The farthest of
  // 40 rounds has to reach about 0.21.
  EXPECT_GT(farthest, widest * 0.3f) << "the rounds do stray";
}

}  // namespace
}  // namespace fo
