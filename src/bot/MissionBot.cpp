#include "bot/MissionBot.h"

#include <algorithm>
#include <array>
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
constexpr float kRecentHurt = 1.5f;     // seconds a hurt counts towards seeking cover
constexpr double kSeenMemory = 0.5;     // seconds a sighting stays good for choosing a target
constexpr double kAimPatience = 0.6;    // seconds on the target before a shot need not be perfect
constexpr double kCrouchRecheck = 0.5;  // seconds between checks of the view from crouched
constexpr float kCrouchNearest = 4.0f;  // metres: nearer than this the bot stands
constexpr float kThreatRange = 25.0f;   // an enemy in sight this near makes a reload take cover
constexpr float kEnemyEyeHeight = 1.6f;
constexpr float kCoverArrival = 0.5f;
constexpr double kSidestepTime = 0.7;
constexpr double kCoverResearch = 1.0;        // seconds between two searches for cover
constexpr float kBesideHead = 0.45f;          // metres beside the head the aim rests at
constexpr float kBesideHeadPerMetre = 0.03f;  // and more, the farther the enemy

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

Vec3 Across(const Vec3& from, const Vec3& to) {
  const Vec3 way{to.x - from.x, 0.0f, to.z - from.z};
  const float length = glm::length(way);
  return length > 1e-4f ? way / length : Vec3{0.0f};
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
    case BotGoal::kCover:
      return "cover";
    case BotGoal::kReload:
      return "reload";
    case BotGoal::kDone:
      return "done";
  }
  return "?";
}

bool MissionBot::Begin(Scene& scene) {
  End();
  return senses_.Attach(scene);
}

void MissionBot::End() {
  senses_.Detach();
  route_.Clear();
  cover_.Cancel();
  goal_ = BotGoal::kWait;
  target_ = nullptr;
  seenCount_ = 0;
  nextThink_ = 0.0;
  lookTurn_ = 0;
  aimedSince_ = -1.0;
  sidestepUntil_ = -1.0;
  coverLeftAt_ = -100.0;
  coverSoughtAt_ = -100.0;
  besideOf_ = nullptr;
}

int MissionBot::target() const {
  return target_ != nullptr ? target_->index : -1;
}

void MissionBot::Think(double now, float dt, float timeScale, BotHands& hands) {
  turnYaw_ = turnPitchUp_ = 0.0f;
  dt_ = dt;
  now_ = now;
  if (!senses_.missionRunning() || timeScale <= 0.0f) {
    // Over, or frozen (paused, a result on the way): a person's hands rest too.
    if (senses_.attached() && senses_.missionOver()) SetGoal(BotGoal::kDone, nullptr, now);
    hands.ReleaseAll();
    return;
  }
  senses_.Refresh();
  LookAround(now);
  if (cover_.searching()) cover_.Continue(senses_, kCoverBudget);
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
    case BotGoal::kCover:
      Cover(now, hands);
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

// ---- looking and deciding ----

// The target every frame, and one other mark in turn (the nearest ones are the ones that matter,
// but every living enemy comes round within a few tenths of a second).
void MissionBot::LookAround(double now) {
  const Vec3 feet = senses_.feet();
  const float range = kEngageRange * 1.5f;
  if (target_ != nullptr && target_->alive && GroundDistance(target_->position, feet) < range) {
    senses_.Look(*target_, now);
  }
  auto& enemies = senses_.enemies();
  for (std::size_t tries = 0; tries < enemies.size(); ++tries) {
    BotEnemy& enemy = enemies[lookTurn_ % enemies.size()];
    ++lookTurn_;
    if (!enemy.alive || &enemy == target_) continue;
    if (GroundDistance(enemy.position, feet) > range) {
      enemy.headSeen = enemy.bodySeen = false;
      continue;
    }
    senses_.Look(enemy, now);
    break;
  }
}

BotEnemy* MissionBot::NearestSeen(double now, int& count) {
  BotEnemy* best = nullptr;
  float best_score = kEngageRange;
  count = 0;
  const Vec3 feet = senses_.feet();
  for (BotEnemy& enemy : senses_.enemies()) {
    if (!enemy.alive || !enemy.seen() || enemy.seenAt < now - kSeenMemory) continue;
    float score = GroundDistance(enemy.position, feet);
    if (score > kEngageRange) continue;
    ++count;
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
    if (goal_ == BotGoal::kCover) coverLeftAt_ = now;
    goalSince_ = now;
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
  BotEnemy* seen = NearestSeen(now, seenCount_);
  if (goal_ == BotGoal::kCover && CoverHolds(now)) {
    if (seen != nullptr) coverSeenAt_ = now;
    target_ = seen;
    return;
  }
  const WeaponHandler* weapon = senses_.weapon();
  const int magazine = senses_.magazine();
  const int full = weapon != nullptr ? weapon->magazineSize : 0;
  const bool reloading = senses_.reloading() || magazine == 0;
  const bool low = magazine * 2 < full && senses_.reserve() > 0;

  const bool wants_cover = WantsCover(now, seenCount_, reloading);
  if (!wants_cover) cover_.Forget();
  if (cover_.found() && wants_cover) {
    cover_.Forget();
    coverForReload_ = reloading;
    coverReachedAt_ = -1.0;
    coverSeenAt_ = now;
    coverWatch_ = seen != nullptr ? seen->headPoint() : senses_.eye() + senses_.viewForward();
    SetGoal(BotGoal::kCover, seen, now);
    return;
  }
  // A search that found nothing is not repeated at once: the ground round the player is the same.
  if (wants_cover && !cover_.searching() && now > coverSoughtAt_ + kCoverResearch) {
    coverSoughtAt_ = now;
    SeekCover(now);
  }
  if (reloading || (low && seen == nullptr)) {
    SetGoal(BotGoal::kReload, seen != nullptr ? seen : target_, now);
    return;
  }
  if (seen != nullptr) {
    SetGoal(BotGoal::kEngage, seen, now);
    return;
  }
  SetGoal(BotGoal::kHunt, NearestMark(), now);
}

// Cover helps against several at once, and while the magazine is refilled under fire; it is not
// sought again straight after leaving it.
bool MissionBot::WantsCover(double now, int seen, bool reloading) const {
  if (seen == 0) return false;
  if (reloading) {
    return target_ != nullptr && target_->alive &&
           GroundDistance(target_->position, senses_.feet()) < kThreatRange;
  }
  if (now < coverLeftAt_ + kCoverCooldown) return false;
  const bool hurt_lately = now < senses_.lastHurtTime() + kRecentHurt;
  return seen >= 2 && hurt_lately && senses_.health() < kCoverHealth;
}

// Against the enemies in sight now.
void MissionBot::SeekCover(double now) {
  std::array<Vec3, BotCover::kMaxThreats> eyes{};
  std::size_t count = 0;
  for (const BotEnemy& enemy : senses_.enemies()) {
    if (count == eyes.size()) break;
    if (enemy.alive && enemy.seen() && enemy.seenAt >= now - kSeenMemory) {
      eyes[count++] = enemy.position + kUp * kEnemyEyeHeight;
    }
  }
  cover_.Start(senses_.feet(), std::span<const Vec3>(eyes.data(), count));
}

// In cover until nobody has shown for a while (or the magazine is full again, when it was
// taken for a reload), or for kCoverLongest at most.
bool MissionBot::CoverHolds(double now) {
  if (now > goalSince_ + kCoverLongest) return false;
  if (coverForReload_) return senses_.reloading() || senses_.magazine() == 0;
  if (coverReachedAt_ < 0.0) return true;
  return now < coverSeenAt_ + kCoverHold;
}

// ---- acting ----

void MissionBot::Hunt(double now, BotHands& hands) {
  hands.Hold(BotButton::kFire, false);
  hands.Hold(BotButton::kAim, false);
  hands.Hold(BotButton::kCrouch, false);
  if (target_ == nullptr) return;
  const float distance = GroundDistance(target_->position, senses_.feet());
  const bool watch = distance < kWatchDistance;
  FollowRoute(target_->position, now, !watch, hands);
  // Hurt by someone out of sight: turn to where the shot came from, as the red edge shows.
  if (now < senses_.lastHurtTime() + kHurtMemory) {
    TurnTowards(senses_.lastHurtFrom() + kUp * kEnemyEyeHeight);
  } else if (watch) {
    TurnTowards(BesideHead(*target_));
  }
  hands.Hold(BotButton::kSprint, !watch && hands.axis(BotAxis::kMoveY) > 0.7f);
}

// Where the crosshair waits while the bot holds its fire: the firearm fires by itself whenever an
// enemy is under the aim, so the aim rests beside the head, a little wider than the rounds stray,
// on the side it comes from, and slides onto the head when the shot is wanted.
Vec3 MissionBot::BesideHead(const BotEnemy& enemy) {
  const Vec3 head = enemy.headPoint();
  const Vec3 eye = senses_.eye();
  const Vec3 across = glm::cross(kUp, Across(eye, head));
  if (&enemy != besideOf_) {
    besideOf_ = &enemy;
    besideSide_ = glm::dot(senses_.aimForward(), across) >= 0.0f ? 1.0f : -1.0f;
  }
  const float apart = kBesideHead + kBesideHeadPerMetre * GroundDistance(eye, head);
  return head + across * (besideSide_ * apart);
}

bool MissionBot::InHeadshotReach(const BotEnemy& enemy) const {
  return glm::distance(senses_.feet(), enemy.headPoint()) < kHeadshotReach;
}

void MissionBot::Engage(double now, BotHands& hands) {
  BotEnemy& enemy = *target_;
  hands.Hold(BotButton::kSprint, false);
  hands.Hold(BotButton::kAim, true);
  // A lone enemy is worth a headshot: closed in on while the bot is well.
  const float health = senses_.health();
  const bool closing = !InHeadshotReach(enemy) && health >= kCoverHealth;
  if (closing) {
    TurnTowards(BesideHead(enemy));
    hands.Hold(BotButton::kCrouch, false);
    hands.Hold(BotButton::kFire, false);
    FollowRoute(enemy.position, now, false, hands);
    return;
  }
  StandAndFire(enemy, now, hands);
}

// Still (rounds stray when walking), crouched when the lower eye still sees the enemy (a smaller
// target), and firing while the crosshair holds it.
void MissionBot::StandAndFire(const BotEnemy& enemy, double now, BotHands& hands) {
  TurnTowards(enemy.headSeen ? enemy.headPoint() : enemy.bodyPoint());
  MoveAlong(Vec3{0.0f}, hands);
  route_.Clear();
  // Crouched only where the lower eye sees as much (the head, when it shows standing), and not
  // at arm's length, where looking up from a crouch hides the head behind the shoulders.
  if (now >= crouchCheckedAt_ + kCrouchRecheck) {
    crouchCheckedAt_ = now;
    const Vec3 low_eye = senses_.feet() + kUp * senses_.crouchingEyeHeight();
    const bool near = GroundDistance(enemy.position, senses_.feet()) < kCrouchNearest;
    crouchSees_ = !near && (enemy.headSeen ? senses_.SeesHead(low_eye, enemy)
                                           : senses_.SeesBody(low_eye, enemy));
  }
  hands.Hold(BotButton::kCrouch, crouchSees_);
  hands.Hold(BotButton::kFire, FireWhenOnTarget(enemy, now, false));
}

// Whether to pull the trigger this frame: the crosshair on the enemy, and when its head shows, on
// the head, near enough the middle that the widest stray still lands on it (or, after a moment
// on it, anywhere on the head). Badly hurt, anything of it will do. On the move (`walking`) the
// rounds stray more, which the same test takes into account.
bool MissionBot::FireWhenOnTarget(const BotEnemy& enemy, double now, bool walking) {
  const CrosshairView view = senses_.Crosshair();
  if (view.enemy != &enemy) {
    aimedSince_ = -1.0;
    return false;
  }
  if (aimedSince_ < 0.0) aimedSince_ = now;
  const bool hurt_badly = senses_.health() < kLowHealth;
  if (senses_.moving() && !hurt_badly && !walking) return false;
  if (!enemy.headSeen || hurt_badly) return true;
  const float stray = view.distance * std::tan(glm::radians(senses_.spread()));
  const float miss = MissDistance(senses_.eye(), senses_.aimForward(), enemy.headPoint());
  const bool sure = view.head && miss + stray < kHeadRadius;
  // A head that will not come under the crosshair (shoulders in the way) is not waited for long.
  return sure || (view.head && now > aimedSince_ + kAimPatience) ||
         now > aimedSince_ + 2.0 * kAimPatience;
}

void MissionBot::Cover(double now, BotHands& hands) {
  hands.Hold(BotButton::kSprint, false);
  hands.Hold(BotButton::kAim, true);
  const Vec3 feet = senses_.feet();
  const bool on_the_way = coverReachedAt_ < 0.0 &&
                          GroundDistance(feet, cover_.spot()) > kCoverArrival &&
                          now < goalSince_ + kCoverWalk;
  if (on_the_way) {
    // Along the mesh, facing the enemy, firing whenever the crosshair crosses it.
    hands.Hold(BotButton::kCrouch, false);
    FollowRoute(cover_.spot(), now, false, hands);
    TurnTowards(target_ != nullptr ? target_->headPoint() : coverWatch_);
    hands.Hold(BotButton::kFire,
               target_ != nullptr && !senses_.reloading() && FireWhenOnTarget(*target_, now, true));
    return;
  }
  if (coverReachedAt_ < 0.0) coverReachedAt_ = now;
  if (target_ != nullptr && !senses_.reloading()) {
    StandAndFire(*target_, now, hands);
    return;
  }
  MoveAlong(Vec3{0.0f}, hands);
  hands.Hold(BotButton::kFire, false);
  hands.Hold(BotButton::kCrouch, true);
  TurnTowards(target_ != nullptr ? target_->headPoint() : coverWatch_);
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
  // No cover found (yet): crouched where it stands, a smaller target.
  TurnTowards(BesideHead(*threat));
  hands.Hold(BotButton::kAim, true);
  MoveAlong(Vec3{0.0f}, hands);
  hands.Hold(BotButton::kCrouch, true);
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
    direction = GroundDistance(feet, to) > 1.0f ? Across(feet, to) : Vec3{0.0f};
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
  if (GroundDistance(feet, progressFrom_) > kStuckDistance) {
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
// axes are the view's forward and right. A standing player measures no progress.
void MissionBot::MoveAlong(const Vec3& direction, BotHands& hands) {
  if (glm::length(direction) < 0.5f) {
    progressFrom_ = senses_.feet();
    progressSince_ = now_;
  }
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

// A hand on the mouse: most of the way there quickly, never faster than a wrist turns. What it
// corrects is where the crosshair points (the firearm's kick and the rig's smoothing included),
// as a person pulls the mouse down against the kick.
void MissionBot::TurnToYaw(float yaw, float pitchDown) {
  const Vec3 view = senses_.aimForward();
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
  char target[96] = "no target";
  if (target_ != nullptr) {
    std::snprintf(target, sizeof target, "enemy %d at %.1f m (%s)", target_->index,
                  GroundDistance(target_->position, senses_.feet()),
                  target_->headSeen   ? "head seen"
                  : target_->bodySeen ? "body seen"
                                      : "unseen");
  }
  const double stuck = now < sidestepUntil_ ? now - (sidestepUntil_ - kSidestepTime) : 0.0;
  const std::string_view goal = BotGoalName(goal_);
  char text[256];
  std::snprintf(text, sizeof text,
                "%.*s %s | hp %.0f | %d/%d | %d left, %d in sight | route %zu | goal %.1f s | "
                "stuck %.1f s",
                static_cast<int>(goal.size()), goal.data(), target, senses_.health(),
                senses_.magazine(), senses_.reserve(), senses_.livingEnemies(), seenCount_,
                route_.cornersLeft(), now - goalSince_, stuck);
  line.assign(text);
}

}  // namespace fo
