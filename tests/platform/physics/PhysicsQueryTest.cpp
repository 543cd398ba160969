// The world's queries against a handful of boxes: every hit in distance order, masks and
// triggers, what hidden, disabled and moved colliders do, what a query looks at before it runs,
// sweeps and overlaps, and rays that allocate nothing once warm.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/ui/AllocationCounter.h"

namespace fo::testing {
namespace {

constexpr Vec3 kEye{0.0f, 1.0f, 0.0f};

// Reads the z of each hit object's node, not of the point struck, so a box placed at z 5 shows up
// as exactly 5 and the lists can be compared without a tolerance.
std::vector<float> HitDepths(const std::vector<RayHit>& hits) {
  std::vector<float> depths;
  for (const RayHit& hit : hits)
    depths.push_back(hit.object->transform().position().z);
  return depths;
}

using PhysicsQueryTest = PhysicsFixture;

TEST_F(PhysicsQueryTest, RaycastAllReportsEveryHitNearestFirst) {
  Box({0, 1, 8}, Vec3(1.0f));
  GameObject& nearest = Box({0, 1, 2}, Vec3(1.0f));
  Box({0, 1, 5}, Vec3(1.0f));

  std::vector<RayHit> hits;
  ASSERT_EQ(world.RaycastAll(kEye, kForward, 100.0f, hits), 3u);
  EXPECT_EQ(HitDepths(hits), (std::vector<float>{2, 5, 8}));
  const float distances[] = {1.5f, 4.5f, 7.5f};
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
    EXPECT_NEAR(glm::length(hits[i].point - (kEye + kForward * distances[i])), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hits[i].normal - Vec3(0, 0, -1)), 0.0f, 1e-3f);
    EXPECT_EQ(hits[i].collider, hits[i].object->GetComponent<BoxCollider>());
    EXPECT_EQ(hits[i].body, nullptr);
  }

  RayHit first;
  ASSERT_TRUE(world.Raycast(kEye, kForward * 3.0f, 100.0f, &first));  // any length of direction
  EXPECT_EQ(first.object, &nearest);
  EXPECT_NEAR(first.distance, 1.5f, 1e-3f);
  EXPECT_EQ(world.RaycastAll(kEye, kForward, 4.0f, hits), 1u);  // the reach counts
  EXPECT_FALSE(world.Linecast(kEye, {0, 1, 1}));
  ASSERT_TRUE(world.Linecast(kEye, {0, 1, 6}, &first));
  EXPECT_EQ(first.object, &nearest);
  EXPECT_FALSE(world.Raycast(kEye, Vec3(0.0f), 100.0f));  // no direction, no ray
}

TEST_F(PhysicsQueryTest, MasksAndTriggersChooseWhatARaySees) {
  Box({0, 1, 2}, Vec3(1.0f), 0);
  Box({0, 1, 4}, Vec3(1.0f), 5);
  Box({0, 1, 6}, Vec3(1.0f), kIgnoreRaycastLayer);
  Box({0, 1, 8}, Vec3(1.0f), 0).GetComponent<BoxCollider>()->isTrigger = true;

  struct Case {
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<float> seen;
  };
  // Boxes stand at z 2 (layer 0), 4 (layer 5), 6 (the ignore-raycast layer) and 8 (layer 0, a
  // trigger). A hit has to pass both filters: in the fifth row triggers are welcome, yet the one
  // at 8 stays out because its layer is not in the mask.
  const Case cases[] = {
      {kDefaultRaycastLayers, QueryTriggers::kIgnore, {2, 4}},
      {kAllLayers, QueryTriggers::kIgnore, {2, 4, 6}},
      {LayerBit(5), QueryTriggers::kIgnore, {4}},
      {kDefaultRaycastLayers, QueryTriggers::kCollide, {2, 4, 8}},
      {LayerBit(5) | LayerBit(kIgnoreRaycastLayer), QueryTriggers::kCollide, {4, 6}},
      {0, QueryTriggers::kCollide, {}},
  };
  std::vector<RayHit> hits;
  for (const Case& c : cases) {
    world.RaycastAll(kEye, kForward, 100.0f, hits, c.mask, c.triggers);
    EXPECT_EQ(HitDepths(hits), c.seen) << "mask " << c.mask;
    RayHit first;
    // The single-hit query must agree with the full list under the same filters: it hits exactly
    // when the list is not empty, and then reports the list's first entry.
    EXPECT_EQ(world.Raycast(kEye, kForward, 100.0f, &first, c.mask, c.triggers), !c.seen.empty());
    if (!c.seen.empty()) {
      EXPECT_EQ(first.object->transform().position().z, c.seen.front());
    }
  }
}

TEST_F(PhysicsQueryTest, HiddenDisabledAndMovedCollidersAreFoundWhereTheyAreNow) {
  GameObject& parent = scene().CreateObject("parent");
  GameObject& box = parent.AddChild("box");
  box.transform().setLocalPosition({0, 1, 3});
  auto& collider = box.AddComponent<BoxCollider>();
  RayHit hit;
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

  // No frame runs anywhere in this test, so every change has to reach the queries on its own,
  // without a physics step to carry it over.
  box.SetActive(false);
  EXPECT_FALSE(world.Raycast(kEye, kForward, 100.0f));
  box.SetActive(true);
  EXPECT_TRUE(world.Raycast(kEye, kForward, 100.0f));
  collider.setEnabled(false);
  EXPECT_FALSE(world.Raycast(kEye, kForward, 100.0f));
  collider.setEnabled(true);

  // Moved by code, with no step in between: by its own node, then by its parent's.
  box.transform().setLocalPosition({0, 1, 6});
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
  parent.transform().setLocalPosition({0, 0, -2});
  parent.transform().setLocalScale(Vec3(2.0f));  // the box is 2 wide now, at z 10
  // The parent's scale also stretches the child's offset: z is -2 + 2 * 6 = 10 and y is 2 * 1 = 2,
  // hence the ray at height 2. The box is now 2 deep, so its face is at 9.
  ASSERT_TRUE(world.Raycast({0, 2, 0}, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  collider.setSize(Vec3(3.0f));  // 6 wide
  // A size of 3 under a scale of 2 makes 6, so the face is 3 before the centre: 10 - 3 = 7.
  ASSERT_TRUE(world.Raycast({0, 2, 0}, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
}

// A query brings the world up to date by looking at the nodes marked since the last one: none
// while nothing moved (however many colliders there are), each moved node once however often it
// moved, and the colliders below a moved parent.
TEST_F(PhysicsQueryTest, AQueryLooksOnlyAtTheNodesMovedSinceTheLast) {
  Ground();
  for (int i = 0; i < 300; ++i)
    Box({static_cast<float>(i % 20) - 10.0f, 0.5f, static_cast<float>(i / 20) + 20.0f}, Vec3(0.5f));
  GameObject& cart = scene().CreateObject("cart");
  GameObject& front = cart.AddChild("front");
  front.transform().setLocalPosition({5, 1, 3});
  front.AddComponent<BoxCollider>();
  GameObject& back = cart.AddChild("back");
  back.transform().setLocalPosition({5, 1, 6});
  back.AddComponent<BoxCollider>();
  GameObject& mover = Box({0, 1, 3}, Vec3(1.0f), 0, "mover");
  const PhysicsBackend& backend = world.backend();
  RayHit hit;
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  const std::uint64_t settled = backend.nodesSynced();

  for (int i = 0; i < 20; ++i)
    world.Raycast(kEye, kForward, 100.0f, &hit);
  Frames(3);
  EXPECT_EQ(backend.nodesSynced(), settled) << "an unmoved world costs nothing to bring up to date";
  EXPECT_EQ(backend.nodesMarked(), 0u);

  // Moved three times before the next query: marked once, looked at once, found where it is.
  for (float z : {4.0f, 5.0f, 8.0f})
    mover.transform().setLocalPosition({0, 1, z});
  EXPECT_EQ(backend.nodesMarked(), 1u);
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.object, &mover);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_EQ(backend.nodesSynced(), settled + 1);
  world.Raycast(kEye, kForward, 100.0f, &hit);
  EXPECT_EQ(backend.nodesSynced(), settled + 1);

  // A parent without a collider moves both of its children.
  cart.transform().setLocalPosition({-5, 0, 0});
  EXPECT_EQ(backend.nodesMarked(), 2u);
  std::vector<RayHit> hits;
  EXPECT_EQ(world.RaycastAll({0, 1, 0}, kForward, 100.0f, hits), 3u);
  EXPECT_EQ(hits[0].object, &front);
  EXPECT_EQ(hits[1].object, &back);
  EXPECT_EQ(backend.nodesSynced(), settled + 3);

  // Marked, then out of the world before the query: nothing is left to look at, and it comes
  // back where it was put meanwhile.
  mover.transform().setLocalPosition({0, 1, 12});
  mover.SetActive(false);
  EXPECT_EQ(world.RaycastAll({0, 1, 0}, kForward, 100.0f, hits), 2u);
  mover.transform().setLocalPosition({0, 1, 2});
  mover.SetActive(true);
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.object, &mover);
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  mover.transform().setLocalPosition({0, 1, 9});
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.object, &front) << "followed again once back in the world";
}

// A placement batch places what follows its nodes when it ends, while they are in the cache: the
// next query finds the collider there and has nothing left to look at; a move after the batch is
// looked at by the query as usual.
TEST_F(PhysicsQueryTest, ABatchPlacesItsCollidersWhenItEnds) {
  Ground();
  GameObject& figure = scene().CreateObject("figure");
  GameObject& zone = figure.AddChild("zone");
  zone.transform().setLocalPosition({0, 1, 3});
  zone.AddComponent<BoxCollider>();
  const PhysicsBackend& backend = world.backend();
  RayHit hit;
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  const std::uint64_t before = backend.nodesSynced();
  {
    PlacementBatch batch(figure.transform());
    batch.SetPosition({0, 0, 5});
  }
  EXPECT_EQ(backend.nodesSynced(), before + 1) << "placed at the batch's end";
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.object, &zone);
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  EXPECT_EQ(backend.nodesSynced(), before + 1) << "nothing left for the query";
  EXPECT_EQ(backend.nodesMarked(), 0u);

  {
    PlacementBatch batch(figure.transform());
    batch.SetPosition({0, 0, 1});
  }
  figure.transform().setLocalPosition({0, 0, 2});
  ASSERT_TRUE(world.Raycast(kEye, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "moved again after the batch";
  EXPECT_EQ(backend.nodesSynced(), before + 3);
}

// A body that has come to rest on the ground is no longer written each step: the steps and the
// queries after that look at nothing.
TEST_F(PhysicsQueryTest, ABodyAtRestCostsTheSyncNothing) {
  Ground();
  const RigidBody& crate = Crate({0, 0.5f, 4});
  Frames(240);  // settled, and asleep after two seconds at rest
  ASSERT_TRUE(crate.IsSleeping());
  const PhysicsBackend& backend = world.backend();
  const std::uint64_t asleep = backend.nodesSynced();
  Frames(30);
  EXPECT_TRUE(world.Raycast({0, 0.5f, 0}, kForward, 100.0f));
  EXPECT_EQ(backend.nodesSynced(), asleep);
}

TEST_F(PhysicsQueryTest, QueriesStartingInsideAColliderLeaveItOut) {
  Box({0, 1, 0}, Vec3(2.0f), 0, "around");
  GameObject& ahead = Box({0, 1, 4}, Vec3(1.0f), 0, "ahead");
  GameObject& player = scene().CreateObject("player");
  player.transform().setLocalPosition({0, 0.5f, 0});
  player.AddComponent<CharacterController>();
  // From inside the box and the capsule, and from the capsule's feet (its node's position).
  for (const Vec3& origin : {kEye, Vec3(0, 0.5f, 0)}) {
    RayHit hit;
    ASSERT_TRUE(world.Raycast(origin, kForward, 100.0f, &hit));
    EXPECT_EQ(hit.object, &ahead);
    std::vector<RayHit> hits;
    EXPECT_EQ(world.RaycastAll(origin, kForward, 100.0f, hits), 1u);
    ASSERT_TRUE(world.SphereCast(origin, 0.3f, kForward, 100.0f, &hit));
    EXPECT_EQ(hit.object, &ahead);
  }
}

TEST_F(PhysicsQueryTest, SweepsAndOverlapsMeetTheirShapes) {
  Ground();
  GameObject& wall = Box({0, 2, 5}, {4, 4, 1}, 0, "wall");  // its face at z 4.5
  RayHit hit;
  ASSERT_TRUE(world.SphereCast(kEye, 0.5f, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.object, &wall);
  // A sweep's distance is how far the shape's centre travels: the face at 4.5 less the radius of
  // 0.5. A reach of 3.9 therefore falls just short.
  EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  EXPECT_NEAR(glm::length(hit.normal - Vec3(0, 0, -1)), 0.0f, 1e-2f);
  EXPECT_FALSE(world.SphereCast(kEye, 0.5f, kForward, 3.9f));
  // The two points are the centres of the capsule's end spheres, so it spans y 0.5 to 2.5 and
  // clears the ground.
  ASSERT_TRUE(world.CapsuleCast({0, 1, 0}, {0, 2, 0}, 0.5f, kForward, 100.0f, &hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  ASSERT_TRUE(world.SphereCast({0, 3, 0}, 0.5f, -kUp, 100.0f, &hit));  // down onto the ground
  EXPECT_NEAR(hit.distance, 2.5f, 1e-2f);
  EXPECT_NEAR(glm::length(hit.normal - kUp), 0.0f, 1e-2f);

  struct Case {
    Vec3 centre;
    bool overlaps;
  };
  // With a radius of 0.5 the sphere's front reaches z 4.4, then 4.6, either side of the wall's
  // face at 4.5. At 7.0 its back is at 6.5, beyond the wall's far face at 5.5. At height 1 it
  // stays clear of the ground, which would otherwise add to the count.
  const Case cases[] = {{{0, 1, 3.9f}, false}, {{0, 1, 4.1f}, true}, {{0, 1, 7.0f}, false}};
  std::vector<Collider*> found;
  for (const Case& c : cases) {
    EXPECT_EQ(world.OverlapSphere(c.centre, 0.5f, found) == 1, c.overlaps) << c.centre.z;
    EXPECT_EQ(world.CheckCapsule(c.centre, c.centre + kUp, 0.5f), c.overlaps) << c.centre.z;
  }
  EXPECT_EQ(world.OverlapSphere({0, 0, 4.2f}, 0.5f, found), 2u);  // wall and ground, each once
}

TEST_F(PhysicsQueryTest, HitsOnABodyNameTheColliderTheyMet) {
  GameObject& cart = scene().CreateObject("cart");
  cart.transform().setLocalPosition({0, 1, 5});
  // The body sits on the parent, which has no collider of its own; the two child boxes give it its
  // shape. A hit must therefore name the child's collider and the parent's body.
  RigidBody& body = cart.AddComponent<RigidBody>();
  body.useGravity = false;
  GameObject& left = cart.AddChild("left");
  left.transform().setLocalPosition({-2, 0, 0});
  auto& left_box = left.AddComponent<BoxCollider>();
  GameObject& right = cart.AddChild("right");
  right.transform().setLocalPosition({2, 0, 0});
  auto& right_box = right.AddComponent<BoxCollider>();

  RayHit hit;
  ASSERT_TRUE(world.Raycast({2, 1, 0}, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.collider, &right_box);
  EXPECT_EQ(hit.body, &body);
  ASSERT_TRUE(world.SphereCast({-2, 1, 0}, 0.2f, kForward, 100.0f, &hit));
  EXPECT_EQ(hit.collider, &left_box);
  std::vector<Collider*> found;
  ASSERT_EQ(world.OverlapSphere({-2, 1, 4}, 0.7f, found), 1u);
  EXPECT_EQ(found[0], &left_box);
  std::vector<RayHit> hits;
  // The ray runs along x through both boxes, entering at -2.5 and 1.5. Sharing a body must not
  // merge them into one hit.
  EXPECT_EQ(world.RaycastAll({-4, 1, 5}, kRight, 100.0f, hits), 2u);
  EXPECT_EQ(hits[0].collider, &left_box);
  EXPECT_EQ(hits[1].collider, &right_box);

  // One collider goes: the other is still named, and the body is still its body.
  left_box.setEnabled(false);
  ASSERT_EQ(world.RaycastAll({-4, 1, 5}, kRight, 100.0f, hits), 1u);
  EXPECT_EQ(hits[0].collider, &right_box);
  EXPECT_EQ(hits[0].body, &body);
  left_box.setEnabled(true);
  body.setEnabled(false);  // no body: both stand where they are, on their own
  ASSERT_EQ(world.RaycastAll({-4, 1, 5}, kRight, 100.0f, hits), 2u);
  EXPECT_EQ(hits[1].collider, &right_box);
  EXPECT_EQ(hits[1].body, nullptr);
}

TEST_F(PhysicsQueryTest, RaysAllocateNothingOnceWarm) {
  Ground();
  for (int i = 0; i < 20; ++i)
    Box({static_cast<float>(i % 5) - 2.0f, 1.0f, 3.0f + static_cast<float>(i)}, Vec3(0.8f));
  std::vector<RayHit> hits;
  std::vector<Collider*> found;
  RayHit hit;
  // The result vectors are captured by reference and outlive each round, so the capacity grown in
  // the first round is there for the later ones.
  const auto queries = [&] {
    world.RaycastAll({0, 1, 0}, kForward, 100.0f, hits);
    world.Raycast({0, 1, 0}, kForward, 100.0f, &hit);
    world.SphereCast({0, 1, 0}, 0.3f, kForward, 100.0f, &hit);
    world.OverlapSphere({0, 1, 5}, 2.0f, found);
    world.CheckCapsule({0, 0.5f, 1}, {0, 1.5f, 1}, 0.4f);
  };
  queries();
  // Boxes at x 0 come every fifth, at z 5, 10, 15 and 20, so the ray has four hits. These checks
  // make sure the warm-up really filled both vectors; with empty results the zero below would
  // prove little.
  ASSERT_GT(hits.size(), 2u);
  ASSERT_GT(found.size(), 1u);
  // Counting starts only here, after the setup and the first round, which may allocate.
  AllocationScope scope;
  for (int i = 0; i < 50; ++i)
    queries();
  EXPECT_EQ(scope.count(), 0u);
}

TEST_F(PhysicsQueryTest, AReplacedSceneLeavesAnEmptyWorld) {
  Ground();
  // The scene holds a plain collider, a trigger and a moving body, all under the point (0, 5, 3).
  // The ray below takes in every layer and triggers too, so whichever of them stayed behind would
  // be hit.
  Box({0, 1, 3}, Vec3(1.0f)).GetComponent<BoxCollider>()->isTrigger = true;
  Crate({0, 3, 3});
  Frames(5);
  engine.LoadScene(0);
  Frames(1);  // the old scene's objects are gone with it
  EXPECT_FALSE(
      world.Raycast({0, 5, 3}, -kUp, 100.0f, nullptr, kAllLayers, QueryTriggers::kCollide));
  // Stepping on after the swap makes the world simulate without the objects it held before.
  Frames(5);
}

}  // namespace
}  // namespace fo::testing
