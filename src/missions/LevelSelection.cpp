/*
 * Fills the mission screen whenever it is shown, then routes its clicks. OnEnable parks the pages,
 * and SetDefaultLevel opens the page of the newest unlocked mission, uncovers the buttons up to it
 * and chooses it. Later clicks arrive in OnClick by control name: a number goes to OnLevel, the
 * arrows to Page. Both ways of choosing a mission pass through SetLevelTerms, which fills the
 * labels and statics and restarts the typing routine. The page in view is held in arrowIndex,
 * which OnUpdate reads every frame to show or hide the arrows.
 */
#include "missions/LevelSelection.h"

#include <charconv>

#include "missions/MissionCatalogue.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

constexpr float kTypingInterval = 0.1f;
constexpr int kMaxStars = 3 * kLastMission;
// Starting and stopping the routine must use this same name, or an old typing run would go on
// beside the new one.
constexpr std::string_view kTypingRoutine = "TypeText";

// The mission a button's name gives ("1" to "30", written without leading zeros), or 0.
int MissionOfName(std::string_view name) {
  int number = 0;
  const auto result = std::from_chars(name.data(), name.data() + name.size(), number);
  // The emptiness test comes first because front() needs a character. Comparing the end pointer
  // rejects trailing text: "12a" parses as 12 but stops before the "a".
  if (name.empty() || name.front() == '0' || result.ec != std::errc() ||
      result.ptr != name.data() + name.size()) {
    return 0;
  }
  return number >= kFirstMission && number <= kLastMission ? number : 0;
}

void SetShown(GameObject* object, bool shown) {
  // Acts on a change only, so OnUpdate can call it every frame without setting the same state
  // again.
  if (object != nullptr && object->activeSelf() != shown) object->SetActive(shown);
}

bool Locked(const GameObject& button) {
  const GameObject* lock = button.child(LevelSelection::kLockChild);
  // A button that has no lock child counts as unlocked.
  return lock != nullptr && lock->activeSelf();
}

// The length of the UTF-8 character that starts with `lead`, so that typing never splits one.
std::size_t CharacterLength(unsigned char lead) {
  // The lead byte's high bits give the length: 0xE2, which starts "≥", shifted right by 4 is 0xE,
  // so three bytes.
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A byte that cannot start a character still counts as one, so typing moves forward on malformed
  // text.
  return 1;
}

}  // namespace

void LevelSelection::Describe(Fields& fields) {
  fields("mainMenu", mainMenu);
  fields("gold", gold);
  fields("cash", cash);
  fields("shop", shop);
  fields("stars", stars);
  fields("levelSets", levelSets);
  fields("arrowIndex", arrowIndex);
  fields("leftArrow", leftArrow);
  fields("rightArrow", rightArrow);
  fields("levelNumber", levelNumber);
  fields("goldReward", goldReward);
  fields("cashReward", cashReward);
  fields("audioSource", audioSource);
  fields("audioClip", audioClip);
  fields("objectiveText", objectiveText);
  fields("levelObjective", levelObjective);
  fields("star1Condition", star1Condition);
  fields("star2Condition", star2Condition);
  fields("star3Condition", star3Condition);
  fields("play", play);
  fields("loading", loading);
}

void LevelSelection::DescribeStatics(Fields& fields) {
  fields("missionGoldReward", missionGoldReward);
  fields("missionCashReward", missionCashReward);
  fields("missionStar1Condition", missionStar1Condition);
  fields("missionStar2Condition", missionStar2Condition);
  fields("missionStar3Condition", missionStar3Condition);
}

// Pages out of view wait off to the right, where "MoveLeft1" brings a page in from, so that a
// page left in view at the last showing does not lie under the one that opens now.
void LevelSelection::OnEnable() {
  ShowPurse(StoreReturn::kLevelSelection);
  CountStars();
  for (int page = 1; page <= static_cast<int>(levelSets.size()); ++page) {
    GameObject* object = PageObject(page);
    if (auto* animation = object != nullptr ? object->GetComponent<Animation>() : nullptr) {
      // Stopped first, so that a clip still running cannot move the page away from the sampled
      // pose.
      animation->Stop();
      animation->Sample("MoveLeft1", 0.0f);
    }
  }
  const Progress store = progress();
  SetDefaultLevel(store.UnlockedLevels(), store.LevelId());
}

void LevelSelection::OnDisable() {
  HidePurse();
}

void LevelSelection::OnUpdate() {
  SetShown(leftArrow.get(), arrowIndex != 1);
  SetShown(rightArrow.get(), arrowIndex != kPages);
}

// Leaving the screen ("Cross", "Get") stops the typing: hiding an object stops its routines.
void LevelSelection::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  // The purse sees the name first; a click it takes goes no further.
  if (PurseClick(name)) return;
  if (MissionOfName(name) != 0) {
    OnLevel(control);
  } else if (name == "Right") {
    Page(+1);
  } else if (name == "Left") {
    Page(-1);
  } else if (name == "Play") {
    // No lock test here: OnLevel keeps a locked mission from starting by making the play button
    // not interactable.
    SwitchTo(loading.get());
  } else if (name == "Cross") {
    SwitchTo(mainMenu.get());
  }
}

void LevelSelection::CountStars() {
  if (!stars) return;
  const Progress store = progress();
  int total = 0;
  // A damaged store may hold any number; a sum past the int range stops at its end.
  for (int mission = kFirstMission; mission <= kLastMission; ++mission)
    total = SaturatingAdd(total, store.Stars(mission));
  stars->setTextJoined(total, "/", kMaxStars);
}

void LevelSelection::SetDefaultLevel(int unlockedLevels, int /*levelId*/) {
  const int u = unlockedLevels;
  // Division rounded up: mission 5 gives 9 / 5 = 1, mission 6 gives 10 / 5 = 2. A number outside
  // the range leaves the page as it was.
  if (u >= kFirstMission && u <= kLastMission)
    arrowIndex = (u + kMissionsPerPage - 1) / kMissionsPerPage;
  Progress store = progress();
  SpriteLibrary* sprites = services().sprites;
  const auto gold_star = sprites != nullptr ? sprites->Load(kGoldStarPath) : nullptr;
  for (int page = 1; page <= arrowIndex; ++page) {
    GameObject* page_object = PageObject(page);
    if (page_object == nullptr) continue;
    for (std::size_t i = 0; i < page_object->childCount(); ++i) {
      GameObject& button = *page_object->child(i);
      // Buttons are unlocked in child order until the break below, so a page's children must stand
      // in mission order.
      SetShown(button.child(kLockChild), false);
      const int mission = MissionOfName(button.name());
      const int earned = mission != 0 ? store.Stars(mission) : 0;
      // Ends at the first missing star child, so a stored count that is too high does no harm.
      for (int star = 0; star < earned; ++star) {
        GameObject* image = button.child(kFirstStarChild + static_cast<std::size_t>(star));
        if (image == nullptr) break;
        if (auto* picture = image->GetComponent<Image>()) picture->setSprite(gold_star);
      }
      // The newest unlocked mission becomes the chosen one, and the break leaves the locks of the
      // buttons after it untouched.
      if (mission == u) {
        SetShown(button.child(kHighlightChild), true);
        SetLevelTerms(u);
        store.SetLevelId(u);
        if (play) play->setInteractable(true);
        break;
      }
    }
  }
  PlayPageClip(arrowIndex, "MoveLeft1");
}

void LevelSelection::OnLevel(GameObject& button) {
  // Highlights are cleared on every page, since the mission chosen before may be on a page out of
  // view.
  for (int page = 1; page <= static_cast<int>(levelSets.size()); ++page) {
    GameObject* page_object = PageObject(page);
    if (page_object == nullptr) continue;
    for (std::size_t i = 0; i < page_object->childCount(); ++i)
      SetShown(page_object->child(i)->child(kHighlightChild), false);
  }
  const int mission = MissionOfName(button.name());
  // Terms are shown for a locked mission too, but only an unlocked one is highlighted and stored
  // as the chosen level.
  SetLevelTerms(mission);
  const bool unlocked = !Locked(button);
  if (unlocked) {
    SetShown(button.child(kHighlightChild), true);
    progress().SetLevelId(mission);
  }
  if (play) play->setInteractable(unlocked);
}

void LevelSelection::SetLevelTerms(int levelId) {
  const MissionTerms* terms = FindMission(levelId);
  if (terms == nullptr) return;
  if (levelNumber) levelNumber->setTextJoined(kTitlePrefix, terms->number);
  if (goldReward) goldReward->setTextJoined(kRewardPrefix, terms->gold);
  if (cashReward) cashReward->setTextJoined(kRewardPrefix, terms->cash);
  // Emptied before the routine starts, because TypeText takes the label's length as its place in
  // the objective.
  if (levelObjective) levelObjective->setText({});
  objectiveText.assign(terms->objective);
  // Two runs at once would both append to the label and type at double speed.
  StopRoutine(kTypingRoutine);
  Start(TypeObjective(), kTypingRoutine);
  if (star1Condition) star1Condition->setText(terms->star1Text);
  if (star2Condition) star2Condition->setTextJoined(kStar2Prefix, terms->headshots);
  if (star3Condition) star3Condition->setTextJoined(kStar3Prefix, terms->seconds, kStar3Suffix);
  SetMissionTerms(*terms);
}

void LevelSelection::SetMissionTerms(const MissionTerms& terms) {
  missionGoldReward = terms.gold;
  missionCashReward = terms.cash;
  missionStar1Condition = terms.kills;
  missionStar2Condition = terms.headshots;
  missionStar3Condition = terms.seconds;
}

Routine LevelSelection::TypeObjective() {
  // The wait follows a successful step, so the first character appears without delay and nothing
  // is waited for after the last.
  while (TypeText()) {
    co_await Wait(kTypingInterval);
  }
}

bool LevelSelection::TypeText() {
  if (!levelObjective) return false;
  std::string& typed = levelObjective->text;
  // Both sizes are in bytes, and the label's own text is the only progress counter; writing to the
  // label elsewhere would shift the typing.
  if (typed.size() >= objectiveText.size()) return false;
  const std::size_t length =
      CharacterLength(static_cast<unsigned char>(objectiveText[typed.size()]));
  typed.append(objectiveText, typed.size(), length);
  if (audioSource && progress().SoundOn()) audioSource->PlayOneShot(audioClip);
  return true;
}

void LevelSelection::Page(int step) {
  // The page in view plays its exit clip before arrowIndex moves on, then the new page plays its
  // entry clip. The limits keep the index within 1 to kPages.
  PlayPageClip(arrowIndex, step > 0 ? "MoveLeft2" : "MoveRight2");
  if (step > 0 && arrowIndex < kPages) ++arrowIndex;
  if (step < 0 && arrowIndex > 1) --arrowIndex;
  PlayPageClip(arrowIndex, step > 0 ? "MoveLeft1" : "MoveRight1");
}

void LevelSelection::PlayPageClip(int page, std::string_view clip) {
  if (GameObject* object = PageObject(page)) {
    if (auto* animation = object->GetComponent<Animation>()) animation->Play(clip);
  }
}

GameObject* LevelSelection::PageObject(int page) const {
  // Pages count from 1 and the vector from 0. Null for a page without an element lets callers skip
  // it.
  if (page < 1 || page > static_cast<int>(levelSets.size())) return nullptr;
  return levelSets[static_cast<std::size_t>(page - 1)].get();
}

void RegisterMissionClasses() {
  RegisterComponentClass<LevelSelection>();
}

}  // namespace fo
