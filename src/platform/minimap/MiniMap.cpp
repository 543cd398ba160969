/*
 * Draws a round map from a camera that looks straight down on the target, and lays icon marks over
 * the picture. Creation builds the camera, the texture it shares with the view, and the interface
 * children; after that each late update moves the camera and then the marks. Both steps take
 * centre, heading and radius from the same projection, which is what keeps marks and picture
 * aligned. Marks come from a pool that grows on demand and is reused from frame to frame.
 */
#include "platform/minimap/MiniMap.h"

#include <algorithm>
#include <string>

#include "platform/core/Core.h"
#include "platform/minimap/MiniMapIcon.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/RawImage.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

constexpr std::string_view kHeightKey = "MinimapCameraHeight";

GameObject& Filling(GameObject& parent, std::string name) {
  GameObject& child = parent.AddChild(std::move(name));
  child.AddComponent<UiRect>().Stretch();
  return child;
}

}  // namespace

void MiniMap::Describe(Fields& fields) {
  fields("target", target);
  fields("heading", heading);
  fields("radius", radius);
  fields("cameraHeight", cameraHeight);
  fields("cullingMask", cullingMask);
  fields("resolution", resolution);
  fields("background", background);
  fields("playerMark", playerMark);
  fields("playerColor", playerColor);
  fields("playerSize", playerSize);
  fields("iconMark", iconMark);
  fields("frame", frame);
  fields("frameColor", frameColor);
  // The count is worked out afresh by each PlaceMarks, so a value set from outside lasts only
  // until then.
  fields("marksShown", marksShown_);
}

void MiniMap::OnCreate() {
  // Read once, at creation, with the field's own value as the fallback; PlaceCamera then uses the
  // result every frame.
  if (const PreferenceStore* prefs = services().prefs)
    cameraHeight = prefs->GetReal(kHeightKey, cameraHeight);

  auto picture = std::make_shared<RenderTexture>();
  // The picture is square and at least 16 pixels a side, so a resolution of 0 still gives a usable
  // texture.
  picture->width = picture->height = std::max(resolution, 16);
  // Created in the scene rather than under the map, so it does not follow the map's own active
  // state; OnEnable and OnDisable switch it.
  GameObject& eye = scene().CreateObject("MiniMapCamera");
  auto& camera = eye.AddComponent<Camera>();
  camera.orthographic = true;
  camera.clearFlags = CameraClear::kSolidColor;
  camera.backgroundColor = background;
  camera.cullingMask = cullingMask;
  camera.targetTexture = picture;
  camera.nearClipPlane = 1.0f;
  camera_ = &eye;

  auto& view = Filling(gameObject(), "View").AddComponent<RawImage>();
  view.texture = picture;
  view.circular = true;
  marks_ = &Filling(gameObject(), "Marks");
  // PlaceMarks never moves this mark: the map is centred on the target and turns with the heading
  // instead.
  GameObject& player = gameObject().AddChild("PlayerMark");
  auto& place = player.AddComponent<UiRect>();
  place.size = Vec2(playerSize);
  auto& mark = player.AddComponent<Image>();
  mark.sprite = playerMark;
  mark.color = playerColor;
  mark.raycastTarget = false;
  if (frame) {
    auto& ring = Filling(gameObject(), "Frame").AddComponent<Image>();
    ring.sprite = frame;
    ring.color = frameColor;
    ring.raycastTarget = false;
  }
  // Gives the camera its pose now, so it does not wait at its initial place for the first late
  // update.
  PlaceCamera();
}

void MiniMap::OnEnable() {
  if (camera_ != nullptr) camera_->SetActive(true);
}

void MiniMap::OnDisable() {
  // The camera object can be on its way out before the map is disabled; then it is left alone.
  if (camera_ != nullptr && !camera_->pendingRemoval()) camera_->SetActive(false);
}

MiniMapProjection MiniMap::Projection() const {
  MiniMapProjection projection;
  projection.radius = radius;
  if (const GameObject* centre = target.get()) {
    projection.centre = centre->transform().position();
    projection.forward = centre->transform().forward();
  }
  // Comes after the target so that heading wins: the map can centre on one object and turn with
  // another. With neither set, the projection keeps its defaults.
  if (const GameObject* facing = heading.get()) projection.forward = facing->transform().forward();
  return projection;
}

void MiniMap::PlaceCamera() {
  if (camera_ == nullptr) return;
  const MiniMapProjection projection = Projection();
  Vec3 ahead(projection.forward.x, 0.0f, projection.forward.z);
  // A forward axis pointing straight up or down has no horizontal part to normalise, so +z serves
  // as map up instead.
  ahead = glm::length(ahead) > 1e-6f ? glm::normalize(ahead) : kForward;
  Transform& eye = camera_->transform();
  eye.setPosition(projection.centre + kUp * cameraHeight);
  // Looks down with the heading as the picture's up. World up cannot serve here, being parallel to
  // the view direction.
  eye.setRotation(glm::quatLookAtLH(-kUp, ahead));
  if (auto* camera = camera_->GetComponent<Camera>()) {
    camera->orthographicSize = radius;
    // Reaches 50 units below the target whatever the height: at height 100 the far plane is at
    // 150.
    camera->farClipPlane = cameraHeight + 50.0f;
    camera->cullingMask = cullingMask;
  }
}

Vec2 MiniMap::HalfSize() const {
  const auto* rect = gameObject().GetComponent<UiRect>();
  return rect != nullptr ? rect->size * 0.5f : Vec2(50.0f);
}

// Called only when the slot equals the pool's size, so the new mark lands at that very index. The
// pool holds plain pointers to images living under marks_.
Image& MiniMap::AddMark(const std::string& name) {
  GameObject& object = marks_->AddChild(name);
  object.AddComponent<UiRect>();
  auto& mark = object.AddComponent<Image>();
  mark.raycastTarget = false;
  pool_.push_back(&mark);
  return mark;
}

void MiniMap::PlaceMarks() {
  const MiniMapProjection projection = Projection();
  const Vec2 half = HalfSize();
  marksShown_ = 0;
  for (MiniMapIcon* icon : MiniMapIcon::Shown()) {
    // Icons of other scenes take no slot, so the marks in use stay packed at the front of the
    // pool.
    if (&icon->scene() != &scene()) continue;
    const auto slot = static_cast<std::size_t>(marksShown_);
    Image& mark = slot < pool_.size() ? *pool_[slot] : AddMark("Mark " + std::to_string(slot + 1));
    ++marksShown_;
    const Vec2 on_map = projection.ToMapWithin(icon->transform().position());
    // Map up is the interface's minus y; a mark stays whole inside the rim.
    const Vec2 reach = glm::max(half - Vec2(icon->size * 0.5f), Vec2(0.0f));
    auto* place = mark.gameObject().GetComponent<UiRect>();
    // With half 100 and icon size 20 the reach is 90, so (0.6, 0.8) lands at (54, -72). An icon
    // larger than the map has reach 0 and sits at the centre.
    place->anchoredPosition = Vec2(on_map.x, -on_map.y) * reach;
    place->size = Vec2(icon->size);
    // An icon has no fixed mark and may get another slot next frame, so size, sprite and colour
    // are all set again.
    mark.sprite = icon->sprite ? icon->sprite : iconMark;
    mark.color = icon->color;
    mark.setEnabled(true);
  }
  // Marks left over from a fuller frame are hidden, not removed: with 3 icons and a pool of 5, the
  // last two go dark.
  for (std::size_t i = static_cast<std::size_t>(marksShown_); i < pool_.size(); ++i)
    pool_[i]->setEnabled(false);
}

void MiniMap::OnLateUpdate() {
  PlaceCamera();
  if (marks_ != nullptr) PlaceMarks();
}

}  // namespace fo
