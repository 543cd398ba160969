// The store panel: the purse, refreshed every frame, a rewarded video, and on "Cross" a return
// to whichever of the five other purse panels was shown last (its return flags are written by
// those panels each time they are shown).
#pragma once

#include "front_end/PursePanel.h"

namespace fo {

class StoreMenu : public PursePanel {
 public:
  FO_COMPONENT(StoreMenu)

  bool mm = true;  // main menu: the layout's choice until another panel says otherwise
  bool em = false;
  bool ls = false;
  bool sm = false;
  bool ws = false;
  Ref<GameObject> mainMenu;
  Ref<GameObject> exitMenu;
  Ref<GameObject> levelSelection;
  Ref<GameObject> settingMenu;
  Ref<GameObject> weaponSelection;

  void Describe(Fields& fields) override;

  // Sets the flag of that panel and clears the other four.
  void SetReturnFlag(StoreReturn panel);
  // The panel "Cross" goes back to: the first flagged in the order mm, em, ls, sm, ws; the main
  // menu when none is (so the player is never left without a panel).
  GameObject* ReturnPanel() const;

  void OnClick(GameObject& control) override;
  void OnEnable() override { ShowPurse(std::nullopt, false); }
  void OnDisable() override { HidePurse(); }
  void OnUpdate() override;
};

}  // namespace fo
