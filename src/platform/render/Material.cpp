/*
 * Makes plain coloured materials and turns a material reference into field text and back, where
 * only the empty reference survives the round trip.
 */
#include "platform/render/Material.h"

namespace fo {

std::shared_ptr<const Material> MakeMaterial(std::string name, Vec4 color) {
  auto material = std::make_shared<Material>();
  material->name = std::move(name);
  material->color = color;
  return material;
}

std::string FieldText(const std::shared_ptr<const Material>& material) {
  return material ? material->name : std::string("none");
}

bool ParseFieldText(std::shared_ptr<const Material>& material, std::string_view text) {
  // Any other text leaves the material as it was.
  if (text != "none") return false;
  material.reset();
  return true;
}

}  // namespace fo
