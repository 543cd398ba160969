// The minimap: a round view from above around its target (the player), turned with him so that
// his forward is up, with a mark at the middle for him and one for every shown MiniMapIcon
// within reach (those beyond it wait at the rim, in their direction).
//
// Put it on the interface object that holds the map (the mission's "MiniMapCircle"). When
// created it adds, below that object, the view (a RawImage of the picture a camera of its own
// draws), the marks and the frame, and at the scene's top the camera ("MiniMapCamera"), which
// looks straight down from cameraHeight metres above the target, orthographically, at the
// layers of cullingMask. Hiding the object (the pause panel, the result screens) hides the
// camera with it: a hidden map costs nothing.
//
// The camera's height is kept in the preference store under "MinimapCameraHeight" (a real);
// a store without it gives the default.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/minimap/MiniMapProjection.h"
#include "platform/ui/Sprite.h"

namespace fo {

class Camera;
class Image;
class RawImage;

class MiniMap : public Component {
 public:
  FO_COMPONENT(MiniMap)

  static constexpr float kDefaultCameraHeight = 60.0f;

  Ref<GameObject> target;
  Ref<GameObject> heading;  // its forward is up on the map (the player's view); none: the target's
  float radius = 40.0f;     // metres from the target to the rim
  float cameraHeight = kDefaultCameraHeight;
  int cullingMask = -1;
  int resolution = 256;  // pixels across the view's picture
  Vec4 background{0.16f, 0.2f, 0.15f, 1.0f};
  std::shared_ptr<const Sprite> playerMark;  // drawn pointing up
  Vec4 playerColor{1.0f};
  float playerSize = 26.0f;
  std::shared_ptr<const Sprite> iconMark;  // for icons without a picture of their own
  std::shared_ptr<const Sprite> frame;     // over everything, the size of the map
  Vec4 frameColor{1.0f};

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

  // The map as it stands this frame.
  MiniMapProjection Projection() const;
  // How many icons are marked now.
  int marksShown() const { return marksShown_; }

 private:
  Image& AddMark(const std::string& name);
  void PlaceCamera();
  void PlaceMarks();
  Vec2 HalfSize() const;

  GameObject* camera_ = nullptr;
  GameObject* marks_ = nullptr;
  std::vector<Image*> pool_;
  int marksShown_ = 0;
};

}  // namespace fo
