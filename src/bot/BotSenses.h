// What the bot knows of the running mission: as much as a player knows, and no more.
//
//   his own body and view     where he stands and looks, his stance, the heads-up display's
//                             health and ammunition, and the edge of the view that lit up red
//                             when he was last hurt (where the shot came from)
//   the minimap's marks       where each living enemy of the mission's group is
//   what a line shows         whether an enemy's head or body can be seen from the eye (one ray
//                             through the physics world, stopped by anything in between), and
//                             what lies first under the crosshair
//
// It never reads an enemy's brain: not what it sees, hears or intends. Found once per mission
// scene (Attach); nothing here allocates after that.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/physics/Physics.h"

namespace fo {

class CharacterHealth;
class GameObject;
class HitZone;
class InputState;
class LevelManager;
class LookController;
class MiniMapIcon;
class NavigationWorld;
class PlayerArsenal;
class PlayerMotor;
class PlayerVitals;
class Scene;
class WeaponHandler;

struct BotEnemy {
  int index = 0;  // its place in the mission's group
  Ref<GameObject> object;
  Ref<CharacterHealth> health;
  Ref<HitZone> head;
  Ref<HitZone> body;
  Ref<MiniMapIcon> mark;  // its mark on the minimap, taken off at its death
  // The minimap's mark, every frame: whether it shows, and where.
  bool alive = false;
  Vec3 position{0.0f};
  // The last look at it (Look): which parts a line from the eye reached, and when.
  bool headSeen = false;
  bool bodySeen = false;
  double lookedAt = -1.0;
  double seenAt = -1.0;  // when a part was last seen

  bool seen() const { return headSeen || bodySeen; }
  Vec3 headPoint() const;
  Vec3 bodyPoint() const;
};

// What the first thing under the crosshair is.
struct CrosshairView {
  const BotEnemy* enemy = nullptr;  // a living enemy of the mission, when it is one of them
  bool head = false;                // its head
  float distance = 0.0f;
};

class BotSenses {
 public:
  // Finds the mission's parts; false when the scene holds no mission with a player.
  bool Attach(Scene& scene);
  void Detach();
  bool attached() const { return attached_; }
  // The mission has begun (the director has placed everyone) and has not ended.
  bool missionRunning() const;
  bool missionOver() const;

  // The marks of this frame: which enemies live and where they are.
  void Refresh();
  // One look at an enemy: one ray to its head, and one to its body when the head is hidden.
  void Look(BotEnemy& enemy, double now);
  // Whether a line from `from` towards `enemy`'s head (or any part of it) meets it first.
  bool SeesHead(const Vec3& from, const BotEnemy& enemy) const;
  bool SeesBody(const Vec3& from, const BotEnemy& enemy) const;
  // Whether the level stands between two points (enemies and the player left out).
  bool LevelBlocks(const Vec3& from, const Vec3& to) const;
  CrosshairView Crosshair() const;

  std::vector<BotEnemy>& enemies() { return enemies_; }
  const std::vector<BotEnemy>& enemies() const { return enemies_; }
  int livingEnemies() const { return living_; }

  // The player.
  Vec3 feet() const;
  Vec3 eye() const;          // where rounds leave from: the main camera
  Vec3 aimForward() const;   // where they go, before their spread
  Vec3 viewForward() const;  // where the look controller faces (the view without its sway)
  float standingEyeHeight() const;
  float crouchingEyeHeight() const;
  float health() const;  // hit points as the display shows them
  bool crouched() const;
  bool moving() const;
  bool zoomed() const;  // looking through the sights
  float lastHurtTime() const;
  Vec3 lastHurtFrom() const;
  // The weapon in hand: rounds in the magazine, the reserve, whether it is being reloaded, its
  // present spread (the crosshair's opening) in degrees.
  const WeaponHandler* weapon() const;
  int magazine() const;
  int reserve() const;
  bool reloading() const;
  float spread() const;
  // How far one unit of the mouse's look axes turns the view, in degrees: the player's feel of
  // his own mouse.
  float degreesPerMouseUnit() const;

  const NavigationWorld* navigation() const { return navigation_; }
  const PhysicsWorld* physics() const { return physics_; }
  // The mission's countdown in seconds, as the display reads.
  int secondsLeft() const;

 private:
  bool attached_ = false;
  Ref<LevelManager> director_;
  Ref<PlayerVitals> vitals_;
  Ref<PlayerMotor> motor_;
  Ref<LookController> look_;
  Ref<PlayerArsenal> arsenal_;
  Ref<InputState> input_;
  Ref<GameObject> body_;
  const PhysicsWorld* physics_ = nullptr;
  const NavigationWorld* navigation_ = nullptr;
  std::vector<BotEnemy> enemies_;
  int living_ = 0;
  // What a line from `from` to `point` meets first, when it is part of `enemy` (below `part`).
  bool LineMeets(const Vec3& from, const Vec3& point, const GameObject* part) const;

  mutable RayHit hit_;
};

}  // namespace fo
