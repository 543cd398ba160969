/*
 * Describes an image's fields and sets its sprite from script text, where a failed lookup leaves
 * the current sprite in place.
 */
#include "platform/ui/Image.h"

#include "platform/core/Fields.h"
#include "platform/core/Services.h"

namespace fo {

void Image::Describe(Fields& fields) {
  fields("sprite", sprite);
  fields("color", color);
  fields("fillHorizontal", fillHorizontal);
  fields("fillAmount", fillAmount);
  fields("raycastTarget", raycastTarget);
}

bool Image::SetScriptValue(std::string_view value) {
  if (value.empty()) {
    sprite.reset();
    return true;
  }
  SpriteLibrary* library = services().sprites;
  if (library == nullptr) return false;
  std::shared_ptr<const Sprite> found = library->FindByName(value);
  // Loaded names are tried first; only text with a slash is taken as a path, so a mistyped plain
  // name loads nothing.
  if (!found && value.find('/') != std::string_view::npos) found = library->Load(value);
  if (!found) return false;
  sprite = std::move(found);
  return true;
}

}  // namespace fo
