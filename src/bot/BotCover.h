// Looking for cover as a person glances round: a spot on the navigation mesh a few steps away,
// reached in a straight line, where the level hides a crouched player from every enemy in sight
// (a box between each enemy's eye and the crouched eye). A few candidates are tried each frame,
// nearest rings first, so that no frame pays for the whole search.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "platform/math/Vector.h"

namespace fo {

class BotSenses;

class BotCover {
 public:
  static constexpr std::size_t kMaxThreats = 4;
  static constexpr int kDirections = 12;
  static constexpr std::array<float, 3> kRadii = {3.0f, 5.5f, 8.0f};
  static constexpr int kCandidates = kDirections * static_cast<int>(kRadii.size());

  // Starts a search round `from` against the enemies whose eyes are at `threatEyes` (the first
  // kMaxThreats of them).
  void Start(const Vec3& from, std::span<const Vec3> threatEyes);
  // Tries up to `budget` more candidates; true once the search is over (found or not).
  bool Continue(const BotSenses& senses, int budget);
  void Cancel() { searching_ = false; }
  // The spot found is taken, or no longer wanted: the next cover needs a search of its own. The
  // spot itself stays readable.
  void Forget() { found_ = false; }

  bool searching() const { return searching_; }
  bool found() const { return found_; }
  const Vec3& spot() const { return spot_; }
  // Whether the level still hides `spot` from an eye at `eye` (a threat seen since).
  static bool Hides(const BotSenses& senses, const Vec3& spot, const Vec3& eye);

 private:
  bool Try(const BotSenses& senses, int candidate);

  Vec3 from_{0.0f};
  std::array<Vec3, kMaxThreats> threats_{};
  std::size_t threatCount_ = 0;
  int next_ = 0;
  bool searching_ = false;
  bool found_ = false;
  Vec3 spot_{0.0f};
};

}  // namespace fo
