#include "mission_play/SuccessMenu.h"

#include "mission_play/GameUI.h"
#include "mission_play/LevelManager.h"
#include "mission_play/ResultScreen.h"
#include "missions/LevelSelection.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr int kHeadshotGold = 10;  // per headshot kill, with the headshot star
constexpr int kTimeGold = 10;      // with the time star
constexpr int kCashPerGold = 10;   // every cash amount is ten times its gold amount

// A missing label or one without a number counts as 0.
int LabelNumber(const Text* label) {
  return label != nullptr ? ParseInt(label->text).value_or(0) : 0;
}

// The integers before and after the first `separator`; 0 for either one that does not parse.
std::pair<int, int> NumbersAround(std::string_view text, char separator) {
  return {IntBefore(text, separator).value_or(0), IntAfter(text, separator).value_or(0)};
}

// The mark is recognised by its sprite's name, so the sprite at kTickPath must be called kTickName
// or the star bonuses are not paid. A missing image counts as not met.
bool ShowsTick(const Ref<Image>& status) {
  return status && status->spriteName() == SuccessMenu::kTickName;
}

std::shared_ptr<const Sprite> LoadSprite(const Component& component, std::string_view path) {
  SpriteLibrary* sprites = component.services().sprites;
  return sprites != nullptr ? sprites->Load(path) : nullptr;
}

}  // namespace

SuccessMenu::Payout SuccessMenu::PayoutFor(bool headshotStar, bool timeStar, int headshotKills,
                                           int goldBase, int cashBase) {
  // In wide integers, held at the int range's ends: a count or base set past any mission's
  // never wraps a reward into a debt.
  const long long bonus =
      (headshotStar ? static_cast<long long>(kHeadshotGold) * headshotKills : 0) +
      (timeStar ? kTimeGold : 0);
  return {ClampToInt(goldBase + bonus), ClampToInt(cashBase + kCashPerGold * bonus)};
}

void SuccessMenu::DescribeStatics(Fields& fields) {
  fields("showLevelSelection", showLevelSelection);
}

void SuccessMenu::Describe(Fields& fields) {
  fields("gameUI", gameUI);
  fields("killedStatus", killedStatus);
  fields("headshotsStatus", headshotsStatus);
  fields("timeStatus", timeStatus);
  fields("killed", killed);
  fields("headshots", headshots);
  fields("time", time);
  fields("goldReward", goldReward);
  fields("cashReward", cashReward);
  fields("starCounter", starCounter);
  fields("stars", stars);
  fields("beep", beep);
  fields("rateUs", rateUs);
  fields("sm", sm);
}

// The start steps run once: the rating prompt hides the panel and shows it again later, and
// then it comes back as it was.
void SuccessMenu::OnCreate() {
  HideHeadsUpDisplay(scene());
  PlayOwnSound(*this);
  // The members and the zeroed counter must be ready before the routine starts, since it judges
  // from the first and only adds to the second.
  ReadFinalState();
  starCounter = 0;
  Start(SetStarRewards(), "SetStarRewards");
}

// The countdown is read now, 1.2 s after the last kill, as the clock shows it.
void SuccessMenu::ReadFinalState() {
  const Text* targets = gameUI ? gameUI->targets.get() : nullptr;
  const Text* countdown = gameUI ? gameUI->time.get() : nullptr;
  killsObtained_ = targets != nullptr ? NumbersAround(targets->text, '/').first : 0;
  headshotsObtained_ = LevelManager::headshotsCounter;
  const auto [minutes, seconds] =
      countdown != nullptr ? NumbersAround(countdown->text, ':') : std::pair<int, int>{0, 0};
  // "1:07" becomes 1 * 60 + 7 = 67, so the time condition is compared in seconds.
  secondsLeft_ = minutes * 60 + seconds;
}

Routine SuccessMenu::SetStarRewards() {
  JudgeCondition(killsObtained_, LevelSelection::missionStar1Condition, killedStatus.get(),
                 killed.get());
  JudgeCondition(headshotsObtained_, LevelSelection::missionStar2Condition, headshotsStatus.get(),
                 headshots.get());
  JudgeCondition(secondsLeft_, LevelSelection::missionStar3Condition, timeStatus.get(), time.get());
  // Lighting waits for all three judgements because it needs the finished starCounter.
  LightStars();
  co_await Wait(kStarsSeconds);

  // The outcomes are read back from the marks, as they stand on the screen.
  const Payout payout =
      PayoutFor(ShowsTick(headshotsStatus), ShowsTick(timeStatus), headshotsObtained_,
                LevelSelection::missionGoldReward, LevelSelection::missionCashReward);
  Start(MissionGoldReward(payout.gold), "MissionGoldReward");
  Start(MissionCashReward(payout.cash), "MissionCashReward");
  StoreBestStars();
}

// Equal counts as met.
void SuccessMenu::JudgeCondition(int obtained, int required, Image* status, Text* label) {
  if (obtained < required) {
    if (label != nullptr) label->setTextJoined(obtained, "/", required);
    return;
  }
  if (status != nullptr) status->setSprite(LoadSprite(*this, kTickPath));
  if (label != nullptr) label->setTextJoined("<color=#00FF00FF>", obtained, "</color>/", required);
  ++starCounter;
}

void SuccessMenu::LightStars() {
  const auto gold_star = LoadSprite(*this, kGoldStarPath);
  // Stars light from the left by count, whichever conditions were met: a count of 2 lights the
  // first two. An empty entry still uses up its place.
  for (std::size_t i = 0; i < stars.size() && static_cast<int>(i) < starCounter; ++i) {
    if (stars[i]) stars[i]->setSprite(gold_star);
  }
}

void SuccessMenu::StoreBestStars() const {
  PreferenceStore* prefs = services().prefs;
  if (prefs == nullptr) return;
  Progress progress(*prefs);
  const int mission = progress.LevelId();
  // Only a better result is written, so 2 stars on a replay leave a stored 3 alone.
  if (progress.Stars(mission) < starCounter) progress.SetStars(mission, starCounter);
}

// One beep and one step on the label.
void SuccessMenu::CountStep(Text* label, int step) {
  if (SoundsOn(*this)) {
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(beep);
  }
  if (label != nullptr) label->setTextJoined(SaturatingAdd(LabelNumber(label), step));
}

Routine SuccessMenu::MissionGoldReward(int amount) {
  for (;; amount -= kGoldStep) {
    co_await NextFrame();
    if (amount <= 0) break;
    CountStep(goldReward.get(), kGoldStep);
  }
  if (PreferenceStore* prefs = services().prefs) {
    Progress progress(*prefs);
    progress.SetGold(SaturatingAdd(progress.Gold(), LabelNumber(goldReward.get())));
  }
}

Routine SuccessMenu::MissionCashReward(int amount) {
  for (;; amount -= kCashStep) {
    co_await NextFrame();
    if (amount <= 0) break;
    CountStep(cashReward.get(), kCashStep);
  }
  if (PreferenceStore* prefs = services().prefs) {
    Progress progress(*prefs);
    progress.SetCash(SaturatingAdd(progress.Cash(), LabelNumber(cashReward.get())));
  }
  OpenButtons();
  FreezeOrOfferRating(*this, kRatePromptDelay, sm, rateUs);
}

void SuccessMenu::OpenButtons() const {
  for (Button* button : gameObject().GetComponentsInChildren<Button>(true))
    button->setInteractable(true);
}

void SuccessMenu::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  // "Next" and "Menu" load the same scene; the static flag, set before the load, is what tells
  // them apart there. An offset of 0 reloads the current scene.
  if (name == "Next") {
    showLevelSelection = true;
    engine().LoadSceneRelative(-1);
  } else if (name == "Replay") {
    engine().LoadSceneRelative(0);
  } else if (name == "Menu") {
    engine().LoadSceneRelative(-1);
  }
}

}  // namespace fo
