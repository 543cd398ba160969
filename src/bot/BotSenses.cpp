/*
 * Answers the bot's questions about the player, the enemies and the lines between them from one
 * mission scene. Attach finds the player's parts and the engine services; Refresh then fills the
 * enemy list from the director's group and updates who lives and where. Look builds on that,
 * casting rays from the weapon's eye and leaving its results in the enemy's entry, while Crosshair
 * casts along the aim. The ray queries write into one shared hit record, so its content holds only
 * until the next query. The player getters fall back to fixed values when a part is absent.
 */
#include "bot/BotSenses.h"

#include <cmath>

#include "mission_play/MissionPlay.h"
#include "npc/Soldier.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/math/Math.h"
#include "platform/minimap/MiniMapDisplay.h"
#include "platform/navigation/Navigation.h"

namespace fo {
namespace {

// What a line through the world may meet: everything but the player's own body and what rays
// pass through.
constexpr LayerMask kSightMask = kDefaultRaycastLayers & ~LayerBit(kPlayerLayer);
// Farther than this an enemy is a mark on the minimap and nothing more.
constexpr float kSightRange = 120.0f;
// Longer than kSightRange, so an enemy 150 m off can be reported under the crosshair though
// LineMeets refuses to look that far.
constexpr float kCrosshairRange = 200.0f;

bool Below(const GameObject* object, const GameObject* ancestor) {
  return object != nullptr && ancestor != nullptr && object->IsSelfOrDescendantOf(*ancestor);
}

// Null when the enemy has no such zone; headPoint and bodyPoint then estimate a height above its
// position instead.
HitZone* ZoneOf(const GameObject& enemy, bool head) {
  for (HitZone* zone : enemy.GetComponentsInChildren<HitZone>(true)) {
    if (zone->isHead() == head) return zone;
  }
  return nullptr;
}

}  // namespace

Vec3 BotEnemy::headPoint() const {
  if (const HitZone* zone = head.get()) return zone->transform().position();
  return position + kUp * 1.7f;
}

Vec3 BotEnemy::bodyPoint() const {
  if (const HitZone* zone = body.get()) return zone->transform().position();
  return position + kUp * 1.0f;
}

// Starts from a clean slate, so the enemy list of an earlier scene cannot keep Refresh from
// building the new one.
bool BotSenses::Attach(Scene& scene) {
  Detach();
  director_ = scene.FindComponent<LevelManager>();
  vitals_ = scene.FindComponent<PlayerVitals>();
  if (!director_ || !vitals_) return false;
  body_ = &vitals_->gameObject();
  motor_ = body_->GetComponent<PlayerMotor>();
  input_ = body_->GetComponent<InputState>();
  look_ = body_->GetComponentInChildren<LookController>(true);
  arsenal_ = body_->GetComponentInChildren<PlayerArsenal>(true);
  physics_ = scene.engine().services().physics;
  navigation_ = scene.engine().services().navigation;
  // The arsenal and the input state are optional: without them weapon() is null and
  // degreesPerMouseUnit() uses its default sensitivity.
  attached_ = motor_ && look_ && physics_ != nullptr && navigation_ != nullptr;
  return attached_;
}

void BotSenses::Detach() {
  attached_ = false;
  director_ = nullptr;
  vitals_ = nullptr;
  motor_ = nullptr;
  look_ = nullptr;
  arsenal_ = nullptr;
  input_ = nullptr;
  body_ = nullptr;
  // Pointers to entries of this list end here, so MissionBot::End drops its target along with this
  // call.
  enemies_.clear();
  living_ = 0;
}

bool BotSenses::missionRunning() const {
  const LevelManager* director = director_.get();
  return attached_ && director != nullptr && director->started() && !missionOver();
}

// A director that is gone counts as over, and so do missing vitals, since health() is then 0.
bool BotSenses::missionOver() const {
  const LevelManager* director = director_.get();
  return director == nullptr || director->ms || director->mf || health() <= 0.0f;
}

void BotSenses::Refresh() {
  const LevelManager* director = director_.get();
  if (director == nullptr) return;
  // The group is known once the director has started the mission; it never changes after.
  const auto& group = director->missionEnemies();
  // Built once and not resized until Detach, which keeps BotEnemy pointers held elsewhere, such as
  // MissionBot's target, valid between frames.
  if (enemies_.empty() && !group.empty()) {
    enemies_.reserve(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
      BotEnemy enemy;
      enemy.index = static_cast<int>(i);
      enemy.object = group[i];
      if (GameObject* object = group[i].get()) {
        enemy.health = object->GetComponent<CharacterHealth>();
        enemy.head = ZoneOf(*object, true);
        enemy.body = ZoneOf(*object, false);
        enemy.mark = object->GetComponent<MiniMapIcon>();
      }
      enemies_.push_back(std::move(enemy));
    }
  }
  living_ = 0;
  for (BotEnemy& enemy : enemies_) {
    const GameObject* object = enemy.object.get();
    const CharacterHealth* health = enemy.health.get();
    enemy.alive =
        object != nullptr && object->activeInHierarchy() && health != nullptr && health->alive();
    // The dead keep their last position, but their sight flags are cleared so that seen() cannot
    // stay true for them.
    if (!enemy.alive) {
      enemy.headSeen = enemy.bodySeen = false;
      continue;
    }
    enemy.position = object->transform().position();
    ++living_;
  }
}

// The length check comes before the division, which a line of no length would break. A point 20 m
// away is cast to 20.3 m, and the answer is true only if the first thing hit is `part` or lies
// below it.
bool BotSenses::LineMeets(const Vec3& from, const Vec3& point, const GameObject* part) const {
  const Vec3 line = point - from;
  const float length = glm::length(line);
  if (part == nullptr || length < 1e-3f || length > kSightRange) return false;
  // A little beyond the point, so that the part itself is what the line meets.
  if (!physics_->Raycast(from, line / length, length + 0.3f, &hit_, kSightMask)) return false;
  return Below(hit_.object, part);
}

bool BotSenses::SeesHead(const Vec3& from, const BotEnemy& enemy) const {
  return enemy.head && LineMeets(from, enemy.headPoint(), &enemy.head->gameObject());
}

// Accepts a hit on anything below the enemy's object, not the body zone alone, so an arm crossing
// the line counts as well.
bool BotSenses::SeesBody(const Vec3& from, const BotEnemy& enemy) const {
  return LineMeets(from, enemy.bodyPoint(), enemy.object.get());
}

bool BotSenses::LevelBlocks(const Vec3& from, const Vec3& to) const {
  constexpr LayerMask kLevelOnly = kSightMask & ~LayerBit(kSoldierHitLayer);
  return physics_->Linecast(from, to, &hit_, kLevelOnly);
}

// At most one of the two flags is set, as the body is tried only when the head is hidden. seenAt
// keeps its old time when nothing shows. Relies on `alive` from Refresh.
void BotSenses::Look(BotEnemy& enemy, double now) {
  enemy.lookedAt = now;
  if (!enemy.alive) return;
  const Vec3 from = eye();
  enemy.headSeen = SeesHead(from, enemy);
  enemy.bodySeen = !enemy.headSeen && SeesBody(from, enemy);
  if (enemy.seen()) enemy.seenAt = now;
}

// The distance is filled in for whatever is hit, a wall included, and stays 0 when nothing is in
// range. `enemy` points into enemies_, so callers can compare it by address with their own target.
CrosshairView BotSenses::Crosshair() const {
  CrosshairView view;
  if (!physics_->Raycast(eye(), aimForward(), kCrosshairRange, &hit_, kSightMask)) return view;
  view.distance = hit_.distance;
  for (const BotEnemy& enemy : enemies_) {
    if (enemy.alive && Below(hit_.object, enemy.object.get())) {
      view.enemy = &enemy;
      view.head = Below(hit_.object, enemy.head ? &enemy.head->gameObject() : nullptr);
      break;
    }
  }
  return view;
}

Vec3 BotSenses::feet() const {
  return body_ ? body_->transform().position() : Vec3{0.0f};
}

const WeaponHandler* BotSenses::weapon() const {
  const PlayerArsenal* arsenal = arsenal_.get();
  return arsenal != nullptr ? arsenal->CurrentWeapon() : nullptr;
}

// Eye and aim come from the same weapon when there is one, so that together they form the line a
// shot is judged by.
Vec3 BotSenses::eye() const {
  if (const WeaponHandler* handler = weapon()) return handler->EyePosition();
  return feet() + kUp * (motor_ ? motor_->eyeHeight : 1.6f);
}

Vec3 BotSenses::aimForward() const {
  if (const WeaponHandler* handler = weapon()) return handler->AimDirection();
  return viewForward();
}

Vec3 BotSenses::viewForward() const {
  return look_ ? look_->transform().forward() : kForward;
}

float BotSenses::standingEyeHeight() const {
  return motor_ ? motor_->standingEyeHeight : 1.6f;
}

float BotSenses::crouchingEyeHeight() const {
  return motor_ ? motor_->crouchingEyeHeight : 1.0f;
}

// Rounded, so 0.4 hit points read as 0 and missionOver() takes the player for dead.
float BotSenses::health() const {
  return vitals_ ? static_cast<float>(RoundHalfEven(vitals_->hitPoints)) : 0.0f;
}

bool BotSenses::crouched() const {
  return motor_ && motor_->crouched;
}

bool BotSenses::moving() const {
  return motor_ && motor_->moving;
}

bool BotSenses::zoomed() const {
  return vitals_ && vitals_->zoomed;
}

// The fallback lies far enough back to count as no hurt: with a memory of 1.5 s it runs out at
// -14.5.
float BotSenses::lastHurtTime() const {
  return vitals_ ? vitals_->lastDamageTime : -16.0f;
}

Vec3 BotSenses::lastHurtFrom() const {
  return vitals_ ? vitals_->lastDamageFrom : Vec3{0.0f};
}

// Without a weapon this is 0, which MissionBot::Decide treats like an empty magazine.
int BotSenses::magazine() const {
  const WeaponHandler* handler = weapon();
  return handler != nullptr ? handler->roundsInMagazine : 0;
}

int BotSenses::reserve() const {
  const WeaponHandler* handler = weapon();
  return handler != nullptr ? handler->reserveAmmo : 0;
}

bool BotSenses::reloading() const {
  const WeaponHandler* handler = weapon();
  return handler != nullptr && handler->reloading;
}

float BotSenses::spread() const {
  const WeaponHandler* handler = weapon();
  return handler != nullptr ? handler->CurrentSpread() : 0.0f;
}

// MissionBot::ApplyLook divides by this, hence the floor above zero. With the defaults, 0.1 * 10
// makes one degree per unit, so a turn of 3 degrees takes 3 units.
float BotSenses::degreesPerMouseUnit() const {
  const float sensitivity = input_ ? input_->mouseSensitivity : 0.1f;
  const float degrees = look_ ? look_->degreesPerLookUnit : 10.0f;
  return std::max(sensitivity * degrees, 1e-4f);
}

// A display of 2 minutes and 5 seconds gives 125; a missing display gives 0, the same as a
// countdown that has run out.
int BotSenses::secondsLeft() const {
  const LevelManager* director = director_.get();
  const GameUI* ui = director != nullptr ? director->gameUI.get() : nullptr;
  return ui != nullptr ? ui->minutes * 60 + ui->seconds : 0;
}

}  // namespace fo
