/*
 * Fills pages shelf by shelf in the order they were opened, and opens another page only when none
 * of the existing ones has room.
 */
#include "platform/render/AtlasPacker.h"

namespace fo {

std::optional<AtlasSlot> AtlasPacker::PlaceOn(Page& page, int index, int width, int height) {
  // First fit, not best fit. A shelf 32 high takes heights 16 to 32: 15 is passed over because 30
  // < 32, and 33 does not fit.
  for (Shelf& shelf : page.shelves) {
    // A shelf much taller than the picture would waste its height: leave it to taller ones.
    if (height > shelf.height || height * 2 < shelf.height) continue;
    if (shelf.used + width > pageSize_) continue;
    const AtlasSlot slot{index, shelf.used, shelf.y, width, height};
    shelf.used += width;
    return slot;
  }
  if (page.bottom + height > pageSize_) return std::nullopt;
  page.shelves.push_back(Shelf{page.bottom, height, width});
  const AtlasSlot slot{index, 0, page.bottom, width, height};
  page.bottom += height;
  return slot;
}

std::optional<AtlasSlot> AtlasPacker::Place(int width, int height) {
  if (width <= 0 || height <= 0 || width > pageSize_ || height > pageSize_) return std::nullopt;
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (auto slot = PlaceOn(pages_[i], static_cast<int>(i), width, height)) return slot;
  }
  if (static_cast<int>(pages_.size()) >= maxPages_) return std::nullopt;
  pages_.emplace_back();
  // Always succeeds: the size was checked against the page above, and the new page is empty.
  return PlaceOn(pages_.back(), static_cast<int>(pages_.size()) - 1, width, height);
}

}  // namespace fo
