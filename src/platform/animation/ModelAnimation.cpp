/*
 * Moves one node through the position and rotation keys of a clip chosen by name. Play finds the
 * clip, restarts its time and poses the node at once; each OnUpdate then adds the frame's game
 * time and has Apply blend the keys around it. While playing_ is -1, an update does nothing.
 */
#include "platform/animation/ModelAnimation.h"

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/math/Math.h"

namespace fo {

void ModelAnimation::Describe(Fields& fields) {
  fields("target", target);
  fields("clip", clip);
  fields("playingClip", playingName_);
  fields("clipTime", time_);
}

void ModelAnimation::AddClip(ModelClip added) {
  clips_.push_back(std::move(added));
}

const ModelClip* ModelAnimation::FindClip(std::string_view name) const {
  for (const ModelClip& candidate : clips_) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

bool ModelAnimation::Play(std::string_view name) {
  const ModelClip* found = FindClip(name);
  if (found == nullptr) return false;
  // Kept as an index because a later AddClip may move the clips in memory.
  playing_ = static_cast<int>(found - clips_.data());
  playingName_.assign(found->name);
  time_ = 0.0f;
  Apply(*found, 0.0f);
  return true;
}

void ModelAnimation::Stop() {
  playing_ = -1;
  playingName_.clear();
  time_ = 0.0f;
}

bool ModelAnimation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

void ModelAnimation::OnUpdate() {
  if (playing_ < 0) return;
  const ModelClip& played = clips_[static_cast<std::size_t>(playing_)];
  time_ += engine().clock().deltaTime;
  if (time_ >= played.length) {
    // A long frame can overshoot the end, so the pose is taken at the clip's length, not at time_.
    Apply(played, played.length);
    Stop();
    return;
  }
  Apply(played, time_);
}

Transform& ModelAnimation::Moved() const {
  GameObject* moved = target.get();
  return moved != nullptr ? moved->transform() : transform();
}

void ModelAnimation::Apply(const ModelClip& played, float at) const {
  const std::vector<ModelKey>& keys = played.keys;
  if (keys.empty()) return;
  std::size_t next = 0;
  // Stops at the first key later than `at`. With keys at 0, 0.2 and 0.5 and `at` 0.3, that is the
  // third: the blend runs from 0.2 to 0.5 with t = 1/3.
  while (next < keys.size() && keys[next].time <= at)
    ++next;
  const ModelKey& before = keys[next == 0 ? 0 : next - 1];
  const ModelKey& after = keys[next < keys.size() ? next : keys.size() - 1];
  const float span = after.time - before.time;
  // Ahead of the first key or from the last one on, both ends are the same key; t = 1 then holds
  // it and avoids dividing by zero.
  const float t = span > 0.0f ? (at - before.time) / span : 1.0f;
  Transform& node = Moved();
  node.setLocalPosition(Lerp(before.position, after.position, t));
  node.setLocalRotation(Slerp(Euler(before.eulerAngles), Euler(after.eulerAngles), t));
}

}  // namespace fo
