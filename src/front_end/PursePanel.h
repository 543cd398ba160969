// The purse pattern shared by the six purse panels of the menu scene (main menu, exit prompt,
// level selection, settings, weapon shop and store), written once: the gold and cash labels,
// the reward handler that turns a watched video into 500 cash, its subscription exactly while
// the panel is shown, the store's return flag, and the "Get"/"GetReward" steps.
//
// One video, one credit: when two purse panels are shown together (the exit prompt opened with
// the back key over the main menu), the first handler of a raising credits the 500 cash and every
// shown panel's handler writes the new stored value into its label.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/Progress.h"

namespace fo {

// The panels the store returns to, in the order the store tries them.
enum class StoreReturn : std::uint8_t {
  kMainMenu,
  kExitMenu,
  kLevelSelection,
  kSettingMenu,
  kWeaponSelection,
};

inline constexpr int kVideoRewardCash = 500;

class PursePanel : public Component, public ClickHandler {
 public:
  Ref<Text> gold;
  Ref<Text> cash;
  Ref<GameObject> shop;  // the store panel; empty on the store itself

  void UpdateGold(int amount);
  void UpdateCash(int amount);
  // The reward handler (an AdReward of _AdsManager.RewardedVideoReward).
  void GetCashReward();

 protected:
  Progress progress() const;
  // The steps of every showing: the labels from the store (unless the panel refreshes them
  // itself), the reward subscription, and the store's return flag (none for the store).
  void ShowPurse(std::optional<StoreReturn> returnFlag, bool writeLabels = true);
  void HidePurse();
  // The purse's own buttons: "Get" (OpenStore) and "GetReward" (ask for a rewarded video). False
  // for any other name, which the panel handles itself.
  bool PurseClick(std::string_view name);
  // "Get": hide this panel and show the store.
  void OpenStore();
  // Hide this panel and show another.
  void SwitchTo(GameObject* panel);
};

}  // namespace fo
