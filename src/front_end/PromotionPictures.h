// The pictures of the cross-promotion and how a picture names its game: a picture is loaded by a
// resource path ending in a number, so its name ("Icon2", "Ad2") carries the row of the
// promotion table whose game it shows.
#pragma once

#include <memory>
#include <string_view>

namespace fo {

class Image;
class SpriteLibrary;
class GameObject;

inline constexpr std::string_view kGamePromotionIconPath = "Graphics/Icon";
inline constexpr std::string_view kInGameAdsIconPath = "Graphics/GamesPromotion/Icons/Icon";
inline constexpr std::string_view kInGameAdsCardPath = "Graphics/GamesPromotion/Ads/Ad";

// The picture after `number`: numbers run 1..count, and count is followed by 1.
constexpr int NextPicture(int number, int count) {
  return number == count ? 1 : number + 1;
}

// Puts the picture prefix + number on the object's image (nothing without either).
void ShowPicture(SpriteLibrary* sprites, GameObject* object, std::string_view pathPrefix,
                 int number);

// The row (1..rows) named by a picture called `stem` followed by the row number ("Icon3"), or 0.
int PictureRow(std::string_view pictureName, std::string_view stem, int rows);
// The name of the picture on the object's image; empty without one.
std::string_view PictureName(const GameObject* object);

}  // namespace fo
