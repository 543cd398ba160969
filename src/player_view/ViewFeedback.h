// What the view tells the player of his fire and of the fire he takes, drawn over the world and
// under the rest of the display: the crosshair (gone while aiming through the sights, opening
// up a little as he fires), a hit marker round it for a moment when a round hits an enemy, and
// a red glow along the edge of the view on the side a shot that hurt him came from, fading over
// a second.
//
// Sits on an interface object that covers the view (under "MainPanel", so the pause panel and
// the result screens hide it with the display) and makes its images when created. Times are
// unscaled, so the marks fade while slow motion lingers.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Sprite.h"

namespace fo {

class Image;
class PlayerArsenal;
class PlayerVitals;

// How much of a hurt glow each edge of the view shows (top, right, bottom, left: 0..1) for a shot
// from `toAttacker` (any length), for a view facing `forward` with `right` to its right. Shots
// from ahead light the top edge, from behind the bottom; from up or down only, all four a little.
std::array<float, 4> HurtEdgeWeights(Vec3 forward, Vec3 right, Vec3 toAttacker);

class ViewFeedback : public Component {
 public:
  FO_COMPONENT(ViewFeedback)

  static constexpr float kHitMarkerSeconds = 0.3f;
  static constexpr float kHurtSeconds = 1.0f;

  Ref<PlayerVitals> vitals;    // hides the crosshair while zoomed; its hits light the edges
  Ref<PlayerArsenal> arsenal;  // the weapon in hand opens the crosshair as it fires
  Ref<GameObject> view;        // whose forward and right the hurt edges are measured by
  Ref<GameObject> weaponView;  // the camera of the firearm in hand, hidden behind a scope
  std::shared_ptr<const Sprite> crosshairSprite;
  std::shared_ptr<const Sprite> hitMarkerSprite;
  std::shared_ptr<const Sprite> scopeSprite;
  std::array<std::shared_ptr<const Sprite>, 4> hurtSprites;  // top, right, bottom, left
  Vec4 hurtColor{0.85f, 0.05f, 0.03f, 0.75f};
  float hitMarkerTime = -16.0f;  // unscaled time of the last hit on an enemy
  float hurtTime = -16.0f;       // unscaled time of the last hurt
  Vec3 hurtFrom{0.0f};           // where that shot came from

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;

  // A round of the player's hit an enemy.
  void ShowHit();
  // A shot from `attacker` hurt the player.
  void ShowHurt(Vec3 attacker);

  bool crosshairShown() const;
  bool scoped() const;
  float hitMarkerAlpha() const;
  std::array<float, 4> hurtAlphas() const;

 private:
  float Now() const;

  float seenDamageTime_ = -1e10f;  // the vitals' last hurt when last looked at
  Image* crosshair_ = nullptr;
  GameObject* scope_ = nullptr;
  Image* hitMarker_ = nullptr;
  std::array<Image*, 4> edges_{};
};

}  // namespace fo
