#include "app/MenuScene.h"

#include "app/Layout.h"

namespace fo {

void BuildMenuScene(Scene& scene) {
  GameObject& canvas = layout::AddCanvas(scene, "Canvas");
  layout::AddPanel(canvas, "Background", layout::Place::Fill(), layout::colours::kPanel);
  layout::AddLabel(canvas, "Title", "MAIN MENU",
                   layout::Place::Centered({0.0f, -80.0f}, {1200.0f, 160.0f}), 120,
                   layout::colours::kGold);
}

}  // namespace fo
