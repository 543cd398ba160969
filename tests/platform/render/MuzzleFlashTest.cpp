// A muzzle flash shows from a shot for its duration and then goes out, shot after shot: between
// shots it is out of the frame's walk, and a shot brings it back.
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"

namespace fo {
namespace {

TEST(MuzzleFlashTest, EachShotShowsTheBurstForItsDurationOnly) {
  Engine engine;
  MuzzleFlash* flash = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    flash = &scene.CreateObject("Muzzle").AddComponent<MuzzleFlash>();
  });
  const auto* burst = flash->gameObject().FindChild("Flash")->GetComponent<MeshRenderer>();
  ASSERT_NE(burst, nullptr);
  auto frames = [&engine](int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(1.0 / 60.0);
  };
  frames(3);
  EXPECT_FALSE(burst->enabled()) << "out before the first shot";
  for (int shot = 0; shot < 3; ++shot) {
    flash->Flash();
    EXPECT_TRUE(burst->enabled()) << shot;
    frames(1);
    EXPECT_TRUE(burst->enabled()) << "still within its 0.05 s, shot " << shot;
    frames(6);
    EXPECT_FALSE(burst->enabled()) << "gone out after its duration, shot " << shot;
    frames(30);  // a pause between shots
  }
}

}  // namespace
}  // namespace fo
