/*
 * Keeps one list of raw icon pointers for the whole program: enabling appends to it, disabling or
 * destruction erases from it.
 */
#include "platform/minimap/MiniMapIcon.h"

#include <algorithm>

#include "platform/core/Fields.h"

namespace fo {
namespace {

std::vector<MiniMapIcon*>& Registry() {
  static std::vector<MiniMapIcon*> icons;
  return icons;
}

}  // namespace

MiniMapIcon::~MiniMapIcon() {
  Forget();
}

void MiniMapIcon::Describe(Fields& fields) {
  fields("color", color);
  fields("sprite", sprite);
  fields("size", size);
}

void MiniMapIcon::OnEnable() {
  // Forgetting first means an icon enabled twice is listed once, at the end.
  Forget();
  Registry().push_back(this);
}

void MiniMapIcon::OnDisable() {
  Forget();
}

void MiniMapIcon::Forget() {
  auto& icons = Registry();
  icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
}

const std::vector<MiniMapIcon*>& MiniMapIcon::Shown() {
  return Registry();
}

}  // namespace fo
