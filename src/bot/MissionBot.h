// The bot's play in a mission: hunt the enemies down along the navigation mesh, and fight each
// one it can see, with nothing but the inputs a person has (BotHands) and what a person knows
// (BotSenses).
//
// Goals, chosen every tenth of a second:
//   hunt    no enemy in sight: walk (sprint while every enemy is far) the mesh's path towards
//           the nearest mark on the minimap, looking ahead, or at the mark once it is near
//   engage  an enemy in sight: through the sights, on its head when the head shows; closing to
//           where a head kill counts as a headshot unless badly hurt, then standing (crouched
//           when the lower eye still sees it) and firing while the crosshair holds the head
//   reload  an empty magazine reloading, or a low one with nobody in sight: crouched, behind
//           cover when there is some a few steps away from the enemy in sight
//   done    the mission is over (or frozen): hands off
// The goal, its target and its timers read as one line (StateLine) for debugging.
//
// Per frame: the minimap's marks, at most three rays to look, one to check the crosshair, and a
// path query only when a route is due (about once a second). Nothing allocates after Begin.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bot/BotRoute.h"
#include "bot/BotSenses.h"

namespace fo {

class BotHands;
class Engine;
class Scene;

enum class BotGoal : std::uint8_t { kWait, kHunt, kEngage, kReload, kDone };
std::string_view BotGoalName(BotGoal goal);

class MissionBot {
 public:
  // Engaging.
  static constexpr float kEngageRange = 45.0f;
  // A head kill counts as a headshot from under 15 units, measured from the player's feet to the
  // head: this close, with room for the enemy's own steps.
  static constexpr float kHeadshotDistance = 12.0f;
  static constexpr float kLowHealth = 40.0f;
  static constexpr float kHeadRadius = 0.14f;
  // Hunting.
  static constexpr float kSprintDistance = 35.0f;
  static constexpr float kWatchDistance = 35.0f;
  static constexpr double kReplanInterval = 1.0;
  static constexpr double kThinkInterval = 0.1;
  static constexpr double kStuckTime = 1.5;
  static constexpr float kStuckDistance = 0.4f;
  // Turning: the view closes this share of the way each 1/60 s, at most this fast.
  static constexpr float kTurnTime = 0.06f;
  static constexpr float kMaxTurnRate = 720.0f;  // degrees per second

  MissionBot();

  // Takes up the mission in `scene`; false when it holds none.
  bool Begin(Scene& scene);
  void End();
  bool playing() const { return senses_.attached(); }

  // One frame: look, decide, act through `hands`. Game time `now`, real frame time `dt`.
  void Think(double now, float dt, float timeScale, BotHands& hands);

  BotGoal goal() const { return goal_; }
  // The enemy fought or hunted (its place in the group), -1 for none.
  int target() const;
  // "engage 3 at 11.4 m (head seen) | hp 84 | 17/60 | route 2 left | goal 2.3 s | stuck 0.0 s"
  void StateLine(double now, std::string& line) const;

  const BotSenses& senses() const { return senses_; }

 private:
  void LookAround(double now);
  void Decide(double now);
  BotEnemy* NearestSeen(double now);
  BotEnemy* NearestMark();
  void SetGoal(BotGoal goal, BotEnemy* target, double now);

  void Hunt(double now, BotHands& hands);
  void Engage(double now, BotHands& hands);
  void Reload(double now, BotHands& hands);
  bool FireWhenOnTarget(const BotEnemy& enemy, double now, bool closing);

  void FollowRoute(const Vec3& to, double now, bool face_way, BotHands& hands);
  void MoveAlong(const Vec3& direction, BotHands& hands);
  void TurnTowards(const Vec3& point);
  void TurnToYaw(float yaw, float pitchDown);
  bool CheckStuck(double now, BotHands& hands);
  bool FindCover(const BotEnemy& threat, Vec3& cover) const;
  void ApplyLook(BotHands& hands);

  BotSenses senses_;
  BotRoute route_;
  BotGoal goal_ = BotGoal::kWait;
  BotEnemy* target_ = nullptr;
  double goalSince_ = 0.0;
  double nextThink_ = 0.0;
  std::size_t lookTurn_ = 0;  // the enemy looked at next, in turns
  double aimedSince_ = -1.0;  // on the target since
  double crouchCheckedAt_ = -1.0;
  bool crouchSees_ = false;
  bool wantCrouch_ = false;
  // Reloading under fire.
  bool coverSearched_ = false;
  bool coverFound_ = false;
  Vec3 cover_{0.0f};
  double lastReloadTap_ = -10.0;
  double lastWeaponSwitch_ = -10.0;
  // Stuck: where the player stood when progress was last measured.
  Vec3 progressFrom_{0.0f};
  double progressSince_ = 0.0;
  double stuckSince_ = -1.0;
  double sidestepUntil_ = -1.0;
  float sidestep_ = 1.0f;
  // This frame's look, in degrees.
  float turnYaw_ = 0.0f;
  float turnPitchUp_ = 0.0f;
  float dt_ = 0.0f;
};

}  // namespace fo
