/*
 * Keeps one shared sprite per resource path and fills in its pixels in place, so a pointer handed
 * out before Register shows them without a second Load.
 */
#include "platform/ui/Sprite.h"

namespace fo {

std::string_view SpriteNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<const Sprite> SpriteLibrary::Load(std::string_view path) {
  if (path.empty()) return nullptr;
  auto found = byPath_.find(path);
  if (found == byPath_.end()) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(SpriteNameOf(path));
    sprite->path = std::string(path);
    // The map's pair builds its key from sprite->path first and takes the pointer second, so the
    // path is still readable here.
    found = byPath_.emplace(sprite->path, std::move(sprite)).first;
  }
  return found->second;
}

bool SpriteLibrary::Register(std::string path, int width, int height,
                             std::vector<std::uint8_t> rgba) {
  // The sign checks come before the casts, where a negative size would wrap to a huge one. A 2 × 2
  // picture needs 16 bytes.
  if (path.empty() || width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return false;
  }
  // Creates the entry when the path is new, so the find below cannot miss.
  Load(path);
  Sprite& sprite = *byPath_.find(path)->second;
  sprite.width = width;
  sprite.height = height;
  sprite.rgba = std::move(rgba);
  return true;
}

std::shared_ptr<const Sprite> SpriteLibrary::FindByName(std::string_view name) const {
  for (const auto& [path, sprite] : byPath_) {
    if (sprite->name == name) return sprite;
  }
  return nullptr;
}

std::string FieldText(const std::shared_ptr<const Sprite>& sprite) {
  return sprite ? sprite->name : std::string("none");
}

bool ParseFieldText(std::shared_ptr<const Sprite>& sprite, std::string_view text) {
  if (text != "none") return false;
  sprite.reset();
  return true;
}

}  // namespace fo
