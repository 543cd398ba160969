// The ladder: where on it a body inside its volume belongs at its height, what it tells the
// body's controller, and what it does with anything else in the volume.
#include <gtest/gtest.h>

#include "platform/kit2/Kit2TestSupport.h"
#include "platform/math/Math.h"
#include "player_view/Ladder1.h"

namespace fo {
namespace {

using testing::CombatWorld;

// A plain struct and not a gtest fixture, because the ends of the ladder are constructor arguments
// and the table test builds one for each row.
struct LadderFixture {
  CombatWorld world;
  Ladder1* ladder = nullptr;
  GameObject* player = nullptr;
  BodyController* body = nullptr;

  LadderFixture(const Vec3& bottom, const Vec3& top) {
    GameObject& object = world.scene().CreateObject("Ladder");
    object.transform().setRotation(Euler(0.0f, 180.0f, 0.0f));  // faces away from a wall at +z
    object.AddChild("Bottom").transform().setPosition(bottom);
    object.AddChild("Top").transform().setPosition(top);
    ladder = &object.AddComponent<Ladder1>();
    // Children are indexed in the order they were added, so Bottom must be added before Top.
    ladder->ladderBottom = object.child(0);
    ladder->ladderTop = object.child(1);
    player = &world.scene().CreateObject("Player");
    player->setTag("Player");
    body = &player->AddComponent<BodyController>();
    world.Frames(1);
  }
  // Calls the trigger handler directly, so no collider or physics step is involved and the answer
  // depends only on where the feet are put.
  Vec3 WantedAt(const Vec3& feet) {
    player->transform().setPosition(feet);
    ladder->OnTriggerStay(*player);
    return ladder->wantedLadderposition;
  }
};

// The fraction is the feet's height above the bottom over the ladder's height, applied to the
// whole line from bottom to top. It isn't clamped: feet at 6 on the slanted ladder of height 4
// give 1.5, so z is 1.5 * 2 = 3. The feet's own x and z play no part.
TEST(Ladder1, ThePlaceOnTheLadderIsAtTheBodysFractionOfItsHeight) {
  struct Case {
    const char* what;
    Vec3 bottom, top, feet, wanted;
  };
  const Case cases[] = {
      {"vertical, low", {2, 0, 3}, {2, 5, 3}, {2.4f, 0.5f, 2.1f}, {2, 0.5f, 3}},
      {"vertical, above the top", {2, 0, 3}, {2, 5, 3}, {1, 7, 1}, {2, 7, 3}},
      {"slanted", {0, 0, 0}, {0, 4, 2}, {0.3f, 1, 0.1f}, {0, 1, 0.5f}},
      {"slanted, past the top", {0, 0, 0}, {0, 4, 2}, {0, 6, 0}, {0, 6, 3}},
      {"slanted both ways", {1, 1, 1}, {3, 3, 5}, {0, 2, 0}, {2, 2, 3}},
  };
  for (const Case& c : cases) {
    LadderFixture run(c.bottom, c.top);
    const Vec3 wanted = run.WantedAt(c.feet);
    EXPECT_NEAR(glm::distance(wanted, c.wanted), 0.0f, 1e-4f) << c.what;
    // Compared exactly, as the body must be given the very position the ladder holds.
    EXPECT_EQ(run.body->ladderPosition, wanted) << c.what;
  }
}

TEST(Ladder1, ItTellsThePlayersBodyToClimbAndLetsGoWhenItLeaves) {
  LadderFixture run({0, 0, 0}, {0, 4, 2});
  run.WantedAt({0, 1, 0});
  EXPECT_TRUE(run.ladder->test);
  EXPECT_TRUE(run.body->climbing);
  EXPECT_NEAR(glm::distance(run.body->climbDirection, glm::normalize(Vec3(0, 4, 2))), 0.0f, 1e-5f);
  // A yaw of 180 degrees turns the forward axis from +z to -z, so its reverse is +z.
  EXPECT_NEAR(glm::distance(run.body->ladderFacing, Vec3(0, 0, 1)), 0.0f, 1e-5f)
      << "the reverse of the ladder's forward axis: towards the wall";
  EXPECT_NEAR(Angle(run.body->ladderRotation, Euler(0.0f, 180.0f, 0.0f)), 0.0f, 1e-3f);
  run.ladder->OnTriggerExit(*run.player);
  EXPECT_FALSE(run.body->climbing);
  EXPECT_FALSE(run.ladder->test);
}

// The crate carries a BodyController of its own but no Player tag, so having the component isn't
// enough to be made to climb.
TEST(Ladder1, AnythingElseInsideClearsTheFlagAndChangesNothingElse) {
  LadderFixture run({0, 0, 0}, {0, 4, 2});
  run.WantedAt({0, 2, 0});
  const Vec3 wanted = run.ladder->wantedLadderposition;
  GameObject& crate = run.world.scene().CreateObject("Crate");
  // At height 3 the crate would give (0, 3, 1.5), where the player gave (0, 2, 1), so a wrong
  // update would show.
  crate.transform().setPosition({5, 3, 5});
  crate.AddComponent<BodyController>();
  run.ladder->OnTriggerStay(crate);
  EXPECT_FALSE(run.ladder->test);
  EXPECT_EQ(run.ladder->wantedLadderposition, wanted);
  EXPECT_TRUE(run.body->climbing);
  EXPECT_FALSE(crate.GetComponent<BodyController>()->climbing);
  run.ladder->OnTriggerExit(crate);
  EXPECT_TRUE(run.body->climbing) << "only the player's leaving ends his climb";
}

}  // namespace
}  // namespace fo
