// The weapon shop: the six firearms with their prices and stat bars, bought with gold or with
// cash, equipped by selecting an owned one (there is no separate equip button). Ownership and the
// equipped weapon are stored at once; the mission's loadout reads them.
//
// The purse labels are the balance of the moment: a purchase parses the label, not the store, and
// stores what it writes back into the label.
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
};

}  // namespace fo
