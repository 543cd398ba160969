// An NPC's gun and the game's difficulty factors on it: the damage a round does to the player,
// and how far its rounds stray from the aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/kit/FakeBrain.h"
#include "platform/kit/KitTestSupport.h"
#include "platform/physics/Physics.h"

namespace fo {
namespace {

using testing::FakeBrain;

// A hostile soldier 10 m from a player standing in a box, its gun aimed at his middle.
struct Gun : ::testing::Test {
  testing::KitRun run;
  FakeBrain* brain = nullptr;
  NpcWeapon* gun = nullptr;
  PlayerVitals* vitals = nullptr;
  std::vector<float> strays;  // degrees off the aim, per round

  Gun() {
    run.Load([this](Scene& scene) {
      GameObject& player = scene.CreateObject("Player");
      player.transform().setPosition({0.0f, 1.0f, 10.0f});
      vitals = &player.AddComponent<PlayerVitals>();
      player.AddComponent<BoxCollider>().size = {4.0f, 4.0f, 1.0f};
      GameObject& soldier = scene.CreateObject("Soldier");
      soldier.transform().setPosition({0.0f, 1.0f, 0.0f});
      brain = &soldier.AddComponent<FakeBrain>();
      brain->lastVisibleTargetPosition = {0.0f, 1.0f, 10.0f};
      gun = &soldier.AddChild("Gun").AddComponent<NpcWeapon>();
      gun->burstRounds = 1;
      gun->damage = 4.0f;
    });
    gun->AddShotListener([this](const Vec3& from, const Vec3& to) {
      const Vec3 aim = glm::normalize(brain->lastVisibleTargetPosition - from);
      const float cosine = std::clamp(glm::dot(aim, glm::normalize(to - from)), -1.0f, 1.0f);
      strays.push_back(glm::degrees(std::acos(cosine)));
    });
    run.Frames(1);
  }

  // One round, and the frames until the next may go.
  void Shoot() {
    gun->Fire();
    run.Frames(10);
  }
};

TEST_F(Gun, TheDamageToThePlayerIsScaledByTheDifficulty) {
  gun->spreadDegrees = 0.0f;
  for (const float scale : {1.0f, 0.5f, 1.5f}) {
    vitals->hitPoints = 100.0f;
    gun->playerDamageScale = scale;
    Shoot();
    EXPECT_FLOAT_EQ(vitals->hitPoints, 100.0f - 4.0f * scale) << scale;
  }
}

TEST_F(Gun, RoundsStrayWithinTheSpreadTimesItsFactor) {
  gun->spreadDegrees = 4.0f;
  gun->magazineSize = gun->roundsInMagazine = 1000;
  for (const float scale : {1.0f, 0.5f, 1.6f}) {
    gun->spreadScale = scale;
    strays.clear();
    for (int round = 0; round < 200; ++round)
      Shoot();
    ASSERT_EQ(strays.size(), 200u);
    const float widest = *std::max_element(strays.begin(), strays.end());
    EXPECT_LE(widest, 4.0f * scale + 1e-3f) << scale;
    EXPECT_GE(widest, 4.0f * scale * 0.8f) << scale << ": the cone is used to its edge";
  }
}

}  // namespace
}  // namespace fo
