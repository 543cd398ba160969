// Places pictures (glyphs and sprites) on atlas pages, so that the whole user interface draws
// from a handful of textures. Shelves: each picture goes on the first shelf of a page with room
// and height enough, else on a new shelf; a page that is full makes the next page. Pictures are
// never moved or freed: the game's art and the font are fixed sets, loaded once.
#pragma once

#include <optional>
#include <vector>

namespace fo {

struct AtlasSlot {
  int page = 0;
  int x = 0;  // pixels from the page's top-left corner
  int y = 0;
  int width = 0;
  int height = 0;
};

class AtlasPacker {
 public:
  AtlasPacker(int pageSize, int maxPages) : pageSize_(pageSize), maxPages_(maxPages) {}

  // A free place of that size, or nothing when it is larger than a page or every page is full.
  std::optional<AtlasSlot> Place(int width, int height);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int pageSize() const { return pageSize_; }

 private:
  struct Shelf {
    int y;
    int height;
    int used;
  };
  struct Page {
    std::vector<Shelf> shelves;
    int bottom = 0;
  };

  std::optional<AtlasSlot> PlaceOn(Page& page, int index, int width, int height);

  int pageSize_;
  int maxPages_;
  std::vector<Page> pages_;
};

}  // namespace fo
