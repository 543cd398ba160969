/*
 * Drives the panel's timed icons and its promotion card, and opens the game behind whichever is
 * tapped. Showing the panel advances the card once, if there is one, and starts the icon loop. A
 * tap first settles packageId from the name of a picture and then opens the page, so what is
 * opened follows the picture on display and not the icon counters.
 */
#include "front_end/InGameAds.h"

#include "front_end/GameConfig.h"
#include "front_end/PromotionPictures.h"
#include "front_end/StorePages.h"
#include "platform/core/Core.h"

namespace fo {
namespace {
constexpr int kRows = static_cast<int>(kInGameAdsRows);
constexpr int kIcon1Pictures = 2;
constexpr float kSecondsPerPicture = 3.0f;
}  // namespace

void InGameAds::Describe(Fields& fields) {
  fields("icon1", icon1);
  fields("icon2", icon2);
  fields("icon3", icon3);
  fields("ad", ad);
  fields("icon1Id", icon1Id);
  fields("icon2Id", icon2Id);
  fields("icon3Id", icon3Id);
  fields("packageId", packageId);
}

void InGameAds::DescribeStatics(Fields& fields) {
  fields("adId", adId);
}

void InGameAds::OnEnable() {
  if (ad) EnableAds();
  Start(SwitchIcons(), "SwitchIcons");
}

// Dereferences `ad` without a test, so a caller must check it first, as OnEnable does. The shared
// counter starts at 0, so the first card of the run is 1, followed by 2, 3 and 1 again.
void InGameAds::EnableAds() {
  adId = NextPicture(adId, kRows);
  ShowPicture(services().sprites, ad->child(0), kInGameAdsCardPath, adId);
  ad->SetActive(true);
}

Routine InGameAds::SwitchIcons() {
  SpriteLibrary* sprites = services().sprites;
  for (;;) {
    co_await Wait(kSecondsPerPicture);
    if (icon1) {
      icon1Id = NextPicture(icon1Id, kIcon1Pictures);
      ShowPicture(sprites, icon1.get(), kInGameAdsIconPath, icon1Id);
    }
    // The number stays the same here, so each round puts the same picture back on the second icon,
    // while the first alternates between 1 and 2.
    if (icon2) ShowPicture(sprites, icon2.get(), kInGameAdsIconPath, icon2Id);
    if (icon3) {
      icon3Id = NextPicture(icon3Id, kRows);
      ShowPicture(sprites, icon3.get(), kInGameAdsIconPath, icon3Id);
    }
  }
}

void InGameAds::OnClick(GameObject& control) {
  const std::string_view name = control.name();
  if (name == "Icon1" || name == "Icon2" || name == "Icon3" || name == "Icon4") {
    SetPackageId(&control);
    OpenPage();
  } else if (name == "PlayNow") {
    // The button itself does not carry the promotion picture; its parent does, so the game is read
    // from there.
    SetPackageId(control.parent());
    if (ad) ad->SetActive(false);
    OpenPage();
  } else if (name == "TryLater") {
    if (ad) ad->SetActive(false);
  }
}

// An icon picture and a card picture with the same number name the same game.
void InGameAds::SetPackageId(const GameObject* object) {
  const std::string_view picture = PictureName(object);
  int row = PictureRow(picture, "Icon", kRows);
  // The two stems share one table: "Icon2" and "Ad2" both give row 2, which is element 1 of
  // inGameAdsIds.
  if (row == 0) row = PictureRow(picture, "Ad", kRows);
  if (row != 0) packageId = InstalledGameConfig().inGameAdsIds[row - 1];
}

void InGameAds::OpenPage() const {
  OpenPromotedGame(services().app, engine().log(), packageId);
}

}  // namespace fo
