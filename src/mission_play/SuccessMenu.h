// The success panel of the mission scene. The first time the director shows it, it judges the
// mission's three star conditions against the final state (kills and seconds left read back
// from the heads-up display's labels, headshot kills from the director's count), lights the
// stars, stores the best star count, counts the gold and cash reward up frame by frame into the
// purse and then freezes the game, after offering the rating prompt while the player has not
// rated the game.
//
// Each reward is credited once, at the end of its count-up, as the integer its label shows; the
// layout keeps "Next", "Replay" and "Menu" disabled until both count-ups have credited, so no way
// out of the screen loses a reward. showLevelSelection, set by "Next", is read and cleared by the
// menu scene's main menu.
#pragma once

#include <memory>
#include <vector>

#include "front_end/MenuUI.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class GameUI;
class Image;
class Text;
struct AudioClip;

class SuccessMenu : public Component, public ClickHandler {
 public:
  FO_COMPONENT(SuccessMenu)

  Ref<GameUI> gameUI;
  Ref<Image> killedStatus;
  Ref<Image> headshotsStatus;
  Ref<Image> timeStatus;
  Ref<Text> killed;
  Ref<Text> headshots;
  Ref<Text> time;
  Ref<Text> goldReward;  // must hold a whole number (normally "0") when the panel opens
  Ref<Text> cashReward;
  int starCounter = 0;
  std::vector<Ref<Image>> stars;  // left to right
  std::shared_ptr<const AudioClip> beep;
  Ref<GameObject> rateUs;
  bool sm = false;  // the rating prompt was opened from this panel
  // The menu's own flag, under the name scripts and the result screens know it by.
  static inline bool& showLevelSelection = MenuUI::showLevelSelection;

  static constexpr std::string_view kTickPath = "Graphics/GamePlay/Tick";
  static constexpr std::string_view kTickName = "Tick";
  static constexpr std::string_view kGoldStarPath = "Graphics/GamePlay/GoldStar";
  static constexpr float kStarsSeconds = 2.0f;  // between lighting the stars and the count-up
  static constexpr float kRatePromptDelay = 1.0f;
  static constexpr int kGoldStep = 5;
  static constexpr int kCashStep = 50;

  struct Payout {
    int gold;
    int cash;
  };
  // What a result pays, from the outcomes of the headshot and time stars and the headshot kills.
  // A win without the kill star (only when a group holds fewer enemies than its mission's kill
  // condition) pays the same way as one with it.
  static Payout PayoutFor(bool headshotStar, bool timeStar, int headshotKills, int goldBase,
                          int cashBase);

  static void DescribeStatics(Fields& fields);
  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnClick(GameObject& control) override;

 private:
  Routine SetStarRewards();
  Routine MissionGoldReward(int amount);
  Routine MissionCashReward(int amount);
  void ReadFinalState();
  void JudgeCondition(int obtained, int required, Image* status, Text* label);
  void LightStars();
  void CountStep(Text* label, int step);
  void StoreBestStars() const;
  void OpenButtons() const;

  // The final state, read when the panel opens.
  int killsObtained_ = 0;
  int headshotsObtained_ = 0;
  int secondsLeft_ = 0;
};

}  // namespace fo
