// The local rewarded-video service: initialisation, availability, a video that covers the game
// for its length of unscaled time before it reports, early closing, pausing, and subscriptions.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/core/Core.h"

namespace fo {
namespace {

// The unit list handed to Init wherever a test wants rewarded videos; the banner-only list further
// down shows that the choice of units matters.
constexpr std::array kRewardedVideo{AdUnit::kRewardedVideo};

// Runs one service as a system of a real engine, so that RunFrame is what moves a video along. The
// subscription made in the constructor counts rewards and records each availability change in
// order, and the tests compare that record as a whole. The engine is declared before the service,
// because the service is built on the engine's log and must be destroyed first.
struct AdsServiceTest : ::testing::Test {
  Engine engine;
  AdsService ads{engine.log(), AdsServiceSettings{.videoSeconds = 0.5f}};
  int rewards = 0;
  std::vector<bool> availability;

  AdsServiceTest() {
    engine.AddSystem(ads);
    ads.Subscribe("test", AdsReports{
                              .rewardedVideoAvailabilityChanged =
                                  [this](bool available) { availability.push_back(available); },
                              .rewardedVideoRewarded = [this](const AdPlacement&) { ++rewards; },
                          });
  }
  // The engine outlives the service member, so the service is taken out of the engine's systems
  // before it is destroyed.
  ~AdsServiceTest() override { engine.RemoveSystem(ads); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame();
  }
};

// Building a second service takes over the role of agent, and destroying it hands the role back to
// the first, which still lives.
TEST_F(AdsServiceTest, IsTheProcesssAgentWhileItLives) {
  EXPECT_EQ(AdsService::Agent(), &ads);
  {
    AdsService other(engine.log());
    EXPECT_EQ(AdsService::Agent(), &other);
  }
  EXPECT_EQ(AdsService::Agent(), &ads) << "never a service that is gone";
}

TEST_F(AdsServiceTest, ServesVideosOnlyOnceInitialisedWithAGoodKeyForRewardedVideos) {
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  // The refused keys are wrong in length (seven or nine characters) or in content (a g, a space).
  // The accepted one has eight hexadecimal digits, in either case.
  for (const char* bad : {"", "1234567", "123456789", "12345g78", "1234 678"}) {
    EXPECT_FALSE(ads.Init(bad, kRewardedVideo)) << bad;
    EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << bad;
  }
  // Seven digits are searched for because they also begin the nine-digit key, so one search covers
  // both.
  EXPECT_FALSE(engine.log().Contains("1234567")) << "the key is not logged";
  const std::array banner_only{AdUnit::kBanner};
  // A good key with only the banner unit succeeds yet offers no video. The second Init, with the
  // rewarded unit, then turns videos on, so a repeated Init takes effect.
  EXPECT_TRUE(ads.Init("00ABcdEF", banner_only));
  EXPECT_FALSE(ads.IsRewardedVideoAvailable());
  EXPECT_TRUE(ads.Init("00ABcdEF", kRewardedVideo));
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  // Only changes are reported: the refused keys and the banner-only Init left availability at
  // false and added nothing.
  EXPECT_EQ(availability, (std::vector<bool>{true}));
}

TEST_F(AdsServiceTest, AVideoCoversTheGameForItsLengthOfUnscaledTimeThenReportsTheReward) {
  ads.Init("00abcdef", kRewardedVideo);
  engine.setTimeScale(0.0f);  // a frozen game does not hold the video
  ads.ShowRewardedVideo();
  EXPECT_TRUE(ads.showingVideo());
  EXPECT_FALSE(ads.IsRewardedVideoAvailable()) << "one video at a time";
  // A second request during a video is dropped, not queued, so the count stays at one.
  ads.ShowRewardedVideo();
  EXPECT_EQ(ads.videosShown(), 1u);
  // 29 frames of 1/60 s are about 0.483 s, just short of the 0.5 s length.
  Frames(29);
  EXPECT_TRUE(ads.showingVideo());
  EXPECT_EQ(rewards, 0);
  Frames(1);  // 30 frames of 1/60 s: half a second
  EXPECT_FALSE(ads.showingVideo());
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(ads.IsRewardedVideoAvailable());
  // True from Init, false when the video starts, true again when it ends.
  EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
}

TEST_F(AdsServiceTest, AVideoClosedEarlyReportsNothing) {
  ads.Init("00abcdef", kRewardedVideo);
  EXPECT_FALSE(ads.CloseVideo()) << "nothing to close";
  ads.ShowRewardedVideo();
  Frames(10);
  EXPECT_TRUE(ads.CloseVideo());
  // A full second, twice the video's length, to show that no reward arrives late.
  Frames(60);
  EXPECT_EQ(rewards, 0);
  // A closed video still counts as shown, though it gave no reward.
  EXPECT_EQ(ads.videosShown(), 1u);
}

TEST_F(AdsServiceTest, FinishingAVideoReportsAtOnce) {
  ads.Init("00abcdef", kRewardedVideo);
  EXPECT_FALSE(ads.FinishVideo());
  ads.ShowRewardedVideo();
  // The reward is reported inside this call, before another frame runs; the 60 frames after it
  // show that the same video does not report a second time.
  EXPECT_TRUE(ads.FinishVideo());
  EXPECT_EQ(rewards, 1);
  Frames(60);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsServiceTest, WhileTheApplicationIsPausedTheVideoHolds) {
  ads.Init("00abcdef", kRewardedVideo);
  ads.ShowRewardedVideo();
  ads.OnApplicationPause(true);
  // Two seconds of frames, four times the video's length. None of it counts, so after the pause
  // the full 30 frames are still needed.
  Frames(120);
  EXPECT_TRUE(ads.showingVideo());
  ads.OnApplicationPause(false);
  Frames(30);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsServiceTest, TheApplicationsOwnPauseHoldsTheVideoWithoutABridge) {
  ads.Init("00abcdef", kRewardedVideo);
  ads.ShowRewardedVideo();
  // Here only the engine is told of the pause, and the service must notice it without a call to
  // OnApplicationPause.
  engine.SetApplicationPaused(true);
  Frames(120);
  EXPECT_TRUE(ads.showingVideo());
  engine.SetApplicationPaused(false);
  Frames(30);
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdsServiceTest, NoVideoReadyMeansNoneCanBeShown) {
  ads.Init("00abcdef", kRewardedVideo);
  // Readiness can be withdrawn after Init; the change is reported like one caused by a video, and
  // showing then does nothing.
  ads.SetRewardedVideoReady(false);
  ads.ShowRewardedVideo();
  EXPECT_FALSE(ads.showingVideo());
  EXPECT_EQ(ads.videosShown(), 0u);
  ads.SetRewardedVideoReady(true);
  EXPECT_EQ(availability, (std::vector<bool>{true, false, true}));
}

TEST_F(AdsServiceTest, ASubscriberNameSubscribesOnceAndEverySubscriberHearsEachReport) {
  int other = 0;
  AdsReports counting;
  // Holds a reference to a local, while the service outlives this body, so no reward may be
  // reported after the test returns.
  counting.rewardedVideoRewarded = [&](const AdPlacement&) { ++other; };
  // The fixture already uses the name "test". Had this call added the callbacks as well, one
  // reward would leave `other` at 2; had it replaced the old ones, `rewards` would stay 0.
  EXPECT_FALSE(ads.Subscribe("test", counting));
  EXPECT_TRUE(ads.Subscribe("second", counting));
  ads.Init("00abcdef", kRewardedVideo);
  ads.ShowRewardedVideo();
  ads.FinishVideo();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(other, 1);
}

}  // namespace
}  // namespace fo
