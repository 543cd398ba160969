#include "bot/MissionBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bot/BotHands.h"
#include "platform/core/Core.h"
#include "platform/kit/WeaponHandler.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

constexpr float kHurtMemory = 1.0f;     // seconds a hurt from out of sight turns the view
constexpr double kSeenMemory = 0.5;     // seconds a sighting stays good for choosing a target
constexpr double kAimPatience = 0.6;    // seconds on the target before a shot need not be perfect
constexpr double kCrouchRecheck = 0.5;  // seconds between checks of the view from crouched
constexpr float kThreatRange = 25.0f;   // an enemy in sight this near makes a reload take cover
constexpr float kCoverRadius = 3.0f;
constexpr int kCoverDirections = 8;
constexpr float kEnemyEyeHeight = 1.6f;
constexpr float kFireWhileClosing = 14.0f;  // closing in, shots that count start here
constexpr double kSidestepTime = 0.7;

float YawOf(const Vec3& direction) {
  return glm::degrees(std::atan2(direction.x, direction.z));
}

float PitchDownOf(const Vec3& direction) {
  return glm::degrees(std::atan2(-direction.y, std::hypot(direction.x, direction.z)));
}

// The signed turn from `from` to `to`, degrees in -180..180.
float TurnBetween(float from, float to) {
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  return turn;
}

// How far `point` lies from the ray from `origin` along the unit `direction` (behind it: its
// distance to the origin).
float MissDistance(const Vec3& origin, const Vec3& direction, const Vec3& point) {
  const Vec3 to = point - origin;
  const float along = glm::dot(to, direction);
  if (along <= 0.0f) return glm::length(to);
  return glm::length(to - direction * along);
}

}  // namespace

std::string_view BotGoalName(BotGoal goal) {
  switch (goal) {
    case BotGoal::kWait:
      return "wait";
    case BotGoal::kHunt:
      return "hunt";
    case BotGoal::kEngage:
      return "engage";
    case BotGoal::kReload:
      return "reload";
    case BotGoal::kDone:
      return "done";
  }
  return "?";
}

MissionBot::MissionBot() = default;

bool MissionBot::Begin(Scene& scene) {
  End();
  return senses_.Attach(scene);
}

void MissionBot::End() {
  senses_.Detach();
  route_.Clear();
  goal_ = BotGoal::kWait;
  target_ = nullptr;
  nextThink_ = 0.0;
  lookTurn_ = 0;
  aimedSince_ = -1.0;
  stuckSince_ = -1.0;
  sidestepUntil_ = -1.0;
}

int MissionBot::target() const {
  return target_ != nullptr ? target_->index : -1;
}

void MissionBot::Think(double now, float dt, float timeScale, BotHands& hands) {
  turnYaw_ = turnPitchUp_ = 0.0f;
  dt_ = dt;
  if (!senses_.missionRunning() || timeScale <= 0.0f) {
    // Over, or frozen (paused, a result on the way): a person's hands rest too.
    if (senses_.attached() && senses_.missionOver()) SetGoal(BotGoal::kDone, nullptr, now);
    hands.ReleaseAll();
    return;
  }
  senses_.Refresh();
  LookAround(now);
  if (now >= nextThink_ || target_ == nullptr || !target_->alive) {
    Decide(now);
    nextThink_ = now + kThinkInterval;
  }
  switch (goal_) {
    case BotGoal::kHunt:
      Hunt(now, hands);
      break;
    case BotGoal::kEngage:
      Engage(now, hands);
      break;
    case BotGoal::kReload:
      Reload(now, hands);
      break;
    case BotGoal::kWait:
    case BotGoal::kDone:
      hands.ReleaseAll();
      break;
  }
  ApplyLook(hands);
}

// The target every frame, and one other mark in turn (the nearest ones are the ones that matter,
// but every living enemy comes round within a few tenths of a second).
void MissionBot::LookAround(double now) {
  if (target_ != nullptr && target_->alive &&
      GroundDistance(target_->position, senses_.feet()) < kEngageRange * 1.5f) {
    senses_.Look(*target_, now);
  }
  auto& enemies = senses_.enemies();
  for (std::size_t tries = 0; tries < enemies.size(); ++tries) {
    BotEnemy& enemy = enemies[lookTurn_ % enemies.size()];
    ++lookTurn_;
    if (!enemy.alive || &enemy == target_) continue;
    if (GroundDistance(enemy.position, senses_.feet()) > kEngageRange * 1.5f) {
      enemy.headSeen = enemy.bodySeen = false;
      continue;
    }
    senses_.Look(enemy, now);
    break;
  }
}

BotEnemy* MissionBot::NearestSeen(double now) {
  BotEnemy* best = nullptr;
  float best_score = kEngageRange;
  const Vec3 feet = senses_.feet();
  for (BotEnemy& enemy : senses_.enemies()) {
    if (!enemy.alive || !enemy.seen() || enemy.seenAt < now - kSeenMemory) continue;
    float score = GroundDistance(enemy.position, feet);
    if (score > kEngageRange) continue;
    if (&enemy == target_) score -= 5.0f;  // keep on the one in the sights
    if (score < best_score) {
      best_score = score;
      best = &enemy;
    }
  }
  return best;
}

BotEnemy* MissionBot::NearestMark() {
  BotEnemy* best = nullptr;
  float best_distance = 0.0f;
  const Vec3 feet = senses_.feet();
  for (BotEnemy& enemy : senses_.enemies()) {
    if (!enemy.alive) continue;
    float distance = GroundDistance(enemy.position, feet);
    // The one hunted keeps its place unless another is clearly nearer.
    if (&enemy == target_) distance *= 0.75f;
    if (best == nullptr || distance < best_distance) {
      best_distance = distance;
      best = &enemy;
    }
  }
  return best;
}

void MissionBot::SetGoal(BotGoal goal, BotEnemy* target, double now) {
  if (goal != goal_) {
    goalSince_ = now;
    coverSearched_ = false;
    coverFound_ = false;
  }
  if (target != target_) aimedSince_ = -1.0;
  goal_ = goal;
  target_ = target;
}

void MissionBot::Decide(double now) {
  if (senses_.livingEnemies() == 0) {
    SetGoal(BotGoal::kWait, nullptr, now);
    return;
  }
  BotEnemy* seen = NearestSeen(now);
  const int magazine = senses_.magazine();
  const int reserve = senses_.reserve();
  const WeaponHandler* weapon = senses_.weapon();
  const int full = weapon != nullptr ? weapon->magazineSize : 0;

  const bool empty = magazine == 0;
  const bool low = magazine * 2 < full && reserve > 0;
  if (senses_.reloading() || empty || (low && seen == nullptr)) {
    SetGoal(BotGoal::kReload, seen != nullptr ? seen : target_, now);
    return;
  }
  if (seen != nullptr) {
    SetGoal(BotGoal::kEngage, seen, now);
    return;
  }
  SetGoal(BotGoal::kHunt, NearestMark(), now);
}

// ---- acting ----

void MissionBot::Hunt(double now, BotHands& hands) {
  hands.Hold(BotButton::kFire, false);
  hands.Hold(BotButton::kAim, false);
  hands.Hold(BotButton::kCrouch, false);
  if (target_ == nullptr) return;
  const Vec3 feet = senses_.feet();
  const float distance = GroundDistance(target_->position, feet);
  const bool watch = distance < kWatchDistance;
  FollowRoute(target_->position, now, !watch, hands);
  // Hurt by someone out of sight: turn to where the shot came from, as the red edge shows.
  if (now < senses_.lastHurtTime() + kHurtMemory) {
    TurnTowards(senses_.lastHurtFrom() + kUp * kEnemyEyeHeight);
  } else if (watch) {
    TurnTowards(target_->headPoint());
  }
  hands.Hold(BotButton::kSprint, !watch && hands.axis(BotAxis::kMoveY) > 0.7f);
}

void MissionBot::Engage(double now, BotHands& hands) {
  BotEnemy& enemy = *target_;
  const Vec3 feet = senses_.feet();
  const float distance = GroundDistance(enemy.position, feet);
  const bool hurt_badly = senses_.health() < kLowHealth;
  const bool closing = distance > kHeadshotDistance && !hurt_badly;
  hands.Hold(BotButton::kSprint, false);
  hands.Hold(BotButton::kAim, true);
  TurnTowards(enemy.headSeen ? enemy.headPoint() : enemy.bodyPoint());

  if (closing) {
    hands.Hold(BotButton::kCrouch, false);
    FollowRoute(enemy.position, now, false, hands);
  } else {
    MoveAlong(Vec3{0.0f}, hands);
    route_.Clear();
    // Crouched is a smaller target, where the lower eye still sees the enemy.
    if (now >= crouchCheckedAt_ + kCrouchRecheck) {
      crouchCheckedAt_ = now;
      const Vec3 low_eye = feet + kUp * senses_.crouchingEyeHeight();
      crouchSees_ = senses_.LineReaches(low_eye, enemy.headPoint(), enemy) ||
                    senses_.LineReaches(low_eye, enemy.bodyPoint(), enemy);
    }
    hands.Hold(BotButton::kCrouch, crouchSees_);
  }
  hands.Hold(BotButton::kFire, FireWhenOnTarget(enemy, now, closing));
}

// Whether to pull the trigger this frame: the crosshair on the enemy (on its head when the head
// shows, close enough that the widest stray still lands on it), not walking (walking strays the
// rounds), and when closing in only once the shot counts.
bool MissionBot::FireWhenOnTarget(const BotEnemy& enemy, double now, bool closing) {
  const CrosshairView view = senses_.Crosshair();
  if (view.enemy != &enemy) {
    aimedSince_ = -1.0;
    return false;
  }
  if (aimedSince_ < 0.0) aimedSince_ = now;
  const bool hurt_badly = senses_.health() < kLowHealth;
  const float distance = GroundDistance(enemy.position, senses_.feet());
  if (closing && distance > kFireWhileClosing) return false;
  if (senses_.moving() && !hurt_badly) return false;
  if (!enemy.headSeen || hurt_badly) return true;
  const float stray = view.distance * std::tan(glm::radians(senses_.spread()));
  const float miss = MissDistance(senses_.eye(), senses_.aimForward(), enemy.headPoint());
  const bool sure = view.head && miss + stray < kHeadRadius;
  return sure || (view.head && now > aimedSince_ + kAimPatience);
}

void MissionBot::Reload(double now, BotHands& hands) {
  hands.Hold(BotButton::kFire, false);
  hands.Hold(BotButton::kSprint, false);
  if (!senses_.reloading() && senses_.magazine() > 0 && now > lastReloadTap_ + 0.5) {
    hands.Tap(BotButton::kReload);
    lastReloadTap_ = now;
  }
  // Out of rounds altogether: the next weapon carried, as a person presses the switch key.
  if (senses_.magazine() == 0 && senses_.reserve() == 0 && !senses_.reloading() &&
      now > lastWeaponSwitch_ + 1.0) {
    hands.Tap(BotButton::kNextWeapon);
    lastWeaponSwitch_ = now;
  }
  BotEnemy* threat = target_ != nullptr && target_->alive && target_->seen() ? target_ : nullptr;
  if (threat == nullptr || GroundDistance(threat->position, senses_.feet()) > kThreatRange) {
    // Nobody close in sight: reload on the way.
    hands.Hold(BotButton::kAim, false);
    hands.Hold(BotButton::kCrouch, false);
    if (target_ != nullptr && target_->alive) {
      FollowRoute(target_->position, now, true, hands);
    } else {
      MoveAlong(Vec3{0.0f}, hands);
    }
    return;
  }
  TurnTowards(threat->headPoint());
  hands.Hold(BotButton::kAim, true);
  if (!coverSearched_) {
    coverSearched_ = true;
    coverFound_ = FindCover(*threat, cover_);
  }
  const Vec3 feet = senses_.feet();
  if (coverFound_ && GroundDistance(feet, cover_) > 0.4f) {
    hands.Hold(BotButton::kCrouch, false);
    const Vec3 way = Vec3{cover_.x - feet.x, 0.0f, cover_.z - feet.z};
    MoveAlong(glm::normalize(way), hands);
    return;
  }
  MoveAlong(Vec3{0.0f}, hands);
  hands.Hold(BotButton::kCrouch, true);
}

// Cover: a point on the mesh a few steps away, reached in a straight line, that the level hides
// from the threat's eye down to a crouched player's eye. At most eight directions, two lines and
// a mesh sample each, once per reload.
bool MissionBot::FindCover(const BotEnemy& threat, Vec3& cover) const {
  const NavigationWorld* navigation = senses_.navigation();
  if (navigation == nullptr) return false;
  const Vec3 feet = senses_.feet();
  const Vec3 threat_eye = threat.position + kUp * kEnemyEyeHeight;
  const Vec3 step_up = kUp * 0.5f;
  for (int i = 0; i < kCoverDirections; ++i) {
    const float angle = glm::radians(360.0f * static_cast<float>(i) / kCoverDirections);
    const Vec3 wanted = feet + Vec3{std::sin(angle), 0.0f, std::cos(angle)} * kCoverRadius;
    Vec3 spot;
    if (!navigation->SamplePosition(wanted, 0.8f, spot)) continue;
    if (senses_.LevelBlocks(feet + step_up, spot + step_up)) continue;
    if (senses_.LevelBlocks(threat_eye, spot + kUp * senses_.crouchingEyeHeight())) {
      cover = spot;
      return true;
    }
  }
  return false;
}

// ---- moving and looking ----

void MissionBot::FollowRoute(const Vec3& to, double now, bool face_way, BotHands& hands) {
  const Vec3 feet = senses_.feet();
  const bool due = !route_.planned() || now >= route_.plannedAt() + kReplanInterval ||
                   GroundDistance(route_.goal(), to) > 2.5f;
  if (due && senses_.navigation() != nullptr) route_.Plan(*senses_.navigation(), feet, to, now);
  Vec3 direction = route_.Direction(feet);
  if (glm::length(direction) < 0.5f) {
    // The route's end: the last steps straight on.
    const Vec3 rest{to.x - feet.x, 0.0f, to.z - feet.z};
    const float length = glm::length(rest);
    direction = length > 1.0f ? rest / length : Vec3{0.0f};
  }
  if (CheckStuck(now, hands)) {
    const Vec3 side{direction.z, 0.0f, -direction.x};
    direction = glm::normalize(direction * 0.3f + side * sidestep_);
  }
  if (face_way && glm::length(direction) > 0.5f) {
    const Vec3 ahead = route_.NextCorner(feet);
    const Vec3 look = GroundDistance(ahead, feet) > 1.0f ? ahead - feet : direction;
    TurnToYaw(YawOf(look), 0.0f);
  }
  MoveAlong(direction, hands);
}

// Stuck against something for a while: a jump, a step aside and a new route.
bool MissionBot::CheckStuck(double now, BotHands& hands) {
  if (now < sidestepUntil_) return true;
  const Vec3 feet = senses_.feet();
  if (GroundDistance(feet, progressFrom_) > kStuckDistance || goal_ == BotGoal::kEngage) {
    progressFrom_ = feet;
    progressSince_ = now;
    return false;
  }
  if (now < progressSince_ + kStuckTime) return false;
  hands.Tap(BotButton::kJump);
  sidestep_ = -sidestep_;
  sidestepUntil_ = now + kSidestepTime;
  progressFrom_ = feet;
  progressSince_ = now;
  route_.Clear();
  return true;
}

// Walks towards a world direction across the ground, whichever way the view faces: the move
// axes are the view's forward and right.
void MissionBot::MoveAlong(const Vec3& direction, BotHands& hands) {
  const float yaw = glm::radians(YawOf(senses_.viewForward()));
  const Vec3 forward{std::sin(yaw), 0.0f, std::cos(yaw)};
  const Vec3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
  hands.SetAxis(BotAxis::kMoveX, glm::dot(direction, right));
  hands.SetAxis(BotAxis::kMoveY, glm::dot(direction, forward));
}

void MissionBot::TurnTowards(const Vec3& point) {
  const Vec3 line = point - senses_.eye();
  if (glm::length(line) < 1e-3f) return;
  TurnToYaw(YawOf(line), PitchDownOf(line));
}

// A hand on the mouse: most of the way there quickly, never faster than a wrist turns.
void MissionBot::TurnToYaw(float yaw, float pitchDown) {
  const Vec3 view = senses_.viewForward();
  const float share = 1.0f - std::exp(-dt_ / kTurnTime);
  const float most = kMaxTurnRate * dt_;
  turnYaw_ = std::clamp(TurnBetween(YawOf(view), yaw) * share, -most, most);
  turnPitchUp_ = std::clamp((PitchDownOf(view) - pitchDown) * share, -most, most);
}

void MissionBot::ApplyLook(BotHands& hands) {
  const float per_unit = senses_.degreesPerMouseUnit();
  hands.SetAxis(BotAxis::kLookX, turnYaw_ / per_unit);
  hands.SetAxis(BotAxis::kLookY, turnPitchUp_ / per_unit);
}

void MissionBot::StateLine(double now, std::string& line) const {
  char text[256];
  char target[96] = "no target";
  if (target_ != nullptr) {
    std::snprintf(target, sizeof target, "enemy %d at %.1f m (%s)", target_->index,
                  GroundDistance(target_->position, senses_.feet()),
                  target_->headSeen   ? "head seen"
                  : target_->bodySeen ? "body seen"
                                      : "unseen");
  }
  const double stuck = now < sidestepUntil_ ? now - (sidestepUntil_ - kSidestepTime) : 0.0;
  std::snprintf(text, sizeof text,
                "%.*s %s | hp %.0f | %d/%d | %d left | route %zu | goal %.1f s | stuck %.1f s",
                static_cast<int>(BotGoalName(goal_).size()), BotGoalName(goal_).data(), target,
                senses_.health(), senses_.magazine(), senses_.reserve(), senses_.livingEnemies(),
                route_.cornersLeft(), now - goalSince_, stuck);
  line.assign(text);
}

}  // namespace fo
