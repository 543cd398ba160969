// The level selection screen: the 30 missions on six pages of five, with their locks and best
// stars, the total out of 90, and the terms of the mission touched last, its objective typed out
// letter by letter. "Play" starts the chosen (always unlocked) mission through the loading panel.
//
// SetLevelTerms is the only writer of the five static mission values, the one channel by which
// the chosen mission's reward and star thresholds reach the mission scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "front_end/PursePanel.h"

namespace fo {

class AudioSource;
class Button;
struct AudioClip;
struct MissionTerms;

class LevelSelection : public PursePanel {
 public:
  FO_COMPONENT(LevelSelection)

  static constexpr int kPages = 6;
  static constexpr int kMissionsPerPage = 5;
  // A mission button's children, by position.
  static constexpr std::size_t kLockChild = 0;
  static constexpr std::size_t kHighlightChild = 1;
  static constexpr std::size_t kFirstStarChild = 2;
  static constexpr std::string_view kGoldStarPath = "Graphics/GameMenu/GoldStar";

  Ref<GameObject> mainMenu;
  Ref<Text> stars;
  std::vector<Ref<GameObject>> levelSets;  // page p (element p - 1): missions 5p-4 .. 5p
  Ref<GameObject> leftArrow;
  Ref<GameObject> rightArrow;
  Ref<Text> levelNumber;
  Ref<Text> goldReward;
  Ref<Text> cashReward;
  Ref<AudioSource> audioSource;
  std::shared_ptr<const AudioClip> audioClip;  // the typing sound
  Ref<Text> levelObjective;
  Ref<Text> star1Condition;
  Ref<Text> star2Condition;
  Ref<Text> star3Condition;
  Ref<Button> play;
  Ref<GameObject> loading;

  // The chosen mission's numbers; 0 until the first SetLevelTerms of the run.
  static inline int missionGoldReward = 0;
  static inline int missionCashReward = 0;
  static inline int missionStar1Condition = 0;
  static inline int missionStar2Condition = 0;
  static inline int missionStar3Condition = 0;

  void Describe(Fields& fields) override;
  static void DescribeStatics(Fields& fields);
  void OnClick(GameObject& control) override;

  // A mission button was touched: its terms are shown, and it is chosen when it is unlocked.
  void OnLevel(GameObject& button);
  // Shows mission n's terms and sets the statics; a number outside 1..30 changes nothing.
  void SetLevelTerms(int levelId);
  // The statics alone, as choosing that mission sets them (a start straight into a mission).
  static void SetMissionTerms(const MissionTerms& terms);
  // One step of typing the objective; false once it is complete.
  bool TypeText();

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void SetDefaultLevel(int unlockedLevels, int levelId);
  void CountStars();
  void Page(int step);
  void PlayPageClip(int page, std::string_view clip);
  GameObject* PageObject(int page) const;
  Routine TypeObjective();

  int arrowIndex = 1;  // the page in view, 1..6
  std::string objectiveText;
};

// Makes the missions' components known by name to scene data and automation scripts.
void RegisterMissionClasses();

}  // namespace fo
