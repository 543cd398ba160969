// Trigger reports: enter and exit once each with a stay on every step between, to both
// objects; the exit of a collider that goes while inside; nothing between level geometry; and a
// steady step that allocates nothing.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"
#include "platform/ui/AllocationCounter.h"

namespace fo::testing {
namespace {

class TriggerLog : public Component {
 public:
  FO_COMPONENT(TriggerLog)
  void OnTriggerEnter(GameObject& other) override { Note(enters, enterFrame, other); }
  void OnTriggerStay(GameObject& other) override {
    std::uint64_t ignored = 0;
    Note(stays, ignored, other);
  }
  void OnTriggerExit(GameObject& other) override { Note(exits, exitFrame, other); }

  int enters = 0, stays = 0, exits = 0;
  std::uint64_t enterFrame = 0, exitFrame = 0;
  GameObject* lastOther = nullptr;

 private:
  void Note(int& count, std::uint64_t& frame, GameObject& touched) {
    ++count;
    frame = engine().clock().frame;
    lastOther = &touched;
  }
};

// A trigger zone on the ground and a box that code moves through it along z.
class TriggerTest : public PhysicsFixture {
 public:
  TriggerTest() { Build(); }
  void Build() {
    Ground();
    zone = &Box({0, 1, 5}, Vec3(2.0f), 0, "zone");
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    mover = &Box({0, 1, 0}, Vec3(1.0f), 0, "mover");
    zoneLog = &zone->AddComponent<TriggerLog>();
    moverLog = &mover->AddComponent<TriggerLog>();
  }
  // Moves the mover along z by `step` a frame until it reaches `to`.
  void Walk(float to, float step = 0.1f) {
    while (mover->transform().position().z < to) {
      mover->transform().setLocalPosition(mover->transform().localPosition() + kForward * step);
      Frames(1);
    }
  }
  Collider& ZoneCollider() { return *zone->GetComponent<Collider>(); }

  GameObject* zone = nullptr;
  GameObject* mover = nullptr;
  TriggerLog* zoneLog = nullptr;
  TriggerLog* moverLog = nullptr;
};

TEST_F(TriggerTest, EnterAndExitOnceEachWithAStayOnEveryStepBetween) {
  Walk(10.0f);
  Frames(5);
  for (const TriggerLog* log : {zoneLog, moverLog}) {
    EXPECT_EQ(log->enters, 1);
    EXPECT_EQ(log->exits, 1);
    EXPECT_GT(log->exitFrame, log->enterFrame + 20);  // 2 m + 1 m at 0.1 m a frame
    EXPECT_EQ(static_cast<std::uint64_t>(log->stays), log->exitFrame - log->enterFrame);
  }
  EXPECT_EQ(zoneLog->lastOther, mover);
  EXPECT_EQ(moverLog->lastOther, zone);
}

TEST_F(TriggerTest, AColliderThatGoesWhileInsideSendsItsExitOnce) {
  struct Case {
    const char* what;
    std::function<void(TriggerTest&, bool)> show;  // false: it goes
    bool zoneHears;                                // the zone's own components hear of it
    bool moverHears;
  };
  const Case cases[] = {
      {"the mover hidden", [](TriggerTest& t, bool shown) { t.mover->SetActive(shown); }, true,
       false},
      {"the zone hidden", [](TriggerTest& t, bool shown) { t.zone->SetActive(shown); }, false,
       true},
      {"the zone's collider disabled",
       [](TriggerTest& t, bool shown) { t.ZoneCollider().setEnabled(shown); }, true, true},
      {"the mover removed",
       [](TriggerTest& t, bool) {
         t.scene().Remove(*t.mover);
         t.mover = nullptr;
       },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.LoadScene(0);
    Frames(1);
    Build();
    Walk(5.0f);
    ASSERT_EQ(zoneLog->enters, 1);
    c.show(*this, false);
    Frames(3);
    EXPECT_EQ(zoneLog->exits, c.zoneHears ? 1 : 0);
    if (mover == nullptr) continue;  // removed, its log with it
    EXPECT_EQ(moverLog->exits, c.moverHears ? 1 : 0);
    const int stays = zoneLog->stays + moverLog->stays;
    Frames(3);
    EXPECT_EQ(zoneLog->stays + moverLog->stays, stays);  // nothing while it is gone
    c.show(*this, true);
    Frames(1);
    EXPECT_EQ(zoneLog->enters, 2);  // a new visit
    EXPECT_EQ(moverLog->enters, 2);
  }
}

TEST_F(TriggerTest, NothingIsReportedBetweenCollidersThatNeverMoveOrThatIgnoreEachOther) {
  Box({1, 1, 5}, Vec3(1.0f), 0, "crate");  // inside the zone from the start, never moved
  Frames(10);
  EXPECT_EQ(zoneLog->enters, 0);
  world.IgnoreCollision(ZoneCollider(), *mover->GetComponent<Collider>());
  Walk(6.0f);
  EXPECT_EQ(zoneLog->enters, 0);
  world.IgnoreCollision(ZoneCollider(), *mover->GetComponent<Collider>(), false);
  Frames(1);
  EXPECT_EQ(zoneLog->enters, 1);
  world.IgnoreLayerCollision(0, 0);
  Frames(1);
  EXPECT_EQ(zoneLog->exits, 1);
  world.IgnoreLayerCollision(0, 0, false);
}

TEST_F(TriggerTest, ASteadyStepAllocatesNothing) {
  // A falling crate, a mover inside the zone, a character walking along the ground: after a
  // first second, a further second of steps allocates nothing.
  RigidBody& crate = Crate({3, 4, 3});
  crate.setAngularVelocity({0, 1, 0});
  GameObject& walker = scene().CreateObject("walker");
  walker.transform().setLocalPosition({-3, 0, 0});
  auto& character = walker.AddComponent<CharacterController>();
  Walk(5.0f);
  const auto second = [&] {
    for (int i = 0; i < 60; ++i) {
      character.Move({0, -0.05f, 0.03f});
      mover->transform().setLocalPosition({0, 1, 5.0f + 0.001f * static_cast<float>(i)});
      Frames(1);
    }
  };
  second();
  ASSERT_TRUE(character.isGrounded());
  AllocationScope scope;
  second();
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_GT(zoneLog->stays, 100);
}

}  // namespace
}  // namespace fo::testing
