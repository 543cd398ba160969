/*
 * Makes the crosshair, hit marker, hurt glow and scope picture once, in OnCreate, then switches,
 * sizes and colours them in OnUpdate. A hit or hurt is stored as just a time (and, for a hurt, a
 * place); its opacity is worked out afresh from its age, so there is no running fade to cancel.
 * Hits come in through ShowHit, while OnUpdate finds hurts by watching the vitals' last damage
 * time. Those two ages use unscaled time, but the crosshair's opening is measured on scaled game
 * time.
 */
#include "player_view/ViewFeedback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/ui/Ui.h"
#include "player_view/FirearmShape.h"

namespace fo {
namespace {

constexpr float kCrosshairSize = 56.0f;
constexpr float kHitMarkerSize = 64.0f;
constexpr float kHurtDepth = 160.0f;   // how far the glow reaches in from the edge
constexpr float kFireOpening = 0.35f;  // the crosshair opens by this share as a round goes

// Anchors and pivot are fractions with y counted downwards, so the top edge is y 0. Where the
// anchors differ along an axis the image stretches between them and size is added to that stretch;
// where they are equal, size is the whole extent.
struct EdgePlace {
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 size;
};

// Top, right, bottom, left.
constexpr std::array<EdgePlace, 4> kEdges{{
    {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, kHurtDepth}},
    {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {kHurtDepth, 0.0f}},
    {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kHurtDepth}},
    {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {kHurtDepth, 0.0f}},
}};

Image& AddMark(GameObject& parent, std::string name, const EdgePlace& place,
               std::shared_ptr<const Sprite> sprite) {
  GameObject& object = parent.AddChild(std::move(name));
  auto& rect = object.AddComponent<UiRect>();
  rect.anchorMin = place.anchorMin;
  rect.anchorMax = place.anchorMax;
  rect.pivot = place.pivot;
  rect.size = place.size;
  auto& image = object.AddComponent<Image>();
  image.sprite = std::move(sprite);
  // The marks lie over the view, so they must not catch touches meant for what is beneath.
  image.raycastTarget = false;
  return image;
}

// Falls in a straight line from 1 to 0: 0.25 s into a fade of 1 s gives 0.75. A negative age gives
// 0, not full strength.
float Fade(float since, float seconds) {
  return since < 0.0f ? 0.0f : std::clamp(1.0f - since / seconds, 0.0f, 1.0f);
}

}  // namespace

// Works on the ground plane only, splitting the shot's direction into a part to the right and a
// part ahead. A shot from ahead and to the right at 45 degrees gives about 0.71 for the top and
// the right edge and 0 for the others.
std::array<float, 4> HurtEdgeWeights(Vec3 forward, Vec3 right, Vec3 toAttacker) {
  // A view straight up or down has no direction on the ground, and normalizing it would divide by
  // zero; +z stands in, and the right side is then derived from it.
  const Vec2 ahead = glm::length(Vec2(forward.x, forward.z)) > 1e-5f
                         ? glm::normalize(Vec2(forward.x, forward.z))
                         : Vec2(0.0f, 1.0f);
  const Vec2 side = glm::length(Vec2(right.x, right.z)) > 1e-5f
                        ? glm::normalize(Vec2(right.x, right.z))
                        : Vec2(ahead.y, -ahead.x);
  const Vec2 flat(toAttacker.x, toAttacker.z);
  const Vec2 seen(glm::dot(flat, side), glm::dot(flat, ahead));  // right, ahead
  const float length = glm::length(seen);
  // Nearly overhead or underfoot there is no side to speak of: 10 units up and 0.005 across is
  // under a thousandth, so all four edges get half.
  if (length < 1e-3f * std::max(glm::length(toAttacker), 1e-6f) || length < 1e-6f) {
    return {0.5f, 0.5f, 0.5f, 0.5f};
  }
  const Vec2 way = seen / length;
  return {std::max(way.y, 0.0f), std::max(way.x, 0.0f), std::max(-way.y, 0.0f),
          std::max(-way.x, 0.0f)};
}

void ViewFeedback::Describe(Fields& fields) {
  fields("vitals", vitals);
  fields("arsenal", arsenal);
  fields("view", view);
  fields("hurtColor", hurtColor);
  fields("hitMarkerTime", hitMarkerTime);
  fields("hurtTime", hurtTime);
  fields("hurtFrom", hurtFrom);
}

void ViewFeedback::OnCreate() {
  // The scope's round view in the middle, as high as the view, and black to either side of it.
  scope_ = &gameObject().AddChild("ScopeView");
  scope_->AddComponent<UiRect>().Stretch();
  constexpr float kHeight = 1080.0f;  // the canvas's reference height
  AddMark(*scope_, "Lens", {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(kHeight)}, scopeSprite).color =
      Vec4(1.0f);
  for (const float side : {0.0f, 1.0f}) {
    // On a canvas 1920 wide each bar is half the width less half the lens, 960 - 540 = 420, and
    // 420 + 1080 + 420 fills the view. The pivot at the outer side keeps the bar against the edge.
    Image& bar = AddMark(
        *scope_, side == 0.0f ? "Left" : "Right",
        {{side * 0.5f, 0.0f}, {0.5f + side * 0.5f, 1.0f}, {side, 0.5f}, {-kHeight * 0.5f, 0.0f}},
        nullptr);
    bar.color = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  constexpr std::array<const char*, 4> kNames{"HurtTop", "HurtRight", "HurtBottom", "HurtLeft"};
  // Names, places, sprites and the weights of HurtEdgeWeights share one order; changing it in one
  // place alone would light the wrong edge.
  for (std::size_t i = 0; i < edges_.size(); ++i)
    edges_[i] = &AddMark(gameObject(), kNames[i], kEdges[i], hurtSprites[i]);
  const EdgePlace middle{Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(kCrosshairSize)};
  crosshair_ = &AddMark(gameObject(), "Crosshair", middle, crosshairSprite);
  crosshair_->color = {1.0f, 1.0f, 1.0f, 0.85f};
  hitMarker_ =
      &AddMark(gameObject(), "HitMarker",
               {Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(kHitMarkerSize)}, hitMarkerSprite);
  // Run once now so that the scope view and the faded marks are hidden before the first regular
  // update.
  OnUpdate();
}

float ViewFeedback::Now() const {
  // Both hitMarkerTime and hurtTime must be taken from this clock, as their ages are measured
  // against it.
  return static_cast<float>(engine().clock().unscaledTime);
}

void ViewFeedback::ShowHit() {
  hitMarkerTime = Now();
}

void ViewFeedback::ShowHurt(Vec3 attacker) {
  hurtTime = Now();
  // The place is kept, not the side, so the glow moves to another edge as the player turns.
  hurtFrom = attacker;
}

bool ViewFeedback::scoped() const {
  const PlayerVitals* body = vitals.get();
  const PlayerArsenal* weapons = arsenal.get();
  const WeaponHandler* weapon = weapons != nullptr ? weapons->CurrentWeapon() : nullptr;
  return body != nullptr && body->zoomed && weapon != nullptr &&
         FirearmShapeOf(weapon->weaponNumber).scope;
}

// A firearm put away (the knife out, the off hand throwing) aims at nothing.
bool ViewFeedback::crosshairShown() const {
  const PlayerVitals* body = vitals.get();
  const PlayerArsenal* weapons = arsenal.get();
  const WeaponHandler* weapon = weapons != nullptr ? weapons->CurrentWeapon() : nullptr;
  // With no arsenal linked the crosshair stays; with one, it needs a current weapon whose object
  // is active.
  return !(body != nullptr && body->zoomed) &&
         (weapons == nullptr || (weapon != nullptr && weapon->gameObject().activeInHierarchy()));
}

float ViewFeedback::hitMarkerAlpha() const {
  return Fade(Now() - hitMarkerTime, kHitMarkerSeconds);
}

std::array<float, 4> ViewFeedback::hurtAlphas() const {
  const float fade = Fade(Now() - hurtTime, kHurtSeconds);
  std::array<float, 4> alphas{};
  if (fade <= 0.0f) return alphas;
  const GameObject* eye = view.get();
  // Without a view object the directions are measured from this component's own transform.
  const Transform* from = eye != nullptr ? &eye->transform() : &transform();
  const std::array<float, 4> weights =
      HurtEdgeWeights(from->forward(), from->right(), hurtFrom - from->position());
  for (std::size_t i = 0; i < alphas.size(); ++i)
    alphas[i] = weights[i] * fade * hurtColor.w;
  return alphas;
}

void ViewFeedback::OnUpdate() {
  if (crosshair_ == nullptr) return;
  // A new hurt of the vitals lights the edge it came from.
  if (const PlayerVitals* body = vitals.get()) {
    // Any change of the time counts as a new hurt. The first look only records it, since the
    // starting value lies below -1e9, so damage taken earlier lights nothing.
    if (body->lastDamageTime != seenDamageTime_) {
      if (seenDamageTime_ > -1e9f) ShowHurt(body->lastDamageFrom);
      seenDamageTime_ = body->lastDamageTime;
    }
  }
  const bool through_scope = scoped();
  // Acts only when the state changes, showing the scope and hiding the firearm's camera together,
  // or the reverse.
  if (scope_->activeSelf() != through_scope) {
    scope_->SetActive(through_scope);
    if (GameObject* firearm = weaponView.get()) firearm->SetActive(!through_scope);
  }
  const bool shown = crosshairShown();
  crosshair_->setEnabled(shown);
  if (shown) {
    // Open up for a moment after each round, the way the rounds stray.
    float opening = 0.0f;
    if (const PlayerArsenal* weapons = arsenal.get()) {
      if (const WeaponHandler* weapon = weapons->CurrentWeapon()) {
        // Half way through the 0.15 s the opening is 0.175, which makes the crosshair 56 * 1.175 =
        // 65.8 across.
        const float since = static_cast<float>(engine().clock().time) - weapon->fireStartTime;
        opening = kFireOpening * Fade(since, 0.15f);
      }
    }
    crosshair_->gameObject().GetComponent<UiRect>()->size = Vec2(kCrosshairSize * (1.0f + opening));
  }
  const float hit = hitMarkerAlpha();
  hitMarker_->setEnabled(hit > 0.0f);
  hitMarker_->color = {1.0f, 1.0f, 1.0f, hit};
  const std::array<float, 4> hurt = hurtAlphas();
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    edges_[i]->setEnabled(hurt[i] > 0.0f);
    edges_[i]->color = Vec4(Vec3(hurtColor), hurt[i]);
  }
}

}  // namespace fo
