// The reward event's delegate semantics, and the bridge between the advertising service and the
// event: one raising per earned reward, however many bridges and scenes come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/AdsService.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "rewards/_AdsManager.h"

namespace fo {
namespace {

// A subscriber that notes each call, by its own label and the method called.
class Listener : public Object {
 public:
  // Only the journal's address is kept, so the journal must outlive the listener.
  Listener(std::vector<std::string>& journal, std::string label)
      : journal_(&journal), label_(std::move(label)) {}
  void First() { journal_->push_back(label_ + ".First"); }
  void Second() { journal_->push_back(label_ + ".Second"); }

 private:
  std::vector<std::string>* journal_;
  std::string label_;
};

struct RewardEventTest : ::testing::Test {
  // Declared ahead of the listeners because members are built in declaration order and destroyed
  // in reverse, which keeps the journal alive for as long as they point to it.
  std::vector<std::string> journal;
  Listener a{journal, "a"};
  Listener b{journal, "b"};
  AdRewardEvent event;

  // Every call binds a new AdReward, so a test that adds A1() and later removes A1() depends on
  // equality of handlers, not on holding the same instance.
  AdReward A1() { return AdReward::Bind<&Listener::First>(a); }
  AdReward A2() { return AdReward::Bind<&Listener::Second>(a); }
  AdReward B1() { return AdReward::Bind<&Listener::First>(b); }
};

// The event is a list, not a set: b.First is added twice and called twice, with a.First keeping
// its place between.
TEST_F(RewardEventTest, CallsHandlersOncePerAdditionInOrderOfAddition) {
  event.Add(B1());
  event.Add(A1());
  event.Add(B1());
  event.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.First", "a.First", "b.First"}));
}

TEST_F(RewardEventTest, HandlersAreEqualOnlyForTheSameObjectAndMethod) {
  EXPECT_EQ(A1(), A1());
  EXPECT_FALSE(A1() == A2());
  EXPECT_FALSE(A1() == B1());
}

// The list is a.First, b.First, a.First, a.Second, and removal takes the third entry. Taking the
// first instead would leave b.First, a.First, a.Second.
TEST_F(RewardEventTest, RemovalTakesOffTheMostRecentlyAddedEqualHandler) {
  event.Add(A1());
  event.Add(B1());
  event.Add(A1());
  event.Add(A2());
  EXPECT_TRUE(event.Remove(A1()));
  event.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.First", "b.First", "a.Second"}));
}

// Remove reports whether it took something off. B1 shares only the method with the added handler
// and A2 only the object, so neither matches; the second removal of A1 finds an empty list.
TEST_F(RewardEventTest, RemovingAHandlerNeverAddedChangesNothing) {
  event.Add(A1());
  EXPECT_FALSE(event.Remove(B1()));
  EXPECT_FALSE(event.Remove(A2()));
  EXPECT_EQ(event.handlerCount(), 1u);
  EXPECT_TRUE(event.Remove(A1()));
  EXPECT_FALSE(event.Remove(A1()));
  EXPECT_TRUE(event.empty());
}

// A handler that changes the subscriptions of the event it is called from.
class Meddler : public Object {
 public:
  Meddler(AdRewardEvent& event, AdReward added, AdReward removed, std::vector<std::string>& journal)
      : event_(&event), added_(added), removed_(removed), journal_(&journal) {}
  // Both changes reach the event while its Raise is still going through the handlers, this one
  // among them.
  void Meddle() {
    journal_->push_back("meddle");
    event_->Add(added_);
    event_->Remove(removed_);
  }

 private:
  AdRewardEvent* event_;
  AdReward added_;
  AdReward removed_;
  std::vector<std::string>* journal_;
};

TEST_F(RewardEventTest, ChangesMadeWhileRaisingTakeEffectFromTheNextRaising) {
  Meddler meddler(event, A1(), B1(), journal);
  event.Add(AdReward::Bind<&Meddler::Meddle>(meddler));
  event.Add(B1());
  event.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"meddle", "b.First"}))
      << "b, removed during the raising, is still called; a, added, is not yet";
  journal.clear();
  event.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"meddle", "a.First"}));
}

TEST_F(RewardEventTest, AHandlerWhoseObjectIsGoneIsSkipped) {
  {
    // The listener dies at the end of this block while its handler stays on the event, so Raise
    // has to notice the dead object instead of calling into it.
    Listener gone(journal, "gone");
    event.Add(AdReward::Bind<&Listener::First>(gone));
  }
  event.Add(A1());
  event.Raise();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.First"}));
}

// Zero means that no raising is running. The reader is added twice, so entries 0 and 1 come from
// the first raising and share a number, while entries 2 and 3 come from the second.
TEST_F(RewardEventTest, EachRaisingHasItsOwnNumberWhileItRuns) {
  EXPECT_EQ(event.currentRaising(), 0u);
  std::vector<std::uint64_t> seen;
  class Reader : public Object {
   public:
    Reader(AdRewardEvent& e, std::vector<std::uint64_t>& s) : event(&e), seen(&s) {}
    void Read() { seen->push_back(event->currentRaising()); }
    AdRewardEvent* event;
    std::vector<std::uint64_t>* seen;
  } reader(event, seen);
  event.Add(AdReward::Bind<&Reader::Read>(reader));
  event.Add(AdReward::Bind<&Reader::Read>(reader));
  event.Raise();
  event.Raise();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_EQ(event.currentRaising(), 0u);
}

// The bridge, in scenes of a headless run.
struct BridgeTest : ::testing::Test {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  std::vector<std::string> journal;
  Listener panel{journal, "panel"};

  BridgeTest() {
    // The event is static and shared by every test in the process, so handlers left by an earlier
    // one are dropped before this fixture adds its own.
    _AdsManager::RewardedVideoReward.Clear();
    // Scenes are loaded by index in order of addition: 0 is boot, which holds the bridge, and 1 is
    // menu, which has none.
    runtime.engine().AddScene("boot", [](Scene& scene) {
      scene.CreateObject("AdsManager").AddComponent<_AdsManager>().appKey = "1f2e3d4c";
    });
    runtime.engine().AddScene("menu", [](Scene& scene) { scene.CreateObject("Menu"); });
    runtime.engine().LoadScene(0);
    _AdsManager::RewardedVideoReward.Add(AdReward::Bind<&Listener::First>(panel));
  }
  // The event outlives the fixture, so it is emptied here, before the panel its handler is bound
  // to is destroyed.
  ~BridgeTest() override { _AdsManager::RewardedVideoReward.Clear(); }

  // Plays one video through to its reward without running a frame; callers check the journal
  // straight afterwards.
  void WatchVideo() {
    _AdsManager::ShowRewardedVideo();
    runtime.ads().FinishVideo();
  }
};

// The bridge's callback is called directly, with no video shown. Handlers take no arguments, so a
// full placement and an empty one look the same to them.
TEST_F(BridgeTest, AnEarnedRewardRaisesTheEventOnceWhatEverItCarries) {
  _AdsManager::RewardedVideoAdRewardedEvent(AdPlacement{"p", "Gems", 250});
  _AdsManager::RewardedVideoAdRewardedEvent(AdPlacement{});
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(BridgeTest, AVideoWatchedToItsEndRaisesTheEventOnceAndOneClosedEarlyNever) {
  WatchVideo();
  EXPECT_EQ(journal.size(), 1u);
  _AdsManager::ShowRewardedVideo();
  // Closing early succeeds and the video still counts as shown, but the journal stays at the one
  // entry from the finished video.
  EXPECT_TRUE(runtime.ads().CloseVideo());
  EXPECT_EQ(journal.size(), 1u);
  EXPECT_EQ(runtime.ads().videosShown(), 2u);
}

TEST_F(BridgeTest, NoVideoReadyShowsNothingAndRaisesNothing) {
  runtime.ads().SetRewardedVideoReady(false);
  _AdsManager::ShowRewardedVideo();
  EXPECT_FALSE(runtime.ads().showingVideo());
  EXPECT_FALSE(runtime.ads().FinishVideo());
  EXPECT_EQ(runtime.ads().videosShown(), 0u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(BridgeTest, RewardsStillArriveOnceAfterTheBridgesSceneIsGoneAndAfterASecondBridge) {
  runtime.engine().LoadScene(1);
  // The scene change needs this frame. The assertion on the scene's name then makes sure the video
  // is watched without the boot scene, or the count would prove nothing.
  runtime.engine().RunFrame();
  ASSERT_EQ(runtime.engine().scene()->name(), "menu");
  WatchVideo();
  EXPECT_EQ(journal.size(), 1u) << "the boot scene's bridge is gone, its subscription is not";

  runtime.engine().LoadScene(0);  // a second bridge comes into being
  runtime.engine().RunFrame();
  WatchVideo();
  EXPECT_EQ(journal.size(), 2u);
  // The second bridge must not subscribe again: with two subscriptions the last video would raise
  // the event twice and leave three entries, not two.
  EXPECT_EQ(runtime.ads().subscriberCount(), 1u);
}

// Notes the number of each raising it is called from.
class RaisingReader : public Object {
 public:
  void Read() { numbers.push_back(_AdsManager::RewardedVideoReward.currentRaising()); }
  std::vector<std::uint64_t> numbers;
};

// Raisings are numbered one after another, so a dropped report is one that leaves no gap.
TEST_F(BridgeTest, AReportWithoutHandlersIsDropped) {
  RaisingReader reader;
  const AdReward read = AdReward::Bind<&RaisingReader::Read>(reader);
  // This also takes off the panel's handler added by the fixture, which is why the journal stays
  // empty to the end.
  _AdsManager::RewardedVideoReward.Clear();
  _AdsManager::RewardedVideoReward.Add(read);
  WatchVideo();
  _AdsManager::RewardedVideoReward.Clear();
  // This reward arrives while the event has no handlers. If it used up a number, the two readings
  // would be n and n + 2 instead of n and n + 1.
  WatchVideo();
  EXPECT_EQ(_AdsManager::RewardedVideoReward.currentRaising(), 0u);
  EXPECT_TRUE(journal.empty());
  _AdsManager::RewardedVideoReward.Add(read);
  WatchVideo();
  ASSERT_EQ(reader.numbers.size(), 2u);
  EXPECT_EQ(reader.numbers[1], reader.numbers[0] + 1) << "the report between raised the event";
}

TEST_F(BridgeTest, ThePausedStateReachesTheService) {
  _AdsManager::ShowRewardedVideo();
  const float before = runtime.ads().remainingSeconds();
  runtime.engine().SetApplicationPaused(true);
  // Thirty paused frames must leave the remaining time exactly as it was, hence the comparison
  // without tolerance. The single frame after resuming shows that the countdown does run with
  // frames.
  for (int i = 0; i < 30; ++i)
    runtime.engine().RunFrame();
  EXPECT_EQ(runtime.ads().remainingSeconds(), before);
  runtime.engine().SetApplicationPaused(false);
  runtime.engine().RunFrame();
  EXPECT_LT(runtime.ads().remainingSeconds(), before);
}

}  // namespace
}  // namespace fo
