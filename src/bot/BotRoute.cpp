#include "bot/BotRoute.h"

#include <cmath>

#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

// More corners than a path across the whole map has, so that planning never grows the list.
constexpr std::size_t kKeptCorners = 128;

Vec3 Flat(const Vec3& v) {
  return {v.x, 0.0f, v.z};
}

}  // namespace

float GroundDistance(const Vec3& a, const Vec3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

BotRoute::BotRoute() {
  corners_.reserve(kKeptCorners);
}

bool BotRoute::Plan(const NavigationWorld& navigation, const Vec3& from, const Vec3& to,
                    double now) {
  goal_ = to;
  plannedAt_ = now;
  navigation.CalculatePath(from, to, corners_);
  // The first corner is the start itself.
  next_ = corners_.size() > 1 ? 1 : corners_.size();
  return planned();
}

void BotRoute::Clear() {
  corners_.clear();
  next_ = 0;
  plannedAt_ = -1.0;
}

Vec3 BotRoute::Direction(const Vec3& at) {
  while (next_ < corners_.size()) {
    const Vec3& corner = corners_[next_];
    const bool reached = GroundDistance(at, corner) < kCornerReach;
    // Past a corner that is not the last one: the next leg already leads on from here.
    bool passed = false;
    if (!reached && next_ + 1 < corners_.size() && next_ > 0) {
      const Vec3 leg = Flat(corner - corners_[next_ - 1]);
      passed = glm::dot(Flat(at - corner), leg) > 0.0f;
    }
    if (!reached && !passed) break;
    ++next_;
  }
  if (next_ >= corners_.size()) return Vec3{0.0f};
  const Vec3 to = Flat(corners_[next_] - at);
  const float length = glm::length(to);
  return length > 1e-4f ? to / length : Vec3{0.0f};
}

Vec3 BotRoute::NextCorner(const Vec3& at) const {
  return next_ < corners_.size() ? corners_[next_] : at;
}

float BotRoute::Remaining(const Vec3& at) const {
  if (next_ >= corners_.size()) return 0.0f;
  float length = GroundDistance(at, corners_[next_]);
  for (std::size_t i = next_ + 1; i < corners_.size(); ++i)
    length += GroundDistance(corners_[i - 1], corners_[i]);
  return length;
}

}  // namespace fo
