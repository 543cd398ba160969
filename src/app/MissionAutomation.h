// The automation commands of a running mission, and the actions behind them that the headless
// runner uses too. Every hit goes through the real damage path (hit zone, then health), so a
// scripted kill raises the same death event, kill count and headshot count as a shot would.
//
//   hit-enemy K head|body DAMAGE [from D] [explosion]   a hit from the player, D units away (5)
//   damage-player AMOUNT                                the player's vitals take the damage
//   kill-enemies [N]                                    the next N living enemies (default all)
//   teleport-player X Y Z                               places the player
//   god on|off                                          the player takes no damage while on
//   aim-at K [head|body]                                turns the view onto enemy K (body)
//
// npc:K.field names enemy K of the mission's group by its place in the group when the mission
// started. It reaches the enemy's brain (`AI`) when it has one; our extension: an enemy without a
// brain answers with the first of its own components that has the field (npc:0.hitPoints reads
// its CharacterHealth).
#pragma once

#include <optional>
#include <string>

namespace fo {

class GameObject;
class HitZone;
class LevelManager;
class LookController;
class PlayerVitals;
class Scene;
class ScriptRunner;

// The running mission's parts in a scene; each is null when the scene has none.
struct RunningMission {
  LevelManager* director = nullptr;
  PlayerVitals* vitals = nullptr;
  LookController* look = nullptr;
};
RunningMission FindRunningMission(const Scene& scene);

enum class EnemyZone { kBody, kHead };

// Each returns an empty text when done, else why it could not be.
std::string HitEnemy(const Scene& scene, int enemy, EnemyZone zone, float damage, float distance,
                     bool explosion);
// count: nothing for every living enemy.
std::string KillEnemies(const Scene& scene, std::optional<int> count);

void RegisterMissionCommands(ScriptRunner& runner);

}  // namespace fo
