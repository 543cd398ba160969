/*
 * Builds a picture's resource path from a prefix and a number, and reads the number back out of a
 * picture's name. The two directions meet in the sprite shown on an object's image, so no separate
 * record of the shown row is needed here.
 */
#include "front_end/PromotionPictures.h"

#include <array>
#include <charconv>

#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace fo {

// The path is put together in place: the library hands out a loaded sprite without allocating.
void ShowPicture(SpriteLibrary* sprites, GameObject* object, std::string_view pathPrefix,
                 int number) {
  if (sprites == nullptr || object == nullptr) return;
  Image* image = object->GetComponent<Image>();
  if (image == nullptr) return;
  std::array<char, 96> path{};
  // The longest int, -2147483648, takes 11 characters, so 12 spare places are enough for to_chars;
  // a longer prefix leaves the image as it was.
  if (pathPrefix.size() + 12 > path.size()) return;
  std::copy(pathPrefix.begin(), pathPrefix.end(), path.begin());
  const auto end =
      std::to_chars(path.data() + pathPrefix.size(), path.data() + path.size(), number).ptr;
  image->setSprite(
      sprites->Load(std::string_view(path.data(), static_cast<std::size_t>(end - path.data()))));
}

int PictureRow(std::string_view pictureName, std::string_view stem, int rows) {
  if (!pictureName.starts_with(stem)) return 0;
  const std::string_view digits = pictureName.substr(stem.size());
  int row = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), row);
  // The whole rest of the name must be the number, without a leading zero: "Icon3" gives 3, but
  // "Icon", "Icon03" and "Icon3b" give 0.
  if (digits.empty() || digits.front() == '0' || result.ec != std::errc() ||
      result.ptr != digits.data() + digits.size()) {
    return 0;
  }
  // A number that parses can still lie outside the table: with 5 rows, "Icon7" gives 0.
  return row >= 1 && row <= rows ? row : 0;
}

std::string_view PictureName(const GameObject* object) {
  const Image* image = object != nullptr ? object->GetComponent<Image>() : nullptr;
  return image != nullptr ? image->spriteName() : std::string_view{};
}

}  // namespace fo
