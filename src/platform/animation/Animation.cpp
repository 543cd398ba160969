/*
 * Slides a widget between two anchored positions. Play selects a clip and places the widget at its
 * start, OnUpdate adds game time and places it again, and reaching the duration places it at the
 * end and clears the playing state. Sample shares the placement step but leaves the playing state
 * alone.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/animation/ModelAnimation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/math/Scalar.h"
#include "platform/ui/UiRect.h"

namespace fo {
namespace {
// Ease-out starts fast and slows down: half the time gives 1 - 0.5 * 0.5 = 0.75 of the way.
float Eased(ClipEasing easing, float fraction) {
  const float t = Clamp01(fraction);
  switch (easing) {
    case ClipEasing::kLinear:
      return t;
    case ClipEasing::kEaseOut:
      return 1.0f - (1.0f - t) * (1.0f - t);
  }
  return t;
}
}  // namespace

void Animation::Describe(Fields& fields) {
  fields("playingClip", playingName_);
  fields("clipTime", time_);
}

void Animation::AddClip(AnimationClip clip) {
  clips_.push_back(std::move(clip));
}

const AnimationClip* Animation::FindClip(std::string_view name) const {
  // With duplicate names the clip added first is found.
  for (const AnimationClip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

bool Animation::Play(std::string_view name) {
  const AnimationClip* clip = FindClip(name);
  if (clip == nullptr || Rect() == nullptr) return false;
  // Kept as an index, since a pointer would dangle once AddClip makes the vector reallocate.
  playing_ = static_cast<int>(clip - clips_.data());
  playingName_.assign(clip->name);
  time_ = 0.0f;
  if (clip->duration <= 0.0f) {
    // Finished on the spot, so OnUpdate has no zero duration to divide by. Play still returns
    // true, though nothing is playing afterwards.
    Apply(*clip, 1.0f);
    Stop();
  } else {
    Apply(*clip, 0.0f);
  }
  return true;
}

bool Animation::Sample(std::string_view name, float fraction) {
  const AnimationClip* clip = FindClip(name);
  if (clip == nullptr || Rect() == nullptr) return false;
  // A clip that is playing moves the widget again at its next update.
  Apply(*clip, fraction);
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  playingName_.clear();
  time_ = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void Animation::OnUpdate() {
  if (playing_ < 0) return;
  const AnimationClip& clip = clips_[static_cast<std::size_t>(playing_)];
  time_ += engine().clock().deltaTime;
  if (time_ >= clip.duration) {
    Apply(clip, 1.0f);
    Stop();
    return;
  }
  Apply(clip, time_ / clip.duration);
}

void Animation::Apply(const AnimationClip& clip, float fraction) {
  if (UiRect* rect = Rect()) {
    const float t = Eased(clip.easing, fraction);
    // The end point is taken as it stands, because from + (to - from) can miss it by a rounding
    // error.
    rect->anchoredPosition = t >= 1.0f ? clip.to : clip.from + (clip.to - clip.from) * t;
  }
}

UiRect* Animation::Rect() const {
  return gameObject().GetComponent<UiRect>();
}

void RegisterAnimationClasses() {
  RegisterComponentClass<Animation>();
  RegisterComponentClass<ModelAnimation>();
  RegisterAnimatorClasses();
}

}  // namespace fo
