// Culling: what a view keeps and what it drops, for the player's perspective and for the
// minimap's orthographic view from above.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/render/Frustum.h"

namespace fo {
namespace {

struct BoxCase {
  std::string what;
  Vec3 centre;
  Vec3 half;
  bool seen;
};

void ExpectCulling(const Frustum& frustum, const std::vector<BoxCase>& cases) {
  for (const BoxCase& box : cases) {
    EXPECT_EQ(frustum.Intersects({box.centre - box.half, box.centre + box.half}), box.seen)
        << box.what;
  }
}

TEST(FrustumTest, APerspectiveViewKeepsWhatLiesInFrontWithinItsPlanes) {
  // At the origin looking along +z, 60 degrees high, twice as wide as high, 0.3 to 100 m.
  const Mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 2.0f, 0.3f, 100.0f);
  const Mat4 view = glm::lookAtLH(Vec3(0.0f), kForward, kUp);
  const Frustum frustum = Frustum::FromMatrix(projection * view);
  ExpectCulling(frustum,
                {
                    {"straight ahead", {0, 0, 10}, Vec3(0.5f), true},
                    {"behind", {0, 0, -10}, Vec3(0.5f), false},
                    {"beyond the far plane", {0, 0, 101}, Vec3(0.5f), false},
                    {"reaching back over the far plane", {0, 0, 101}, Vec3(1.5f), true},
                    {"far to the right", {30, 0, 10}, Vec3(0.5f), false},
                    {"at the right edge, overlapping it", {11.3f, 0, 10}, Vec3(1), true},
                    {"above the view", {0, 8, 10}, Vec3(0.5f), false},
                    {"around the eye", {0, 0, 0}, Vec3(1), true},
                    {"a ground plane under everything", {0, -2, 0}, {200, 0.5f, 200}, true},
                });
  EXPECT_TRUE(frustum.Contains({0, 0, 50}));
  EXPECT_FALSE(frustum.Contains({0, 0, 0.1f}));  // before the near plane
  EXPECT_FALSE(frustum.Intersects(Aabb::Empty()));
}

TEST(FrustumTest, AnOrthographicMapViewKeepsTheSquareBelowIt) {
  // 60 m above the player, looking down, north (+z) at the top of the picture, 25 m around.
  const Mat4 projection = glm::orthoLH_NO(-25.0f, 25.0f, -25.0f, 25.0f, 1.0f, 80.0f);
  const Mat4 view = glm::lookAtLH(Vec3(10.0f, 60.0f, 10.0f), Vec3(10.0f, 0.0f, 10.0f), kForward);
  const Frustum frustum = Frustum::FromMatrix(projection * view);
  ExpectCulling(frustum, {
                             {"a roof beside the player", {20, 6, 20}, Vec3(3), true},
                             {"a crate at the edge", {34.5f, 0.5f, 10}, Vec3(0.5f), true},
                             {"a building beyond the edge", {50, 4, 10}, Vec3(4), false},
                             {"a building to the south", {10, 4, -30}, Vec3(4), false},
                             {"something above the camera", {10, 90, 10}, Vec3(1), false},
                         });
}

}  // namespace
}  // namespace fo
