// The mission director: turns the one mission scene into the mission the player chose (the
// player at its spawn point, its enemy group placed, woken and dressed), and decides the end,
// reading kills, countdown and health from the heads-up display's labels: the success panel 1.2 s
// after the last kill (and the next mission unlocked), the fail panel at once when the countdown
// reads "0:00" or 1.2 s after the player's hit points reach 0.
//
// Both ends can be under way at once. The first end condition to occur decides the mission and
// the other panel is never shown: a win is not taken back by the clock running out, or by a death,
// while its panel is on the way, and a death or time-out is not undone by a later kill. Conditions
// met in the same frame go to the player. The checks run after the frame's routines, so a
// countdown step that reaches "0:00" fails the mission in its own frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace fo {

class GameUI;
class LookController;

class LevelManager : public Component {
 public:
  FO_COMPONENT(LevelManager)

  Ref<GameObject> player;
  Ref<LookController> lookController;
  Ref<GameObject> playerPoints;
  std::vector<std::shared_ptr<const Material>> soldierMaterials;
  // Headshot kills of the running mission; 0 at every mission's start, read after it.
  static inline int headshotsCounter = 0;
  Ref<GameUI> gameUI;
  bool ms = false;  // the success panel has been shown
  bool mf = false;  // the fail panel has been shown
  Ref<GameObject> missionSuccess;
  Ref<GameObject> missionFail;

  static constexpr float kPanelDelay = 1.2f;
  static constexpr float kStartSoundDelay = 1.5f;
  static constexpr int kUniformChoices = 5;

  static void DescribeStatics(Fields& fields);
  void Describe(Fields& fields) override;
  void OnStart() override;
  void OnLateUpdate() override;

  // The enemy group of a mission (child levelId - 1), or nullptr.
  GameObject* EnemyGroup(int levelId) const;
  // The running mission's enemies in group order as they were when it started, dead ones
  // included (a removed one reads as empty).
  const std::vector<Ref<GameObject>>& missionEnemies() const { return missionEnemies_; }

 private:
  enum class Outcome { kOpen, kSuccess, kFailure };

  void SetPlayerPosition(int levelId);
  void SpawnEnemies(int levelId);
  void EnableEnemies(int levelId);
  void LoadRandomMaterials(int levelId);
  Routine StartMission();
  Routine EnableSuccessPanel();
  Routine EnableFailPanel();
  void CheckMissionCompleteFlags();
  void CheckMissionFailFlags();
  void UnlockNextMission() const;

  std::vector<Ref<GameObject>> missionEnemies_;
  Outcome outcome_ = Outcome::kOpen;  // the first end condition to occur
};

}  // namespace fo
