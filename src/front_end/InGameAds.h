// A cross-promotion panel: up to three icons that change picture every 3 s of game time while the
// panel is shown, and a promotion card that shows the next of three pictures each time any such
// panel is shown in the run. "PlayNow" and an icon open the promoted game's store page;
// "TryLater" closes the card.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace fo {

class InGameAds : public Component, public ClickHandler {
 public:
  FO_COMPONENT(InGameAds)

  Ref<GameObject> icon1;  // each optional: objects with an image
  Ref<GameObject> icon2;
  Ref<GameObject> icon3;
  Ref<GameObject> ad;  // the card: its first child is the picture, "PlayNow" lies on the picture
  int icon1Id = 1;
  int icon2Id = 3;  // never changes
  int icon3Id = 1;
  static inline int adId = 0;  // the card picture shown last, shared by every panel for the run

  void Describe(Fields& fields) override;
  static void DescribeStatics(Fields& fields);
  void OnClick(GameObject& control) override;
  void OnEnable() override;

  // Chooses the game by the picture on the object's image; a picture not in the table leaves
  // the choice as it was.
  void SetPackageId(const GameObject* object);
  // Advances the card to its next picture and shows it.
  void EnableAds();

 private:
  Routine SwitchIcons();
  void OpenPage() const;

  std::string packageId;
};

}  // namespace fo
