// What a frame draws: only the enabled renderers of shown objects, level geometry apart from what
// moves, and the cameras in the order they draw.
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"

namespace fo {
namespace {

// One scene is gathered three times into the same list: as built, with the squad hidden, and with
// everything shown and enabled. The Light has no renderer, so it must appear as the sun and in
// neither renderer list.
TEST(RenderListTest, HiddenObjectsAndDisabledRenderersAreLeftOutWithEverythingBelowThem) {
  Engine engine;
  GameObject* squad = nullptr;
  MeshRenderer* wall = nullptr;
  MeshRenderer* soldier = nullptr;
  MeshRenderer* switched_off = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    GameObject& level = scene.CreateObject("Level");
    wall = &level.AddChild("Wall").AddComponent<MeshRenderer>();
    wall->isStatic = true;
    switched_off = &level.AddChild("Crate").AddComponent<MeshRenderer>();
    switched_off->isStatic = true;
    switched_off->setEnabled(false);
    squad = &scene.CreateObject("Squad");
    // Never marked static, so it belongs in dynamics; it hangs two levels below the squad to show
    // that hiding an ancestor is enough.
    soldier = &squad->AddChild("Soldier").AddChild("Arm").AddComponent<SkinnedMeshRenderer>();
    scene.CreateObject("Sun").AddComponent<Light>();
  });
  RenderList list;
  list.Gather(*engine.scene());
  EXPECT_EQ(list.statics, (std::vector<const MeshRenderer*>{wall}));
  EXPECT_EQ(list.dynamics, (std::vector<const MeshRenderer*>{soldier}));
  EXPECT_NE(list.sun, nullptr);
  squad->SetActive(false);
  list.Gather(*engine.scene());
  EXPECT_TRUE(list.dynamics.empty()) << "hidden with the squad, two levels up";
  squad->SetActive(true);
  switched_off->setEnabled(true);
  list.Gather(*engine.scene());
  // Each Gather must start afresh: results piled up over the three calls would give 1 + 1 + 2 = 4
  // statics instead of 2.
  EXPECT_EQ(list.statics.size(), 2u);
  EXPECT_EQ(list.dynamics.size(), 1u);
}

TEST(RenderListTest, CamerasWithAPictureDrawFirstThenTheOthersByRisingDepth) {
  Engine engine;
  std::vector<const Camera*> made;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    for (float depth : {1.0f, -1.0f, 0.0f, 5.0f}) {
      Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
      camera.depth = depth;
      // The camera with a picture also gets the greatest depth, so sorting by depth alone would
      // put it last and fail the test.
      if (depth == 5.0f) camera.targetTexture = std::make_shared<RenderTexture>();
      made.push_back(&camera);
    }
  });
  RenderList list;
  list.Gather(*engine.scene());
  // made holds depths 1, -1, 0 and 5 in order of creation, so 5 comes first for its picture, then
  // -1, 0 and 1.
  EXPECT_EQ(list.cameras, (std::vector<const Camera*>{made[3], made[1], made[2], made[0]}));
}

}  // namespace
}  // namespace fo
