// The weapon shop: the six firearms with their prices and stat bars, bought with gold or with
// cash, equipped by selecting an owned one (there is no separate equip button). Ownership and the
// equipped weapon are stored at once; the mission's loadout reads them.
//
// The purse labels are the balance of the moment: a purchase parses the label, not the store, and
// stores what it writes back into the label.
//
// The list marks the weapon on display. A purchase the purse cannot pay says so first (the
// notice names the price and the balance) and goes to the store kShortNoticeSeconds later, or at
// once when the notice's button is pressed.
#pragma once

#include <string_view>
#include <vector>

#include "front_end/PursePanel.h"
#include "front_end/ShopWeapons.h"

namespace fo {

class Image;

class WeaponSelection : public PursePanel {
 public:
  FO_COMPONENT(WeaponSelection)

  std::vector<Ref<GameObject>> icons;  // hidden while the shop is shown
  Ref<GameObject> mainMenu;
  int weaponId = 1;                          // the weapon on display
  std::vector<Ref<GameObject>> weapons;      // display models; element n-1 is weapon n
  std::vector<Ref<Image>> weaponDetails;     // stat bars: segments whose first child is lit
  Ref<Text> weaponGoldPrice;                 // inside the "GoldPrice" button
  Ref<Text> weaponCashPrice;                 // inside the "CashPrice" button
  std::vector<Ref<GameObject>> weaponLocks;  // element n-1 is weapon n
  std::vector<Ref<GameObject>> equippedTags;
  std::vector<Ref<GameObject>> displayMarks;  // element n-1 marks weapon n in the list
  Ref<GameObject> shortNotice;                // over the shop while the purse is short
  Ref<Text> shortNoticeText;

  static constexpr float kShortNoticeSeconds = 1.5f;

  void Describe(Fields& fields) override;
  void OnClick(GameObject& control) override;

  // Puts the named weapon on display and, if it is owned, equips it.
  void SetWeapon(std::string_view name);
  void UnlockWithGold();
  void UnlockWithCash();

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Unlock(Text* balanceLabel, const Text* priceLabel, bool withGold);
  void RefreshLocks();
  void ShowStatBars(const std::array<int, kStatBarCount>& bars);
  void ShowPriceButtons(bool shown);
  void HideModels();
  void ShowShortPurse(bool withGold, int price, int balance);
  Routine ToStoreAfterNotice();
};

}  // namespace fo
