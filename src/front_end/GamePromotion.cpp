/*
 * Runs a timed picture cycle on one icon and turns a tap into a store page. The two sides meet
 * only in the picture's name: the tap reads the row from the tapped object's image, not from
 * iconId.
 */
#include "front_end/GamePromotion.h"

#include "front_end/GameConfig.h"
#include "front_end/PromotionPictures.h"
#include "front_end/StorePages.h"
#include "platform/core/Core.h"

namespace fo {
namespace {
constexpr int kPictures = static_cast<int>(kGamePromotionRows);
constexpr float kSecondsPerPicture = 3.0f;
}  // namespace

void GamePromotion::Describe(Fields& fields) {
  fields("packageId", packageId);
  fields("icon", icon);
  fields("iconId", iconId);
}

void GamePromotion::OnEnable() {
  Start(WaitForNextIcon(kSecondsPerPicture), "WaitForNextIcon");
}

Routine GamePromotion::WaitForNextIcon(float wait) {
  for (;;) {
    co_await Wait(wait);
    // The wait comes first, so the starting picture stays for a full period; from the default of 1
    // the numbers then run 2, 3, 4, 1.
    iconId = NextPicture(iconId, kPictures);
    ShowPicture(services().sprites, icon.get(), kGamePromotionIconPath, iconId);
    wait = kSecondsPerPicture;
  }
}

// A picture not in the table opens the game chosen last (or the details page alone).
void GamePromotion::OnClick(GameObject& control) {
  const int row = PictureRow(PictureName(&control), "Icon", kPictures);
  if (row != 0) packageId = InstalledGameConfig().gamePromotionIds[row - 1];
  OpenPromotedGame(services().app, engine().log(), packageId);
}

}  // namespace fo
