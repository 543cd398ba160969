// A surface's look as the scene describes it: a name and a base colour, shared read-only by every
// renderer that uses it. Data only: a renderer decides how to draw it; the game and scripts know
// a material by its name (the uniforms an enemy wears).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace fo {

struct Material {
  std::string name;
  Vec4 color{1.0f};  // RGBA, 0..1
};

std::shared_ptr<const Material> MakeMaterial(std::string name, Vec4 color);

// A material as a field's text: its name, "none" when there is none. Text sets only "none": a
// name alone does not say what colour it stands for.
std::string FieldText(const std::shared_ptr<const Material>& material);
bool ParseFieldText(std::shared_ptr<const Material>& material, std::string_view text);

}  // namespace fo
