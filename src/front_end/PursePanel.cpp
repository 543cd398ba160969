/*
 * Keeps the purse labels in step with the stored amounts and credits a watched video. A panel
 * subscribes its handler in ShowPurse and must take it back in HidePurse; between the two, each
 * raising of the reward event reaches it. The handlers of all panels share one static record of
 * the last credited raising, which keeps a raising from being paid twice.
 */
#include "front_end/PursePanel.h"

#include "front_end/StoreMenu.h"
#include "platform/core/Core.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Text.h"
#include "rewards/_AdsManager.h"

namespace fo {
namespace {
// The raising of the reward event that has been credited already (0: none): the one-credit rule.
std::uint64_t creditedRaising = 0;

// Add and Remove both take their handler from here, so that the two name the same method on the
// same panel.
AdReward HandlerOf(PursePanel& panel) {
  return AdReward::Bind<&PursePanel::GetCashReward>(panel);
}
}  // namespace

Progress PursePanel::progress() const {
  // The preference store is dereferenced unchecked, so it must exist before a purse panel is used.
  return Progress(*services().prefs);
}

void PursePanel::UpdateGold(int amount) {
  if (gold) gold->setTextJoined(amount);
}

void PursePanel::UpdateCash(int amount) {
  if (cash) cash->setTextJoined(amount);
}

void PursePanel::GetCashReward() {
  const std::uint64_t raising = _AdsManager::RewardedVideoReward.currentRaising();
  Progress store = progress();
  // If two panels handle raising 7, the first records 7 and adds 500; the second finds 7 recorded
  // and only refreshes its label. A raising of 0 is not held to this rule and credits at each
  // call.
  if (raising == 0 || raising != creditedRaising) {
    creditedRaising = raising;
    // The sum stops at the int limit instead of overflowing.
    store.SetCash(SaturatingAdd(store.Cash(), kVideoRewardCash));
  }
  UpdateCash(store.Cash());
}

void PursePanel::ShowPurse(std::optional<StoreReturn> returnFlag, bool writeLabels) {
  if (writeLabels) {
    const Progress store = progress();
    UpdateGold(store.Gold());
    UpdateCash(store.Cash());
  }
  _AdsManager::RewardedVideoReward.Add(HandlerOf(*this));
  if (returnFlag && shop) {
    if (auto* store_menu = shop->GetComponent<StoreMenu>()) store_menu->SetReturnFlag(*returnFlag);
  }
}

void PursePanel::HidePurse() {
  _AdsManager::RewardedVideoReward.Remove(HandlerOf(*this));
}

bool PursePanel::PurseClick(std::string_view name) {
  if (name == "Get") {
    OpenStore();
  } else if (name == "GetReward") {
    _AdsManager::ShowRewardedVideo();
  } else {
    return false;
  }
  return true;
}

void PursePanel::OpenStore() {
  SwitchTo(shop.get());
}

void PursePanel::SwitchTo(GameObject* panel) {
  gameObject().SetActive(false);
  if (panel != nullptr) panel->SetActive(true);
}

}  // namespace fo
