// Scenes in build order, loads at the end of the frame, removal, references and finding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/CoreTestSupport.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using testing::Journal;
using testing::Recorder;

// Runs small scenes through a real Engine and checks what the game code above it relies on: when
// loads and removals take effect, how objects are found, and how placements spread down the
// hierarchy. SceneFixture registers three scenes whose Recorder writes to a Journal and whose
// Loader asks for the next load from its update. The hierarchy tests need no frames; they change
// transforms directly and look at the result either by reading world stamps or through Hearing,
// which collects what followers are told. A load replaces the whole scene, so pointers into the
// old one must be looked up again after it.
struct Counter {
  static inline int survivingStatic = 0;
};

// A trigger for one load: a test sets offset and armed, and the next frame's update makes the
// request from inside the running scene.
class Loader : public Component {
 public:
  FO_COMPONENT(Loader)
  int offset = 0;
  // Cleared before the request, so one arming gives one load.
  bool armed = false;
  void OnUpdate() override {
    if (!armed) return;
    armed = false;
    // Counted outside the component, which goes away with its scene at the end of this very frame.
    ++Counter::survivingStatic;
    engine().LoadSceneRelative(offset);
  }
};

struct SceneFixture : ::testing::Test {
  SceneFixture() {
    for (const char* name : {"boot", "menu", "mission"}) {
      // The builder runs again at each load, which is what builds counts. It may keep name because
      // that points to a string literal, which outlives the loop.
      engine.AddScene(name, [this, name](Scene& scene) {
        ++builds;
        GameObject& root = scene.CreateObject(std::string(name) + "-root");
        root.AddComponent<Recorder>(journal, name);
        root.AddComponent<Loader>();
      });
    }
    // The first load takes effect at once, without a frame: the tests find "boot" running straight
    // away, with builds at 1.
    engine.LoadScene(0);
  }
  // Looks the component up on each call, since every load leaves a new scene with a new Loader.
  Loader& loader() { return *engine.scene()->FindComponent<Loader>(); }

  // Declared before the engine and so destroyed after it, as the recorders in the engine's scene
  // refer to it.
  Journal journal;
  Engine engine;
  int builds = 0;
};

TEST_F(SceneFixture, LoadsAreRelativeToTheRunningSceneAndHappenAtTheEndOfTheFrame) {
  EXPECT_EQ(engine.scene()->name(), "boot");
  loader().offset = +1;
  loader().armed = true;
  // Drops what boot wrote while it was built, so that the list below holds this one frame.
  journal.clear();
  engine.RunFrame();
  EXPECT_EQ(engine.scene()->name(), "menu");
  // The old scene finished its frame (late update) before it was discarded.
  EXPECT_THAT(journal, ElementsAre("boot:start", "boot:update", "boot:late", "boot:disable",
                                   "boot:remove", "menu:create", "menu:enable"));

  loader().offset = +1;
  loader().armed = true;
  engine.RunFrame();
  EXPECT_EQ(engine.scene()->name(), "mission");
  // An offset of 0 reloads the running scene. Builds so far are boot, menu, mission and mission
  // again, hence 4 below.
  loader().offset = 0;
  loader().armed = true;
  engine.RunFrame();
  EXPECT_EQ(engine.scene()->name(), "mission");
  EXPECT_EQ(builds, 4) << "the same scene is built afresh";
  loader().offset = -1;
  loader().armed = true;
  engine.RunFrame();
  EXPECT_EQ(engine.scene()->name(), "menu");
  EXPECT_EQ(engine.scene()->Find("mission-root"), nullptr);
  // One for each of the four frames run with an armed loader above.
  EXPECT_EQ(Counter::survivingStatic, 4) << "process-wide statics survive loads";
}

TEST_F(SceneFixture, TimeSinceTheSceneLoadedRestartsWithEachLoad) {
  // The default frame is a sixtieth of a second, so 30 of them make the half second expected.
  for (int i = 0; i < 30; ++i)
    engine.RunFrame();
  EXPECT_NEAR(engine.clock().timeSinceSceneLoad(), 0.5, 1e-9);
  loader().offset = 1;
  loader().armed = true;
  // The load comes at the end of this frame, after its time was added, so the new scene starts
  // from 0.
  engine.RunFrame();
  EXPECT_NEAR(engine.clock().timeSinceSceneLoad(), 0.0, 1e-9);
}

TEST_F(SceneFixture, ALoadOutsideTheBuildOrderIsRefused) {
  // Boot is the first scene, so one step back leads to no scene. The running one stays and the log
  // tells why.
  loader().offset = -1;
  loader().armed = true;
  engine.RunFrame();
  EXPECT_EQ(engine.scene()->name(), "boot");
  EXPECT_TRUE(engine.log().Contains("not in the build order"));
}

TEST(Removal, ObjectsGoAtTheRemovalPointOrAfterTheirDelayAndRefsEmpty) {
  Journal journal;
  // Half-second frames make the delay of 1.0 below end with the second frame.
  Engine engine(EngineSettings{.frameDuration = 0.5, .seed = 1});
  GameObject* now = nullptr;
  GameObject* later = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    now = &scene.CreateObject("now");
    // The recorder sits on the child, to show that removing a parent takes its children along and
    // tells their components.
    now->AddChild("child").AddComponent<Recorder>(journal, "child");
    later = &scene.CreateObject("later");
    later->AddComponent<Recorder>(journal, "later");
  });
  Ref<GameObject> now_ref = now;
  // A reference to a component, which must empty with its object just as one to the object does.
  Ref<Recorder> later_ref = later->GetComponent<Recorder>();
  engine.scene()->Remove(*now);
  engine.scene()->Remove(*later, 1.0f);
  EXPECT_TRUE(now_ref) << "removal waits for the removal point";
  engine.RunFrame();
  EXPECT_FALSE(now_ref);
  EXPECT_EQ(engine.scene()->Find("child"), nullptr);
  // Half a second has passed of the one asked for.
  EXPECT_TRUE(later_ref);
  engine.RunFrame();
  EXPECT_FALSE(later_ref);
  EXPECT_THAT(testing::Filter(journal, "remove"), ElementsAre("child:remove", "later:remove"));
}

TEST(Hierarchy, FindingByNameChildrenAndComponents) {
  Engine engine;
  Journal journal;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    GameObject& panel = scene.CreateObject("Panel");
    panel.AddChild("Label");
    GameObject& hidden = panel.AddChild("Hidden");
    hidden.AddComponent<Recorder>(journal, "deep");
    hidden.SetActive(false);
    // A second Label at the top level, created after Panel, so that the search by name has two to
    // choose from.
    scene.CreateObject("Label");
  });
  Scene& scene = *engine.scene();
  GameObject* panel = scene.Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(scene.Find("Label"), panel->child(0)) << "hierarchy order: depth first";
  EXPECT_EQ(panel->child(1)->siblingIndex(), 1u);
  EXPECT_NE(scene.Find("Hidden"), nullptr) << "hidden objects are found by name";
  // Inactive objects are skipped in the search below a node unless the argument asks for them; the
  // one recorder is on the hidden child.
  EXPECT_EQ(panel->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(panel->GetComponentInChildren<Recorder>(true), nullptr);
  // The search upwards begins with the object itself, here an inactive one.
  EXPECT_EQ(panel->child(1)->GetComponentInParent<Recorder>(),
            panel->child(1)->GetComponent<Recorder>());
  // Hanging a node below its own child is refused with false.
  EXPECT_FALSE(panel->SetParent(panel->child(0))) << "no cycles";
}

TEST(Hierarchy, WorldPlacementFollowsTheParent) {
  Engine engine;
  GameObject* child = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().setLocalPosition({10.0f, 0.0f, 0.0f});
    parent.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), kUp));
    parent.transform().setLocalScale(Vec3(2.0f));
    child = &parent.AddChild("child");
    child->transform().setLocalPosition({0.0f, 0.0f, 1.0f});
  });
  const Transform& node = child->transform();
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's 10
  // to x = 12.
  EXPECT_NEAR(node.position().x, 12.0f, 1e-5f) << "+z turned right by 90 degrees, scaled by 2";
  EXPECT_NEAR(node.position().z, 0.0f, 1e-5f);
  EXPECT_NEAR(node.forward().x, 1.0f, 1e-5f);
  EXPECT_NEAR(node.right().z, -1.0f, 1e-5f);
  // Setting a world position stores the local one that leads to it: 4 above the parent, divided by
  // its scale of 2, gives a local y of 2.
  child->transform().setPosition({10.0f, 4.0f, 0.0f});
  EXPECT_NEAR(child->transform().localPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(child->transform().localPosition().z, 0.0f, 1e-5f);
}

// Physics finds what moved by the world stamp, so a change anywhere above a node must show in it,
// whatever was read in between, and a change beside it must not.
TEST(Hierarchy, AWorldStampGrowsWithEveryChangeAboveItAndOnlyThen) {
  Engine engine;
  GameObject* root = nullptr;
  GameObject* leaf = nullptr;
  GameObject* other = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    root = &scene.CreateObject("root");
    leaf = &root->AddChild("a").AddChild("b").AddChild("leaf");
    other = &root->AddChild("other");
  });
  const Transform& node = leaf->transform();
  // Bound to the leaf's parent of now; it still means the same node after the leaf has moved
  // elsewhere.
  GameObject& middle = *leaf->parent();
  std::uint64_t seen = node.worldChangeStamp();
  // Compares with the stamp of the previous call and then takes the new one over, so each check
  // covers the changes since the last and a second call in a row gives false.
  auto grew = [&] {
    const std::uint64_t now = node.worldChangeStamp();
    const bool grown = now > seen;
    seen = now;
    return grown;
  };
  root->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  EXPECT_TRUE(grew()) << "the root moved";
  other->transform().setLocalPosition({2.0f, 0.0f, 0.0f});
  EXPECT_FALSE(grew()) << "a node beside it moved";
  EXPECT_GT(other->transform().worldChangeStamp(), 0u);
  root->transform().setLocalRotation(glm::angleAxis(0.5f, kUp));
  EXPECT_TRUE(grew()) << "the root again, after a read below it";
  middle.transform().setLocalScale(Vec3(2.0f));
  // Two nodes above the leaf change with no read in between; one read must still notice.
  root->transform().setLocalPosition({3.0f, 0.0f, 0.0f});
  EXPECT_TRUE(grew()) << "two changes above between reads";
  // This read brings the upper part of the path up to date without the leaf. The leaf has to
  // notice the following change of the root all the same.
  middle.transform().worldChangeStamp();  // read half way down only
  root->transform().setLocalPosition({4.0f, 0.0f, 0.0f});
  EXPECT_TRUE(grew());
  ASSERT_TRUE(leaf->SetParent(other));
  EXPECT_TRUE(grew()) << "a new parent";
  middle.transform().setLocalPosition({5.0f, 0.0f, 0.0f});
  EXPECT_FALSE(grew()) << "the old parent is nothing to it now";
  other->transform().setLocalPosition({6.0f, 0.0f, 0.0f});
  EXPECT_TRUE(grew()) << "the new parent moved";
  // The placement must come from the new parent too, not just the stamp.
  const Vec3 expected = other->transform().TransformPoint(node.localPosition());
  EXPECT_NEAR(glm::distance(node.position(), expected), 0.0f, 1e-5f);
}

// What a follower hears, by token: every change at or above a node it follows (through a new
// parent too), nothing of a change beside or below one, nothing once it lets go.
class Hearing final : public PlacementFollower {
 public:
  // Keeps repeats, so the tests can count how often a follower was told and not just whether.
  void PlacementMarked(std::uint32_t token) override { heard.push_back(token); }
  // Called in addition to PlacementMarked when a batch ends; a single change does not call it.
  void PlacementSettled(std::uint32_t token) override { settled.push_back(token); }
  // Empties the list as it returns it, so each expectation covers what was told since the last
  // one.
  std::vector<std::uint32_t> Take() { return std::exchange(heard, {}); }
  std::vector<std::uint32_t> TakeSettled() { return std::exchange(settled, {}); }
  std::vector<std::uint32_t> heard;
  std::vector<std::uint32_t> settled;
};

TEST(Hierarchy, AFollowerHearsOfEveryChangeAtOrAboveItsNodesAndOnlyThose) {
  Engine engine;
  GameObject* root = nullptr;
  GameObject* arm = nullptr;
  GameObject* hand = nullptr;
  GameObject* leg = nullptr;
  GameObject* other = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    root = &scene.CreateObject("root");
    arm = &root->AddChild("arm");
    hand = &arm->AddChild("hand");
    leg = &root->AddChild("leg");
    other = &scene.CreateObject("other");
  });
  Hearing hearing;
  // The token is the follower's own number for the node and comes back with each call, which lets
  // one follower tell many nodes apart.
  hand->transform().Follow(hearing, 7);
  leg->transform().Follow(hearing, 9);
  using ::testing::UnorderedElementsAre;

  const std::uint64_t before = hand->transform().worldChangeStamp();
  root->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  EXPECT_THAT(hearing.Take(), UnorderedElementsAre(7u, 9u)) << "both below the root";
  EXPECT_GT(hand->transform().worldChangeStamp(), before) << "a followed node keeps its stamp";
  // The world stamp is that of the newest change on the path up, which is the root's own here.
  EXPECT_EQ(hand->transform().worldChangeStamp(), root->transform().changeStamp());
  // No read lies between the two changes, and still each is told: calls are not merged outside a
  // batch.
  arm->transform().setLocalRotation(glm::angleAxis(0.3f, kUp));
  arm->transform().setLocalRotation(glm::angleAxis(0.4f, kUp));
  EXPECT_THAT(hearing.Take(), ElementsAre(7u, 7u)) << "each change, the hand only";
  hand->AddChild("finger").transform().setLocalPosition({0.1f, 0.0f, 0.0f});
  other->transform().setLocalPosition({2.0f, 0.0f, 0.0f});
  EXPECT_THAT(hearing.Take(), ElementsAre()) << "below and beside";

  // The hand itself is untouched, but its world placement now hangs from another root, so a move
  // of its parent counts as a change.
  ASSERT_TRUE(arm->SetParent(other));
  EXPECT_THAT(hearing.Take(), ElementsAre(7u)) << "a new parent";
  const std::uint64_t moved = hand->transform().worldChangeStamp();
  root->transform().setLocalPosition({3.0f, 0.0f, 0.0f});
  EXPECT_THAT(hearing.Take(), ElementsAre(9u)) << "the old parent is nothing to the hand now";
  EXPECT_EQ(hand->transform().worldChangeStamp(), moved);
  other->transform().setLocalScale(Vec3(2.0f));
  EXPECT_THAT(hearing.Take(), ElementsAre(7u));
  EXPECT_GT(hand->transform().worldChangeStamp(), moved);

  // The hand hangs below other by now, so with the leg let go the root's move reaches no one.
  leg->transform().Unfollow();
  root->transform().setLocalPosition({4.0f, 0.0f, 0.0f});
  hand->transform().Unfollow();
  other->transform().setLocalPosition({5.0f, 0.0f, 0.0f});
  EXPECT_THAT(hearing.Take(), ElementsAre()) << "let go";
  hand->transform().Follow(hearing, 8);
  other->transform().setLocalPosition({6.0f, 0.0f, 0.0f});
  EXPECT_THAT(hearing.Take(), ElementsAre(8u)) << "followed again, by its new token";
  // The hearing is declared after the engine and destroyed before it, so the node lets go of it
  // first.
  hand->transform().Unfollow();
}

// The walk that tells followers passes straight over nodes that only lead on to one followed
// node; whatever changes below such a line of nodes (a node on it followed, the followed node let
// go, a branch grown from it or moved away) is heard as it now stands.
TEST(Hierarchy, FollowersAreToldRightlyAsTheFollowedNodesBelowALineOfNodesChange) {
  Engine engine;
  std::vector<GameObject*> line;  // root, then each a child of the one before
  testing::LoadTestScene(engine, [&](Scene& scene) {
    line.push_back(&scene.CreateObject("root"));
    for (int i = 1; i < 6; ++i)
      line.push_back(&line.back()->AddChild("bone " + std::to_string(i)));
  });
  Transform& root = line[0]->transform();
  Hearing hearing;
  // Moves the root a step further on each call, so there is a real change each time, and returns
  // who was told of it.
  const auto told = [&] {
    root.setLocalPosition(root.localPosition() + kUp);
    return hearing.Take();
  };
  using ::testing::UnorderedElementsAre;
  line[5]->transform().Follow(hearing, 5);
  EXPECT_THAT(told(), ElementsAre(5u));
  EXPECT_THAT(told(), ElementsAre(5u)) << "and again, the way known";
  // The third node lies above the fifth, so the walk must now stop there and still go on to the
  // end.
  line[3]->transform().Follow(hearing, 3);
  EXPECT_THAT(told(), UnorderedElementsAre(3u, 5u)) << "a node on the way followed";
  line[5]->transform().Unfollow();
  EXPECT_THAT(told(), ElementsAre(3u)) << "the end let go";
  // A sibling of the third node: the way from the root now parts at the second.
  GameObject& branch = line[2]->AddChild("branch");
  branch.transform().Follow(hearing, 9);
  EXPECT_THAT(told(), UnorderedElementsAre(3u, 9u)) << "a branch grown from the way";
  // Takes the fourth and fifth nodes along, neither of them followed any more, so the move is told
  // to the third alone.
  ASSERT_TRUE(line[3]->SetParent(&branch));
  EXPECT_THAT(hearing.Take(), ElementsAre(3u)) << "a new parent";
  EXPECT_THAT(told(), UnorderedElementsAre(3u, 9u)) << "moved onto the branch";
  line[3]->transform().Unfollow();
  branch.transform().Unfollow();
  EXPECT_THAT(told(), ElementsAre()) << "all let go";
  // A follower nearer the root than any before, on a line whose earlier followers have all gone.
  line[1]->transform().Follow(hearing, 1);
  EXPECT_THAT(told(), ElementsAre(1u));
  line[1]->transform().Unfollow();
}

// A batch tells each follower below its top once, at its end, as settled; every node it changed,
// followed or not, shows a newer world stamp and its new placement after it. A batch that changed
// nothing tells no one.
TEST(Hierarchy, ABatchOfChangesIsToldOnceAtItsEnd) {
  Engine engine;
  GameObject* figure = nullptr;
  GameObject* hips = nullptr;
  GameObject* head = nullptr;
  GameObject* zone = nullptr;
  GameObject* hand = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    figure = &scene.CreateObject("figure");
    hips = &figure->AddChild("hips");
    head = &hips->AddChild("head");
    zone = &head->AddChild("zone");
    hand = &hips->AddChild("hand");
  });
  Hearing hearing;
  zone->transform().Follow(hearing, 3);
  const std::uint64_t zone_before = zone->transform().worldChangeStamp();
  // The hand is never followed, so its stamp shows that a batch also reaches nodes with no one
  // listening.
  const std::uint64_t hand_before = hand->transform().worldChangeStamp();
  {
    // The block matters: the batch tells its followers when it is destroyed at the closing brace.
    // The nodes set through it lie below the top it was given.
    PlacementBatch batch(figure->transform());
    batch.SetLocalPosition(hips->transform(), {0.0f, 1.0f, 0.0f});
    // The factor makes a quaternion of length 2 on purpose; the check of the length further down
    // expects the batch to bring it back to 1.
    batch.SetLocalRotation(head->transform(), glm::angleAxis(glm::radians(90.0f), kUp) * 2.0f);
    batch.SetLocalRotation(hand->transform(), glm::angleAxis(0.2f, kRight));
    EXPECT_THAT(hearing.Take(), ElementsAre()) << "nothing told while it lasts";
  }
  // Hips and head both lie above the zone and both changed, yet its token comes once.
  EXPECT_THAT(hearing.Take(), ElementsAre(3u)) << "once, at its end";
  EXPECT_THAT(hearing.TakeSettled(), ElementsAre(3u)) << "and as settled";
  EXPECT_GT(zone->transform().worldChangeStamp(), zone_before);
  EXPECT_GT(hand->transform().worldChangeStamp(), hand_before);
  EXPECT_NEAR(glm::length(head->transform().localRotation()), 1.0f, 1e-6f) << "kept normalised";
  zone->transform().setLocalPosition({0.0f, 0.0f, 1.0f});
  EXPECT_THAT(hearing.Take(), ElementsAre(3u));
  EXPECT_THAT(hearing.TakeSettled(), ElementsAre()) << "a single change is only marked";
  // The zone's (0, 0, 1) becomes (1, 0, 0) under the head's quarter turn, and the hips add 1 in
  // height.
  EXPECT_NEAR(glm::distance(zone->transform().position(), Vec3(1.0f, 1.0f, 0.0f)), 0.0f, 1e-5f)
      << "forward turned right by the head, above the hips";

  const std::uint64_t unchanged = zone->transform().worldChangeStamp();
  { PlacementBatch idle(figure->transform()); }
  EXPECT_THAT(hearing.Take(), ElementsAre()) << "nothing changed, nothing told";
  EXPECT_EQ(zone->transform().worldChangeStamp(), unchanged);

  // The top's world placement under a turned, moved parent.
  GameObject& stand = hips->AddChild("stand");
  // Its parent stand is turned and lies at (0, 1, 0) through the hips, so world and local
  // placement differ.
  GameObject& top = stand.AddChild("top");
  stand.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), kUp));
  {
    PlacementBatch batch(top.transform());
    // Here the batch takes world values for its top: (3, 2, -1) lies at (1, 1, 3) as seen from
    // stand, with the height of 1 taken off and the quarter turn undone.
    batch.SetPosition({3.0f, 2.0f, -1.0f});
    batch.SetRotation(glm::angleAxis(0.5f, kRight));
  }
  EXPECT_NEAR(glm::distance(top.transform().position(), Vec3(3.0f, 2.0f, -1.0f)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(glm::abs(glm::dot(top.transform().rotation(), glm::angleAxis(0.5f, kRight))), 1.0f,
              1e-5f);
  zone->transform().Unfollow();
}

}  // namespace
}  // namespace fo
