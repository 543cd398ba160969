// The two screen fades: the alpha frame by frame, how long a fade takes from where it stands,
// the completion call, and the two classes' independence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/render/Camera.h"
#include "player_view/CameraFade1.h"
#include "player_view/CameraFade2.h"

namespace fo {
namespace {

using CameraFading1::CameraFade1;
using CameraFading2::CameraFade2;
using ::testing::ElementsAreArray;

// Two cameras in one scene, each with a cover of a different fade class. The tests drive the fades
// through static calls, which act on the class's enabled instance, and keep the pointers to check
// the component itself.
struct FadeFixture {
  explicit FadeFixture(double frame = 1.0 / 60.0)
      : engine(EngineSettings{.frameDuration = frame, .seed = 1}) {
    testing::LoadTestScene(engine, [this](Scene& scene) {
      GameObject& main = scene.CreateObject("Main Camera");
      mainCamera = &main.AddComponent<Camera>();
      first = &main.AddComponent<CameraFade1>();
      GameObject& weapons = scene.CreateObject("Weapon Camera");
      weapons.AddComponent<Camera>();
      second = &weapons.AddComponent<CameraFade2>();
    });
    engine.RunFrame();  // a frame behind us, so a fade started now has a frame duration
  }
  Engine engine;
  Camera* mainCamera = nullptr;
  CameraFade1* first = nullptr;
  CameraFade2* second = nullptr;
};

// A fade steps by 0.25 a frame here, and when a step would leave no more than one further step it
// goes straight to the end. From 0.6 the first step gives 0.35; the next would leave 0.1, so the
// alpha becomes 0.
TEST(ScreenFade, AlphaStepsFrameByFrameAndLandsExactlyOnTheEnd) {
  struct Case {
    const char* what;
    bool out;
    float start;
    // Puts the alpha back to the fade's own beginning at the call, 1 for in and 0 for out,
    // whatever start was set.
    bool restart;
    std::vector<float> alphas;  // at the call, then after each frame; the last step jumps
  };
  const Case cases[] = {
      {"in from opaque", false, 1.0f, false, {1.0f, 0.75f, 0.5f, 0.0f}},
      {"in restarted from clear", false, 0.0f, true, {1.0f, 0.75f, 0.5f, 0.0f}},
      {"in from part way", false, 0.6f, false, {0.6f, 0.35f, 0.0f}},
      {"out from clear", true, 0.0f, false, {0.0f, 0.25f, 0.5f, 1.0f}},
      {"out from part way", true, 0.5f, false, {0.5f, 1.0f}},
      {"out restarted from opaque", true, 1.0f, true, {0.0f, 0.25f, 0.5f, 1.0f}},
  };
  for (const Case& c : cases) {
    FadeFixture run(0.25);  // a quarter of a one-second fade a frame
    CameraFade1::Alpha(c.start);
    if (c.out) {
      CameraFade1::Out(1.0f, c.restart, false);
    } else {
      CameraFade1::In(1.0f, c.restart, false);
    }
    // Taken before any frame runs, so it shows whether the call itself moved the alpha.
    std::vector<float> seen{CameraFade1::Alpha()};
    // Runs two frames more than the table needs: four alphas mean five frames and six readings, to
    // match the two repeated end values added below.
    for (std::size_t i = 1; i < c.alphas.size() + 2; ++i) {
      run.engine.RunFrame();
      seen.push_back(CameraFade1::Alpha());
    }
    std::vector<float> expected = c.alphas;
    expected.insert(expected.end(), 2, c.alphas.back());  // and there it stays
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NEAR(seen[i], expected[i], 1e-6f) << c.what << ", frame " << i;
    // An exact comparison, unlike the one above: the end must be reached without rounding error.
    EXPECT_EQ(CameraFade1::Alpha(), c.out ? 1.0f : 0.0f) << c.what;
    EXPECT_EQ(run.first->color.w, CameraFade1::Alpha()) << c.what;
  }
}

TEST(ScreenFade, DurationCountsFromWhereTheAlphaStands) {
  struct Case {
    const char* what;
    bool out;
    float start;
    float duration;
    bool restart;
    bool fixedDuration;
    float seconds;
  };
  const Case cases[] = {
      {"in, half way", false, 0.5f, 1.0f, false, false, 0.5f},
      {"in, half way, fixed", false, 0.5f, 1.0f, false, true, 1.0f},
      {"in, half way, restarted", false, 0.5f, 1.0f, true, false, 1.0f},
      {"out, a quarter in", true, 0.25f, 2.0f, false, false, 1.5f},
      {"out, a quarter in, fixed", true, 0.25f, 2.0f, false, true, 2.0f},
      {"in, no time", false, 0.7f, 0.0f, false, false, 0.0f},
      {"out, no time", true, 0.2f, 0.0f, false, false, 0.0f},
      {"in, less than no time", false, 0.7f, -1.0f, false, false, 0.0f},
  };
  for (const Case& c : cases) {
    FadeFixture run;
    CameraFade1::Alpha(c.start);
    int done = 0;
    auto finished = [&done] { ++done; };
    if (c.out) {
      CameraFade1::Out(finished, c.duration, c.restart, c.fixedDuration);
    } else {
      CameraFade1::In(finished, c.duration, c.restart, c.fixedDuration);
    }
    const float target = c.out ? 1.0f : 0.0f;
    int frames = 0;
    // Waits for the exact end value; the limit of 1000 frames stops a fade that never arrives from
    // hanging the test.
    while (CameraFade1::Alpha() != target && frames < 1000) {
      run.engine.RunFrame();
      ++frames;
    }
    const double frame = run.engine.frameDuration();
    // One frame of slack, because a fade can only end on a frame and the last step jumps.
    EXPECT_NEAR(frames * frame, c.seconds, frame + 1e-6) << c.what;
    EXPECT_EQ(done, 1) << c.what;
    run.engine.RunFrame();
    EXPECT_EQ(done, 1) << c.what << ": called back once";
  }
}

TEST(ScreenFade, AnInterruptedFadeNeverCallsBack) {
  FadeFixture run;
  int first = 0;
  int second = 0;
  CameraFade1::Out([&first] { ++first; }, 1.0f, true, false);
  for (int i = 0; i < 20; ++i)
    run.engine.RunFrame();
  // After 20 frames, a third of a second into the one-second fade. The new fade goes on from the
  // alpha reached and replaces the old one, callback included.
  CameraFade1::In([&second] { ++second; }, 0.5f, false, false);
  // Two seconds, so the first callback would have come by now had it only been postponed.
  for (int i = 0; i < 120; ++i)
    run.engine.RunFrame();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(CameraFade1::Alpha(), 0.0f);
}

TEST(ScreenFade, AFrozenGameHoldsTheFade) {
  FadeFixture run;
  CameraFade1::Out(1.0f, true, false);
  // One frame at normal speed first, so the value that is held belongs to a fade already under
  // way.
  run.engine.RunFrame();
  const float before = CameraFade1::Alpha();
  run.engine.setTimeScale(0.0f);
  for (int i = 0; i < 30; ++i)
    run.engine.RunFrame();
  EXPECT_EQ(CameraFade1::Alpha(), before);
}

TEST(ScreenFade, ColourKeepsTheAlphaAndEachClassItsOwnCover) {
  FadeFixture run;
  CameraFade1::Alpha(0.4f);
  // The 0.9 is ignored: setting the colour changes red, green and blue only, and the alpha stays
  // at 0.4.
  CameraFade1::Color(Vec4(1.0f, 0.5f, 0.25f, 0.9f));
  EXPECT_EQ(CameraFade1::Color(), Vec4(1.0f, 0.5f, 0.25f, 0.4f));

  CameraFade2::Alpha(0.3f);
  CameraFade1::Out(0.5f, false, false);
  // A full second for half-second fades, so the first class has finished while the second's 0.3
  // shows no change.
  for (int i = 0; i < 60; ++i)
    run.engine.RunFrame();
  EXPECT_EQ(CameraFade1::Alpha(), 1.0f);
  EXPECT_EQ(CameraFade2::Alpha(), 0.3f);
  CameraFade2::In(0.5f, false, false);
  for (int i = 0; i < 60; ++i)
    run.engine.RunFrame();
  EXPECT_EQ(CameraFade2::Alpha(), 0.0f);
  EXPECT_EQ(CameraFade1::Alpha(), 1.0f);
}

// A clear cover still submits its quad, with every colour component zero. The corners are in view
// fractions from 0 to 1, so they don't depend on the screen's size.
TEST(ScreenFade, TheCoverIsOneQuadOverTheWholeViewEvenWhenClear) {
  FadeFixture run;
  run.engine.RunFrame();
  ASSERT_EQ(run.mainCamera->quadsThisFrame().size(), 1u);
  const ViewQuad& clear = run.mainCamera->quadsThisFrame().front();
  EXPECT_EQ(clear.color, Vec4(0.0f));
  EXPECT_THAT(clear.corners, ElementsAreArray({Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f),
                                               Vec2(0.0f, 1.0f)}));
  CameraFade1::Alpha(0.5f);
  run.engine.RunFrame();
  // Still one after another frame: the list starts afresh each frame and doesn't grow.
  ASSERT_EQ(run.mainCamera->quadsThisFrame().size(), 1u);
  EXPECT_EQ(run.mainCamera->quadsThisFrame().front().color, Vec4(0.0f, 0.0f, 0.0f, 0.5f));
}

// With no instance the setters do nothing, a fade's callback is never called, and the getters
// answer zero.
TEST(ScreenFade, WithoutAnEnabledInstanceEverythingIsIgnored) {
  FadeFixture run;
  CameraFade1::Alpha(0.5f);
  run.second->setEnabled(false);
  EXPECT_EQ(CameraFade2::Instance(), nullptr);
  int called = 0;
  CameraFade2::Out([&called] { ++called; }, 0.1f, false, false);
  CameraFade2::Alpha(0.7f);
  for (int i = 0; i < 30; ++i)
    run.engine.RunFrame();
  EXPECT_EQ(called, 0);
  EXPECT_EQ(CameraFade2::Alpha(), 0.0f);
  EXPECT_EQ(CameraFade2::Color(), Vec4(0.0f));
  // Read from the component itself, because the static getter would give zero even if the disabled
  // cover had been changed.
  EXPECT_EQ(run.second->alpha, 0.0f);
  EXPECT_EQ(CameraFade1::Alpha(), 0.5f);
}

// Enabling a cover takes over from the one before. Disabling clears the instance only if that
// cover holds the place, so switching off the older one changes nothing.
TEST(ScreenFade, TheLastEnabledIsTheInstanceUntilItIsDisabled) {
  FadeFixture run;
  auto& newer = run.engine.scene()->CreateObject("Second Main").AddComponent<CameraFade1>();
  run.engine.RunFrame();
  EXPECT_EQ(CameraFade1::Instance(), &newer);
  run.first->setEnabled(false);  // an older cover switched off leaves the newer in charge
  EXPECT_EQ(CameraFade1::Instance(), &newer);
  newer.setEnabled(false);
  EXPECT_EQ(CameraFade1::Instance(), nullptr);
}

}  // namespace
}  // namespace fo
