// An image: a sprite tinted by a colour, optionally filled from the left up to a fraction (a
// bar). The game reads an image back by its sprite's name, so that name is the image's script
// value.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Sprite.h"

namespace fo {

class Image : public Component {
 public:
  FO_COMPONENT(Image)

  std::shared_ptr<const Sprite> sprite;  // none: a plain rectangle of the colour
  Vec4 color{1.0f};                      // RGBA, 0..1
  bool fillHorizontal = false;           // when set, only the left fillAmount of the image is drawn
  float fillAmount = 1.0f;
  bool raycastTarget = true;  // catches pointers, so what lies below does not get them

  void Describe(Fields& fields) override;
  std::string ScriptValue() const override { return std::string(spriteName()); }
  // Takes a sprite's name (a sprite loaded already) or a resource path, through the run's
  // sprite library; false when there is neither.
  bool SetScriptValue(std::string_view value) override;

  void setSprite(std::shared_ptr<const Sprite> value) { sprite = std::move(value); }
  // Empty when there is no sprite.
  std::string_view spriteName() const {
    return sprite ? std::string_view(sprite->name) : std::string_view{};
  }
};

}  // namespace fo
