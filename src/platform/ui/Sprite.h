// Sprites by resource path, shared by every image that shows them. A run without pictures
// (headless) still gets a sprite with its name for any path, because the game decides by names;
// pixels arrive when a renderer or a generator registers them for the path.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fo {

struct Sprite {
  std::string name;  // the last part of the path: "Graphics/GamePlay/Tick" is "Tick"
  std::string path;
  int width = 0;  // 0 while no pixels are known
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, rows from the top
};

// The last part of a resource path.
std::string_view SpriteNameOf(std::string_view path);

// The service that Services::sprites points to.
class SpriteLibrary {
 public:
  // The sprite of the path, made on first use and the same one ever after; nullptr for an empty
  // path. After the first load of a path, loading it again does not allocate.
  std::shared_ptr<const Sprite> Load(std::string_view path);

  // Gives the path its pixels (rgba holds width × height × 4 bytes); false, and nothing
  // changed, when the sizes do not agree. Sprites already handed out see the new pixels: register
  // between frames, not while a renderer is reading them.
  bool Register(std::string path, int width, int height, std::vector<std::uint8_t> rgba);

  // A loaded sprite of that name, or nullptr; when two paths end in the same name, the one whose
  // path sorts first. Scripts name sprites, not paths. Walks every loaded sprite.
  std::shared_ptr<const Sprite> FindByName(std::string_view name) const;
  std::size_t size() const { return byPath_.size(); }

 private:
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byPath_;
};

// A sprite as a field's text: its name, "none" (as for any empty reference) when there is none.
// Text sets only "none": a name alone cannot find its picture, so scripts set images through
// Image's script value, which reaches the sprite library.
std::string FieldText(const std::shared_ptr<const Sprite>& sprite);
bool ParseFieldText(std::shared_ptr<const Sprite>& sprite, std::string_view text);

}  // namespace fo
