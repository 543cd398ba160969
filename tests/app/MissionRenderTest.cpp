// Mission 30 drawn offscreen at each graphics quality: a few dozen draws for the whole map and
// its soldiers, not one per box, steady frames that allocate nothing, and the mipmaps of all its
// textures made in one go.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Art.h"
#include "app/GameSetup.h"
#include "app/SurfaceArt.h"
#include "platform/app/WindowRuntime.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Render.h"
#include "platform/ui/AllocationCounter.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// The parameter is the quality the runtime is opened with, so the whole test runs afresh for each
// value instantiated below.
class MissionRender : public ::testing::TestWithParam<GraphicsQuality> {};

TEST_P(MissionRender, MissionThirtyTakesAFewDozenDrawsAndSteadyFramesAllocateNothing) {
  RegisterGameClasses();
  RegisterRenderClasses();
  WindowSettings settings;
  settings.presentation = Presentation::kOffscreen;
  std::string error;
  auto runtime = WindowRuntime::Open(
      RuntimeOptions{.prefsPath = ":memory:", .graphicsQuality = GetParam()}, settings, error);
  if (!runtime) GTEST_SKIP() << "no offscreen OpenGL on this machine: " << error;
  // A runtime opened at another preset would make every count below speak for the wrong quality.
  ASSERT_EQ(runtime->renderer().preset().quality, GetParam());
  RegisterGameArt(runtime->base().sprites());
  EnableSurfaceArt();
  AddGameScenes(runtime->engine());
  // The level is stored before the scene is loaded, so that the mission comes up as number 30.
  Progress(runtime->base().prefs()).SetLevelId(30);
  runtime->engine().LoadScene(runtime->engine().FindScene("mission"));
  // These frames take the first-use allocations, which would otherwise land in the counted loop
  // below.
  for (int i = 0; i < 30; ++i)
    runtime->engine().RunFrame();

  std::size_t renderers = 0;
  for (const MeshRenderer* renderer :
       runtime->engine().scene()->FindComponents<MeshRenderer>(false))
    renderers += renderer->isActiveAndEnabled() ? 1 : 0;
  // Without this floor a nearly empty scene would meet the draw limit; 401 renderers in 60 draws
  // is already more than six to a draw.
  ASSERT_GT(renderers, 400u) << "the map, its soldiers and the firearm in hand";
  EXPECT_LE(runtime->lastDrawCount(), 60u);
  EXPECT_GE(runtime->renderer().worldStats().chunksDrawn, 1u);

  std::size_t allocations = 0;
  for (int i = 0; i < 60; ++i) {
    // A new scope each turn counts that frame alone, and the sum takes in all 60.
    const testing::AllocationScope frame;
    runtime->engine().RunFrame();
    allocations += frame.count();
  }
  EXPECT_EQ(allocations, 0u);
  // Read after 30 + 60 frames, so a second generation in any of them would make it 2.
  EXPECT_EQ(runtime->renderer().mipmapGenerations(), 1u)
      << "the mipmaps of every texture of the mission made once, when it loaded";
}

INSTANTIATE_TEST_SUITE_P(EachQuality, MissionRender,
                         ::testing::Values(GraphicsQuality::Low, GraphicsQuality::Medium,
                                           GraphicsQuality::High),
                         [](const ::testing::TestParamInfo<GraphicsQuality>& quality) {
                           // GoogleTest puts this in the test's name, so it must differ for each
                           // quality.
                           return std::string(GraphicsQualityName(quality.param));
                         });

}  // namespace
}  // namespace fo
