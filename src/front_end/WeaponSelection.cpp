/*
 * Runs the shop panel as one loop: a click puts a weapon on display through SetWeapon, which shows
 * its model, mark, prices and bars and then equips it if it is owned. A price button goes through
 * Unlock, which either stores the purchase and calls SetWeapon again, now on the owned path, or
 * shows the notice and starts the wait that opens the store. weaponId links the steps: it names
 * the weapon a price button buys, so it has to be set before Unlock runs. Ownership is read afresh
 * from the progress, not kept here.
 */
#include "front_end/WeaponSelection.h"

#include "front_end/ShopWeapons.h"
#include "platform/core/Core.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// A price button and the shop panel's child just before it, shown and hidden together.
void ShowWithCompanion(GameObject* button, bool shown) {
  if (button == nullptr) return;
  button->SetActive(shown);
  GameObject* panel = button->parent();
  // The companion is found by position alone, so reordering the shop panel's children would hide
  // the wrong object. A button at index 0 has none, and the test also keeps index - 1 from
  // wrapping round.
  const std::size_t index = button->siblingIndex();
  if (panel != nullptr && index > 0) panel->child(index - 1)->SetActive(shown);
}
}  // namespace

void WeaponSelection::Describe(Fields& fields) {
  fields("icons", icons);
  fields("mainMenu", mainMenu);
  fields("gold", gold);
  fields("cash", cash);
  fields("shop", shop);
  fields("weaponId", weaponId);
  fields("weapons", weapons);
  fields("weaponDetails", weaponDetails);
  fields("weaponGoldPrice", weaponGoldPrice);
  fields("weaponCashPrice", weaponCashPrice);
  fields("weaponLocks", weaponLocks);
  fields("equippedTags", equippedTags);
  fields("displayMarks", displayMarks);
  fields("shortNotice", shortNotice);
  fields("shortNoticeText", shortNoticeText);
}

void WeaponSelection::OnEnable() {
  SetShown(shortNotice, false);
  for (const Ref<GameObject>& icon : icons)
    SetShown(icon, false);
  ShowPurse(StoreReturn::kWeaponSelection);
  // The stored choice replaces whatever was last looked at, so the shop reopens on the equipped
  // weapon and not on an unowned one left on display.
  weaponId = progress().WeaponId();
  RefreshLocks();
  if (const ShopWeapon* equipped = FindShopWeapon(weaponId)) SetWeapon(equipped->name);
}

// The display models go with the panel, whichever way it is left ("Cross", "Get", a purchase
// the purse cannot pay).
void WeaponSelection::OnDisable() {
  HideModels();
  for (const Ref<GameObject>& icon : icons)
    SetShown(icon, true);
  HidePurse();
}

// Cash can arrive while the shop is up (a rewarded video); gold only changes here.
void WeaponSelection::OnUpdate() {
  UpdateCash(progress().Cash());
}

void WeaponSelection::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  if (PurseClick(name)) return;
  if (FindShopWeapon(name) != nullptr) {
    SetWeapon(name);
  } else if (name == "GoldPrice") {
    UnlockWithGold();
  } else if (name == "CashPrice") {
    UnlockWithCash();
  } else if (name == "ToStore") {
    // Ends the pending wait, which would otherwise open the store a second time after the button
    // has done so.
    StopRoutine("ToStoreAfterNotice");
    SetShown(shortNotice, false);
    OpenStore();
  } else if (name == "Cross") {
    SwitchTo(mainMenu.get());
  }
}

// A name that is not in the table leaves weaponId, the marks and the prices as they were and
// darkens the stat bars; the ownership step below then works on the old weaponId.
void WeaponSelection::SetWeapon(std::string_view name) {
  HideModels();
  std::array<int, kStatBarCount> bars{};
  if (const ShopWeapon* weapon = FindShopWeapon(name)) {
    weaponId = weapon->number;
    // Table numbers start at 1, so weaponId - 1 cannot be negative; the test covers a layout with
    // fewer models than weapons.
    if (static_cast<std::size_t>(weaponId) <= weapons.size()) SetShown(weapons[weaponId - 1], true);
    for (std::size_t i = 0; i < displayMarks.size(); ++i)
      SetShown(displayMarks[i], static_cast<int>(i) + 1 == weaponId);
    if (weaponGoldPrice) weaponGoldPrice->setText(weapon->goldPrice);
    if (weaponCashPrice) weaponCashPrice->setText(weapon->cashPrice);
    bars = weapon->bars;
  }
  ShowStatBars(bars);
  Progress store = progress();
  // An unowned weapon is only looked at: returning here keeps the stored weapon and the equipped
  // tag on the one the player already has.
  if (!store.WeaponUnlocked(weaponId)) {
    ShowPriceButtons(true);
    return;
  }
  store.SetWeaponId(weaponId);
  for (std::size_t i = 0; i < equippedTags.size(); ++i)
    SetShown(equippedTags[i], static_cast<int>(i) + 1 == weaponId);
  ShowPriceButtons(false);
}

void WeaponSelection::UnlockWithGold() {
  Unlock(gold.get(), weaponGoldPrice.get(), true);
}

void WeaponSelection::UnlockWithCash() {
  Unlock(cash.get(), weaponCashPrice.get(), false);
}

// Labels that do not hold a number (which the layout never produces) buy nothing.
void WeaponSelection::Unlock(Text* balanceLabel, const Text* priceLabel, bool withGold) {
  // Compares the two labels as whole numbers. With 5000 gold and a price of 4500, 500 goes into
  // the label and the store; a balance equal to the price also buys and leaves 0.
  if (balanceLabel == nullptr || priceLabel == nullptr) return;
  const auto price = ParseInt(priceLabel->text);
  const auto balance = ParseInt(balanceLabel->text);
  if (!price || !balance) return;
  if (*balance < *price) {
    ShowShortPurse(withGold, *price, *balance);
    return;
  }
  const int left = SaturatingSubtract(*balance, *price);
  balanceLabel->setTextJoined(left);
  Progress store = progress();
  if (withGold) {
    store.SetGold(left);
  } else {
    store.SetCash(left);
  }
  // Ownership has to be stored before the two calls below, since both ask the progress for it;
  // SetWeapon then equips the purchase and hides the price buttons.
  store.SetWeapon(weaponId, Progress::kUnlocked);
  RefreshLocks();
  if (const ShopWeapon* bought = FindShopWeapon(weaponId)) SetWeapon(bought->name);
}

// The shop stays behind the notice; the models, drawn over every panel, go at once.
void WeaponSelection::ShowShortPurse(bool withGold, int price, int balance) {
  HideModels();
  if (shortNoticeText) {
    const ShopWeapon* weapon = FindShopWeapon(weaponId);
    const std::string_view currency = withGold ? "GOLD" : "CASH";
    shortNoticeText->setTextJoined(weapon != nullptr ? weapon->name : std::string_view("IT"),
                                   " COSTS ", price, " ", currency, ", YOU HAVE ", balance,
                                   ".\nEARN MORE IN THE STORE.");
  }
  SetShown(shortNotice, true);
  // Drops a wait still running from an earlier failed purchase, so that the notice stands its full
  // 1.5 seconds after the latest one.
  StopRoutine("ToStoreAfterNotice");
  Start(ToStoreAfterNotice(), "ToStoreAfterNotice");
}

Routine WeaponSelection::ToStoreAfterNotice() {
  co_await Wait(kShortNoticeSeconds);
  SetShown(shortNotice, false);
  OpenStore();
}

void WeaponSelection::RefreshLocks() {
  const Progress store = progress();
  // Locks are only ever hidden here, never shown again, so the layout has to start with them
  // visible.
  for (std::size_t n = 1; n <= weapons.size(); ++n) {
    if (store.WeaponUnlocked(static_cast<int>(n)) && n <= weaponLocks.size()) {
      SetShown(weaponLocks[n - 1], false);
    }
  }
}

void WeaponSelection::ShowStatBars(const std::array<int, kStatBarCount>& bars) {
  for (std::size_t i = 0; i < weaponDetails.size(); ++i) {
    if (!weaponDetails[i]) continue;
    GameObject& bar = weaponDetails[i]->gameObject();
    // A bar beyond the five stats gets 0 and goes dark. A value of 3 lights segments 0, 1 and 2.
    const int lit = i < bars.size() ? bars[i] : 0;
    for (std::size_t segment = 0; segment < bar.childCount(); ++segment) {
      // Only the segment's first child is switched; the segment itself stays visible as the unlit
      // part.
      GameObject* lit_part = bar.child(segment)->child(0);
      if (lit_part != nullptr) lit_part->SetActive(static_cast<int>(segment) < lit);
    }
  }
}

void WeaponSelection::ShowPriceButtons(bool shown) {
  // The text sits inside its button, so the text's parent is the object to hide.
  ShowWithCompanion(weaponGoldPrice ? weaponGoldPrice->gameObject().parent() : nullptr, shown);
  ShowWithCompanion(weaponCashPrice ? weaponCashPrice->gameObject().parent() : nullptr, shown);
}

void WeaponSelection::HideModels() {
  for (const Ref<GameObject>& model : weapons)
    SetShown(model, false);
}

}  // namespace fo
