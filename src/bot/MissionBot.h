// The bot's play in a mission: hunt the enemies down along the navigation mesh, and fight each
// one it can see, with nothing but the inputs a person has (BotHands) and what a person knows
// (BotSenses).
//
// Goals, chosen every tenth of a second:
//   hunt    no enemy in sight: walk (sprint while every enemy is far) the mesh's path towards
//           the nearest mark on the minimap, looking ahead, or beside the mark once it is near
//   engage  an enemy in sight: through the sights, on its head when the head shows. While the bot
//           is well it closes in until a head kill counts as a headshot; then, or hurt, it stands
//           (crouched when the lower eye still sees the enemy) and fires. The firearm fires by
//           itself while an enemy is under the aim, so until the shot is wanted the aim rests
//           beside the head
//   cover   hurt while several enemies are in sight, or reloading with one near: to a spot the
//           level hides from them, crouched, firing at whoever comes round, until none has shown
//           for a while
//   reload  an empty magazine reloading, or a low one with nobody in sight
//   done    the mission is over (or frozen): hands off
// The goal, its target and its timers read as one line (StateLine) for debugging.
//
// Per frame: the minimap's marks, at most three rays to look, one to check the crosshair, a few
// more while looking for cover, and a path query only when a route is due (about once a second).
// Nothing allocates after Begin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bot/BotCover.h"
#include "bot/BotRoute.h"
#include "bot/BotSenses.h"

namespace fo {

class BotHands;
class Scene;

enum class BotGoal : std::uint8_t { kWait, kHunt, kEngage, kCover, kReload, kDone };
std::string_view BotGoalName(BotGoal goal);

class MissionBot {
 public:
  // Engaging. A head kill counts as a headshot from under 15 units, from the player's feet to
  // the head: the bot wants to be this near before it fires at a lone enemy.
  static constexpr float kEngageRange = 45.0f;
  static constexpr float kHeadshotReach = 14.5f;
  static constexpr float kLowHealth = 40.0f;
  static constexpr float kHeadRadius = 0.14f;
  // Cover.
  static constexpr float kCoverHealth = 65.0f;
  static constexpr double kCoverHold = 5.0;      // seconds in cover with nobody in sight
  static constexpr double kCoverLongest = 15.0;  // seconds in cover at most
  static constexpr double kCoverCooldown = 6.0;  // seconds after cover before it is sought again
  static constexpr double kCoverWalk = 3.0;      // seconds on the way to cover at most
  static constexpr int kCoverBudget = 4;         // candidates tried a frame
  // Hunting.
  static constexpr float kSprintDistance = 35.0f;
  static constexpr float kWatchDistance = 35.0f;
  static constexpr double kReplanInterval = 1.0;
  static constexpr double kThinkInterval = 0.1;
  static constexpr double kStuckTime = 1.5;
  static constexpr float kStuckDistance = 0.4f;
  // Turning: the view closes most of the way within a few hundredths of a second, never faster
  // than a wrist turns a mouse.
  static constexpr float kTurnTime = 0.045f;
  static constexpr float kMaxTurnRate = 720.0f;  // degrees per second

  // Takes up the mission in `scene`; false when it holds none.
  bool Begin(Scene& scene);
  void End();
  bool playing() const { return senses_.attached(); }

  // One frame: look, decide, act through `hands`. Game time `now`, real frame time `dt`.
  void Think(double now, float dt, float timeScale, BotHands& hands);

  BotGoal goal() const { return goal_; }
  // The enemy fought or hunted (its place in the group), -1 for none.
  int target() const;
  // "engage enemy 3 at 11.4 m (head seen) | hp 84 | 17/60 | 5 left | route 2 | goal 2.3 s | …"
  void StateLine(double now, std::string& line) const;

  const BotSenses& senses() const { return senses_; }

 private:
  void LookAround(double now);
  void Decide(double now);
  BotEnemy* NearestSeen(double now, int& count);
  BotEnemy* NearestMark();
  void SetGoal(BotGoal goal, BotEnemy* target, double now);
  bool WantsCover(double now, int seen, bool reloading) const;
  void SeekCover(double now);
  bool CoverHolds(double now);

  void Hunt(double now, BotHands& hands);
  void Engage(double now, BotHands& hands);
  void Cover(double now, BotHands& hands);
  void Reload(double now, BotHands& hands);
  void StandAndFire(const BotEnemy& enemy, double now, BotHands& hands);
  bool FireWhenOnTarget(const BotEnemy& enemy, double now, bool walking);
  bool InHeadshotReach(const BotEnemy& enemy) const;
  Vec3 BesideHead(const BotEnemy& enemy);

  void FollowRoute(const Vec3& to, double now, bool face_way, BotHands& hands);
  void MoveAlong(const Vec3& direction, BotHands& hands);
  void TurnTowards(const Vec3& point);
  void TurnToYaw(float yaw, float pitchDown);
  bool CheckStuck(double now, BotHands& hands);
  void ApplyLook(BotHands& hands);

  BotSenses senses_;
  BotRoute route_;
  BotCover cover_;
  BotGoal goal_ = BotGoal::kWait;
  BotEnemy* target_ = nullptr;
  int seenCount_ = 0;
  double goalSince_ = 0.0;
  double nextThink_ = 0.0;
  std::size_t lookTurn_ = 0;  // the enemy looked at next, in turns
  double aimedSince_ = -1.0;  // the crosshair on the target since
  double crouchCheckedAt_ = -1.0;
  bool crouchSees_ = false;
  // Cover: the spot, when it was reached, when anyone was last seen from it, and where the
  // enemies were when it was sought.
  bool coverForReload_ = false;
  double coverReachedAt_ = -1.0;
  double coverSeenAt_ = -1.0;
  double coverLeftAt_ = -100.0;
  double coverSoughtAt_ = -100.0;
  Vec3 coverWatch_{0.0f};
  double lastReloadTap_ = -10.0;
  double lastWeaponSwitch_ = -10.0;
  // Stuck: where the player stood when progress was last measured.
  Vec3 progressFrom_{0.0f};
  double progressSince_ = 0.0;
  double sidestepUntil_ = -1.0;
  float sidestep_ = 1.0f;
  // This frame's look, in degrees.
  float turnYaw_ = 0.0f;
  float turnPitchUp_ = 0.0f;
  float dt_ = 0.0f;
  double now_ = 0.0;
  // The aim held beside an enemy's head: whose, and on which side.
  const BotEnemy* besideOf_ = nullptr;
  float besideSide_ = 1.0f;
};

}  // namespace fo
