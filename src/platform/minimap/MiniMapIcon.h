// Marks an object on the minimap while the object is shown and the icon enabled: a dot of its
// colour (or its own picture). Switch the icon off to take the mark away (a soldier who died).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Sprite.h"

namespace fo {

class MiniMapIcon : public Component {
 public:
  FO_COMPONENT(MiniMapIcon)

  Vec4 color{0.9f, 0.15f, 0.12f, 1.0f};
  std::shared_ptr<const Sprite> sprite;  // none: the minimap's own mark picture
  float size = 18.0f;                    // interface units across

  ~MiniMapIcon() override;
  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;

  // Every enabled icon on a shown object, of any scene, in the order they were enabled.
  static const std::vector<MiniMapIcon*>& Shown();

 private:
  void Forget();
};

}  // namespace fo
