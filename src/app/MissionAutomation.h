// The automation commands of a running mission, and the actions behind them that the headless
// runner uses too. Every hit goes through the real damage path (hit zone, then health), so a
// scripted kill raises the same death event, kill count and headshot count as a shot would.
//
//   hit-enemy K head|body DAMAGE [from D] [explosion]   a hit from the player, D units away (5)
//   damage-player AMOUNT                                the player's vitals take the damage
//   kill-enemies [N]                                    the next N living enemies (default all)
//   teleport-player X Y Z                               places the player
//   teleport-player near K D                            on the ground D units in front of enemy K
//   teleport-enemy K X Y Z                              places enemy K (and its agent)
//   look YAW PITCH                                      turns the view to that world yaw and pitch
//   god on|off                                          the player takes no damage while on
//   aim-at K [head|body]                                turns the view onto enemy K (body)
//
// npc:K.field names enemy K of the mission's group by its place in the group when the mission
// started. It reaches the enemy's brain (`AI`) when it has one; our extension: an enemy without a
// brain answers with the first of its own components that has the field (npc:0.hitPoints reads
// its CharacterHealth). player, camera and npc:K also name placements (npc:0.position).
//
// What the commands act on is found once per scene load (MissionLookup), not on every command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Object.h"

namespace fo {

class CameraControl;
class GameObject;
class HitZone;
class LevelManager;
class LookController;
class PlayerMotor;
class PlayerVitals;
class Scene;
class ScriptRunner;

// The running mission's parts in a scene; each is empty when the scene has none.
struct RunningMission {
  Ref<LevelManager> director;
  Ref<PlayerVitals> vitals;
  Ref<PlayerMotor> motor;
  Ref<LookController> look;
  Ref<CameraControl> camera;  // the rig on the main camera
};

// The running mission's parts, found in a scene the first time it is asked about and kept until
// another scene (or a reload of the same) runs.
class MissionLookup {
 public:
  const RunningMission& Of(const Scene& scene);

 private:
  std::uint64_t serial_ = 0;
  RunningMission mission_;
};

enum class EnemyZone { kBody, kHead };

// Each returns an empty text when done, else why it could not be.
std::string HitEnemy(const RunningMission& mission, int enemy, EnemyZone zone, float damage,
                     float distance, bool explosion);
// count: nothing for every living enemy.
std::string KillEnemies(const RunningMission& mission, std::optional<int> count);

void RegisterMissionCommands(ScriptRunner& runner);

}  // namespace fo
