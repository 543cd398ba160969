/*
 * Drives the mission's display and its pause. OnStart fills in the target total, the health and
 * the countdown for the current level; after that OnUpdate refreshes rounds and health each frame,
 * while the countdown runs as a repeating routine of its own. Some labels are state as well as
 * output: TargetsCounter reads its count back from the text, and the countdown ends by comparing
 * its text, so their formats must not be changed on their own. Running guards the pauses that come
 * from the back button or the system, but not the "Pause" button.
 */
#include "mission_play/GameUI.h"

#include "mission_play/LevelManager.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/kit/Kit.h"
#include "platform/kit2/WeaponSwitcher.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo {
namespace {

constexpr float kRewardSeconds = 0.5f;

// The search takes the first entry that reaches the level, so the table has to stay in ascending
// order of lastMission.
struct CountdownStart {
  int lastMission;
  std::string_view start;
};

// By the last mission of each run of missions that share a start.
constexpr CountdownStart kCountdownStarts[] = {
    {1, "2:00"},   {4, "3:00"},   {7, "4:00"},   {9, "5:00"},   {11, "6:00"},
    {13, "7:00"},  {15, "8:00"},  {16, "9:00"},  {17, "10:00"}, {18, "11:00"},
    {19, "12:00"}, {20, "13:00"}, {21, "14:00"}, {22, "15:00"}, {30, "16:00"},
};

}  // namespace

void GameUI::DescribeStatics(Fields& fields) {
  fields("doFire", doFire);
  fields("doZoom", doZoom);
  fields("switchWeapon", switchWeapon);
  fields("doCrouch", doCrouch);
  fields("doJump", doJump);
  fields("doSprint", doSprint);
}

void GameUI::Describe(Fields& fields) {
  fields("bullets", bullets);
  fields("targets", targets);
  fields("healthText", healthText);
  fields("healthImage", healthImage);
  fields("time", time);
  fields("minutes", minutes);
  fields("seconds", seconds);
  fields("pause", pause);
  fields("reward", reward);
  fields("playerVitals", playerVitals);
  fields("levelManager", levelManager);
  fields("playerArsenal", playerArsenal);
  fields("weaponSwitcher", weaponSwitcher);
}

TouchControlFlags GameUI::InputFlags() {
  return TouchControlFlags{.fire = &doFire,
                           .zoom = &doZoom,
                           .nextWeapon = &switchWeapon,
                           .crouch = &doCrouch,
                           .jump = &doJump,
                           .sprint = &doSprint};
}

std::string_view GameUI::LevelTimeText(int levelId) {
  if (levelId < 1) return {};
  // Level 5 passes the entries for 1 and 4 and stops at 7, which gives "4:00". A level above 30
  // finds nothing, and LevelTime then keeps the layout's own text.
  for (const CountdownStart& entry : kCountdownStarts) {
    if (levelId <= entry.lastMission) return entry.start;
  }
  return {};
}

void GameUI::OnStart() {
  // Without stored preferences the display is set up as for level 1.
  const int level = services().prefs != nullptr ? Progress(*services().prefs).LevelId() : 1;
  LevelTargets(level);
  PlayerHealth();
  LevelTime(level);
}

void GameUI::OnUpdate() {
  BulletsCounter();
  PlayerHealth();
  PauseOnBack();
}

void GameUI::LevelTargets(int levelId) {
  if (!targets) return;
  const GameObject* group = levelManager ? levelManager->EnemyGroup(levelId) : nullptr;
  // The total is the number of children in the level's enemy group; a level without a group reads
  // "0/0".
  targets->setTextJoined("0/", group != nullptr ? group->childCount() : std::size_t{0});
}

void GameUI::PlayerHealth() {
  if (!playerVitals) return;
  // Label and bar share the rounded figure so that they agree: 62.5 hit points round to the even
  // 62, which shows "62%" and a bar scaled to 0.62.
  const int rounded = RoundHalfEven(playerVitals->hitPoints);
  if (healthText) healthText->setTextJoined(rounded, "%");
  UiRect* bar = healthImage ? healthImage->GetComponent<UiRect>() : nullptr;
  if (bar != nullptr) {
    bar->scale = Vec3(1.0f - (100.0f - static_cast<float>(rounded)) / 100.0f, 1.0f, 1.0f);
  }
}

void GameUI::LevelTime(int levelId) {
  if (!time) return;
  if (std::string_view start = LevelTimeText(levelId); !start.empty()) time->setText(start);
  // A layout text that has run out already (or does not read as a countdown) starts nothing.
  const auto start_minutes = IntBefore(time->text, ':');
  const auto start_seconds = IntAfter(time->text, ':');
  if (time->text == kCountdownOver || !start_minutes || !start_seconds) return;
  minutes = *start_minutes;
  seconds = *start_seconds;
  // The name is the one UpdateTime passes to StopRoutine, so the two must stay the same. The
  // routine starts only after the time label has been found, which is why UpdateTime does not test
  // it.
  Repeat("UpdateTime", 1.0f, 1.0f, [this] { UpdateTime(); });
}

void GameUI::UpdateTime() {
  // Borrows a minute before counting down: 2:00 becomes 1 and 60, then 1:59.
  if (seconds == 0) {
    minutes -= 1;
    seconds = 60;
  }
  seconds -= 1;
  // Seconds from 0 to 9 get a leading zero, as in "1:05"; the test for the end below compares the
  // whole text and depends on this form.
  time->setTextJoined(minutes, seconds >= 0 && seconds <= 9 ? ":0" : ":", seconds);
  if (time->text == kCountdownOver) StopRoutine("UpdateTime");
}

void GameUI::BulletsCounter() {
  if (!bullets) return;
  // The knife has no rounds: what counts with it in hand is the grenades.
  if (weaponSwitcher && weaponSwitcher->CurrentWeapon() != nullptr) {
    // The count comes from the switcher, and returning below keeps the arsenal's firearm from
    // overwriting it.
    const int grenades = weaponSwitcher->grenade;
    if (grenades <= 0) {
      bullets->setText("NO GRENADES");
    } else {
      bullets->setTextJoined(grenades, grenades == 1 ? " GRENADE" : " GRENADES");
    }
    return;
  }
  const WeaponHandler* weapon = playerArsenal ? playerArsenal->CurrentWeapon() : nullptr;
  if (weapon != nullptr) {
    bullets->setTextJoined(weapon->roundsInMagazine, "/", weapon->reserveAmmo);
  } else {
    bullets->setText("0/0");
  }
}

void GameUI::TargetsCounter() {
  if (!targets) return;
  const std::string_view text = targets->text;
  const std::size_t at = text.find('/');
  if (at == std::string_view::npos) return;
  // "4/12" becomes "5/12"; a text with no number before the slash counts as 0 and becomes 1.
  const int kills = IntBefore(text, '/').value_or(0) + 1;
  // The text is a view into the label that is about to be rewritten, so the total is copied out
  // first.
  scratch_.assign(text.substr(at + 1));
  targets->setTextJoined(kills, "/", std::string_view(scratch_));
}

void GameUI::ShowTargetReward() {
  if (!reward) return;
  reward->gameObject().SetActive(true);
  Start(WaitForAnimation(kRewardSeconds));
}

Routine GameUI::WaitForAnimation(float waitTime) {
  co_await Wait(waitTime);
  // The reward is tested again because it may have gone during the wait.
  if (!reward) co_return;
  reward->gameObject().SetActive(false);
  // Puts the reward back at its anchor, so the next showing does not begin where this one ended.
  if (auto* rect = reward->gameObject().GetComponent<UiRect>()) rect->anchoredPosition = Vec2(0.0f);
}

void GameUI::OnClick(GameObject& control) {
  if (control.name() == "Pause") Pause();
}

void GameUI::Pause() {
  // Time stops even when the layout has no pause panel to show.
  engine().setTimeScale(0.0f);
  if (pause) pause->SetActive(true);
}

// Only a running mission pauses: not one already paused or frozen, nor one whose result panel
// is up (the "Pause" button went with the display).
bool GameUI::Running() const {
  const bool pauseShown = pause && pause->activeInHierarchy();
  const bool over = levelManager && (levelManager->ms || levelManager->mf);
  return !pauseShown && !over && engine().timeScale() > 0.0f;
}

void GameUI::PauseOnBack() {
  const Input* input = services().input;
  // Uses the panel's state from the end of the previous call, so a press that closes the panel
  // this frame does not open it again at once. That state must therefore be updated after this
  // test.
  if (input != nullptr && input->GetButtonDown(Input::kBack) && !pauseShownBefore_ && Running()) {
    Pause();
  }
  pauseShownBefore_ = pause && pause->activeInHierarchy();
}

void GameUI::OnApplicationPause(bool paused) {
  // Coming back to the application does not resume the mission; the pause stays until something
  // else lifts it.
  if (paused && Running()) Pause();
}

}  // namespace fo
