#include "bot/BotCover.h"

#include <cmath>

#include "bot/BotRoute.h"
#include "bot/BotSenses.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

constexpr float kSampleReach = 1.0f;  // how far the mesh may lie from a candidate
constexpr float kKneeHeight = 0.5f;   // a straight walk: nothing of the level at this height

}  // namespace

void BotCover::Start(const Vec3& from, std::span<const Vec3> threatEyes) {
  from_ = from;
  threatCount_ = std::min(threatEyes.size(), kMaxThreats);
  for (std::size_t i = 0; i < threatCount_; ++i)
    threats_[i] = threatEyes[i];
  next_ = 0;
  found_ = false;
  searching_ = threatCount_ > 0;
}

bool BotCover::Continue(const BotSenses& senses, int budget) {
  for (int tried = 0; searching_ && tried < budget; ++tried) {
    if (next_ >= kCandidates) {
      searching_ = false;
      break;
    }
    if (Try(senses, next_++)) {
      found_ = true;
      searching_ = false;
    }
  }
  return !searching_;
}

bool BotCover::Hides(const BotSenses& senses, const Vec3& spot, const Vec3& eye) {
  return senses.LevelBlocks(eye, spot + kUp * senses.crouchingEyeHeight());
}

bool BotCover::Try(const BotSenses& senses, int candidate) {
  const NavigationWorld* navigation = senses.navigation();
  if (navigation == nullptr) return false;
  const int ring = candidate / kDirections;
  // Each ring half a step round from the one inside it, so the rings do not line up.
  const float turn =
      (static_cast<float>(candidate % kDirections) + 0.5f * static_cast<float>(ring)) /
      static_cast<float>(kDirections);
  const float angle = glm::radians(360.0f * turn);
  const Vec3 wanted =
      from_ + Vec3{std::sin(angle), 0.0f, std::cos(angle)} * kRadii[static_cast<std::size_t>(ring)];
  Vec3 spot;
  if (!navigation->SamplePosition(wanted, kSampleReach, spot)) return false;
  const Vec3 knee = kUp * kKneeHeight;
  if (senses.LevelBlocks(from_ + knee, spot + knee)) return false;
  for (std::size_t i = 0; i < threatCount_; ++i) {
    // Not towards an enemy: cover is never nearer to one than the player already is.
    if (GroundDistance(spot, threats_[i]) < GroundDistance(from_, threats_[i]) - 1.0f) return false;
    if (!Hides(senses, spot, threats_[i])) return false;
  }
  spot_ = spot;
  return true;
}

}  // namespace fo
