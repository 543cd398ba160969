// The enemies' marks on the minimap in the style the player chose ("interface.enemy_marks"):
// red dots, as designed, or, for a player who does not tell red from green, yellow diamonds with
// a dark rim, which stand out from the map's greens by their lightness and their shape as well
// as by their hue. It restyles the scene's minimap icons (every one of them is an enemy's) when
// the choice changes and when icons come or go, before the minimap places its marks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Sprite.h"
#include "progress/GameSettings.h"

namespace fo {

class EnemyMarkStyle : public Component {
 public:
  FO_COMPONENT(EnemyMarkStyle)

  std::shared_ptr<const Sprite> contrastMark;  // drawn in its own colours
  Vec4 redColor{0.9f, 0.15f, 0.12f, 1.0f};
  float contrastSize = 22.0f;
  float redSize = 18.0f;
  EnemyMarks style = EnemyMarks::kRed;  // the style the marks have now

  void Describe(Fields& fields) override;
  void OnUpdate() override;

 private:
  std::uint64_t settingsVersion_ = ~std::uint64_t{0};
  std::size_t styledIcons_ = ~std::size_t{0};
};

}  // namespace fo
