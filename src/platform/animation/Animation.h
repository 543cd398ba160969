// A per-object clip player for the interface: named clips that move a widget's anchored
// position (its UiRect) from one point to another over a duration, played by name. Clips run on
// game time, so they stand still while the game is frozen; playing a clip replaces the one that
// was playing, and a clip that ends leaves the widget exactly at its end point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class UiRect;

enum class ClipEasing : std::uint8_t { kLinear, kEaseOut };

struct AnimationClip {
  std::string name;
  float duration = 0.0f;  // seconds of game time; 0 jumps to the end at once
  Vec2 from{0.0f};        // anchored positions
  Vec2 to{0.0f};
  ClipEasing easing = ClipEasing::kEaseOut;
};

class Animation : public Component {
 public:
  FO_COMPONENT(Animation)

  void Describe(Fields& fields) override;

  void AddClip(AnimationClip clip);
  const AnimationClip* FindClip(std::string_view name) const;

  // Starts the named clip from its beginning; false, and nothing changed, when there is no clip
  // of that name or the object has no UiRect.
  bool Play(std::string_view name);
  // Puts the widget where the named clip starts (or ends, at 1) without playing it.
  bool Sample(std::string_view name, float fraction);
  void Stop();

  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;

  void OnUpdate() override;

 private:
  void Apply(const AnimationClip& clip, float fraction);
  UiRect* Rect() const;

  std::vector<AnimationClip> clips_;
  int playing_ = -1;  // index into clips_, which may grow while a clip plays
  float time_ = 0.0f;
  std::string playingName_;  // for scripts and the overlay
};

// Makes Animation, ModelAnimation (ModelAnimation.h) and Animator (Animator.h) known by name to
// scene data and automation scripts. Calling again is harmless.
void RegisterAnimationClasses();

}  // namespace fo
