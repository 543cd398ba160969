/*
 * Builds the chosen mission in OnStart and then watches for its end after every frame. The saved
 * mission number picks both the spawn point and the enemy group by child index, so the children of
 * the two parents must stay in mission order. Enemies are placed first, then activated, then given
 * materials. After that OnLateUpdate polls the display's labels, and outcome_ leaves kOpen when
 * the first end condition holds. The panel routines then show the result after a delay, and the
 * success routine also unlocks the next mission.
 */
#include "mission_play/LevelManager.h"

#include "mission_play/GameUI.h"
#include "mission_play/ResultScreen.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// The route an enemy stands at the start of: the `waypointSet` of the first of its components
// that has one (its brain's, or the route of a body without a brain).
WaypointSet* RouteOf(const GameObject& enemy) {
  // The field is looked up by its name, so renaming it in a Describe breaks this search without a
  // compile error. A component whose field is empty or refers to another type is passed over and
  // the search goes on.
  for (const auto& component : enemy.components()) {
    auto field = FindField(*component, "waypointSet");
    if (!field) continue;
    const auto* slot = std::get_if<ComponentRefSlot>(&field->value);
    if (slot == nullptr) continue;
    if (auto* route = dynamic_cast<WaypointSet*>(slot->get(slot->ref))) return route;
  }
  return nullptr;
}

// The node whose children from position 2 on wear the uniform: child 1 of the model, child 0.
GameObject* UniformNode(const GameObject& enemy) {
  GameObject* model = enemy.child(0);
  return model != nullptr ? model->child(1) : nullptr;
}

}  // namespace

void LevelManager::DescribeStatics(Fields& fields) {
  fields("headshotsCounter", headshotsCounter);
}

void LevelManager::Describe(Fields& fields) {
  fields("player", player);
  fields("lookController", lookController);
  fields("playerPoints", playerPoints);
  fields("soldierMaterials", soldierMaterials);
  fields("gameUI", gameUI);
  fields("ms", ms);
  fields("mf", mf);
  fields("missionSuccess", missionSuccess);
  fields("missionFail", missionFail);
}

// Mission 1 is child 0. Numbers below 1 are turned away before the cast, because 0 - 1 would
// become a huge unsigned index.
GameObject* LevelManager::EnemyGroup(int levelId) const {
  if (levelId < 1) return nullptr;
  return gameObject().child(static_cast<std::size_t>(levelId - 1));
}

void LevelManager::OnStart() {
  const int level = services().prefs != nullptr ? Progress(*services().prefs).LevelId() : 1;
  SetPlayerPosition(level);
  SpawnEnemies(level);
  Start(StartMission(), "StartMission");
  // The counter is static and outlives the scene, so without this reset a replay would start with
  // the previous mission's headshots.
  headshotsCounter = 0;
}

void LevelManager::SetPlayerPosition(int levelId) {
  GameObject* spawn = playerPoints && levelId >= 1
                          ? playerPoints->child(static_cast<std::size_t>(levelId - 1))
                          : nullptr;
  if (spawn == nullptr) return;
  if (player) player->transform().setPosition(spawn->transform().position());
  // The spawn's rotation goes to the look controller as its base rotation; the player's transform
  // gets the position alone.
  if (lookController) {
    lookController->SetBaseRotation(Euler(EulerAngles(spawn->transform().rotation())));
  }
}

void LevelManager::SpawnEnemies(int levelId) {
  missionEnemies_.clear();
  GameObject* group = EnemyGroup(levelId);
  if (group == nullptr) return;
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    GameObject& enemy = *group->child(i);
    missionEnemies_.emplace_back(enemy);
    const WaypointSet* route = RouteOf(enemy);
    if (const Transform* first = route != nullptr ? route->waypoint(0) : nullptr) {
      enemy.transform().setLocalPosition(first->position());
    }
  }
  // Activation waits until the whole group is placed, so code that runs as an enemy wakes finds it
  // at its first waypoint.
  EnableEnemies(levelId);
}

void LevelManager::EnableEnemies(int levelId) {
  GameObject* group = EnemyGroup(levelId);
  if (group == nullptr) return;
  for (std::size_t i = 0; i < group->childCount(); ++i)
    group->child(i)->SetActive(true);
  LoadRandomMaterials(levelId);
}

void LevelManager::LoadRandomMaterials(int levelId) {
  GameObject* group = EnemyGroup(levelId);
  if (group == nullptr) return;
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    // One draw per enemy dresses all its parts alike. A choice beyond the list leaves the enemy's
    // materials unchanged: with 3 materials, a choice of 3 does nothing.
    const auto choice = static_cast<std::size_t>(engine().random().Range(0, kUniformChoices));
    GameObject* node = UniformNode(*group->child(i));
    if (node == nullptr || choice >= soldierMaterials.size()) continue;
    for (std::size_t part = 2; part < node->childCount(); ++part) {
      if (auto* mesh = node->child(part)->GetComponent<SkinnedMeshRenderer>()) {
        mesh->material = soldierMaterials[choice];
      }
    }
  }
}

Routine LevelManager::StartMission() {
  co_await Wait(kStartSoundDelay);
  PlayOwnSound(*this);
}

void LevelManager::OnLateUpdate() {
  // Success has to be checked first: it moves outcome_ off kOpen, and both failure branches then
  // hold back.
  CheckMissionCompleteFlags();
  CheckMissionFailFlags();
}

// Once the mission is decided, the conditions of the other end no longer matter.
void LevelManager::CheckMissionCompleteFlags() {
  if (outcome_ != Outcome::kOpen || !gameUI || !gameUI->targets) return;
  const std::string_view text = gameUI->targets->text;
  const auto kills = IntBefore(text, '/');
  const auto enemies = IntAfter(text, '/');
  // "3/5" leaves the mission open and "5/5" wins it. A label that does not parse decides nothing.
  if (!kills || !enemies || *kills != *enemies) return;
  outcome_ = Outcome::kSuccess;
  Start(EnableSuccessPanel(), "EnableSuccessPanel");
}

// The time running out shows the fail panel at once, also while a death's panel is on the way.
void LevelManager::CheckMissionFailFlags() {
  if (!gameUI) return;
  // mf limits this to one run, as the label goes on reading "0:00" in later frames.
  if (!mf && outcome_ != Outcome::kSuccess && gameUI->time &&
      gameUI->time->text == GameUI::kCountdownOver) {
    outcome_ = Outcome::kFailure;
    mf = true;
    if (missionFail) missionFail->SetActive(true);
  }
  if (outcome_ != Outcome::kOpen || !gameUI->healthText) return;
  const auto health = IntBefore(gameUI->healthText->text, '%');
  // "38%" gives 38 and the mission goes on; text without a readable number is not taken as a
  // death.
  if (!health || *health > 0) return;
  outcome_ = Outcome::kFailure;
  Start(EnableFailPanel(), "EnableFailPanel");
}

Routine LevelManager::EnableSuccessPanel() {
  co_await Wait(kPanelDelay);
  ms = true;
  if (missionSuccess) missionSuccess->SetActive(true);
  UnlockNextMission();
}

// The countdown may have shown the panel meanwhile.
Routine LevelManager::EnableFailPanel() {
  co_await Wait(kPanelDelay);
  if (mf) co_return;
  mf = true;
  if (missionFail) missionFail->SetActive(true);
}

void LevelManager::UnlockNextMission() const {
  if (services().prefs == nullptr) return;
  Progress progress(*services().prefs);
  const int unlocked = progress.UnlockedLevels();
  // Only winning the newest unlocked mission opens another. With 7 unlocked, winning mission 7
  // stores 8, while replaying mission 3 changes nothing; the last mission has nothing left to
  // unlock.
  if (progress.LevelId() == unlocked && unlocked < kMissionCount) {
    progress.SetUnlockedLevels(unlocked + 1);
  }
}

}  // namespace fo
