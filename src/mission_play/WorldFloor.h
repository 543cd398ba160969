// What falls out of the world is dealt with: below floorHeight nothing of the level can catch a
// body any more. The player dies there, through the damage path, so that the fail panel follows
// as for any death (an invulnerable player is put back where he last stood on the ground
// instead); an enemy of the mission is put back where the director placed it, on the
// navigation mesh, and goes on from there.
//
// Every frame it compares a height per body: the player's and the mission's enemies'.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class LevelManager;
class PlayerMotor;
class PlayerVitals;

class WorldFloor : public Component {
 public:
  FO_COMPONENT(WorldFloor)

  float floorHeight = -16.0f;
  Ref<LevelManager> director;  // gives the player and the mission's enemies

  void Describe(Fields& fields) override;
  void OnUpdate() override;

 private:
  void TakePlaces();
  void CatchPlayer();
  void CatchEnemies();

  // Where each enemy stood when the mission placed it, in group order; taken at the first
  // update, after the director's start has placed them.
  std::vector<Vec3> enemyPlaces_;
  bool placesTaken_ = false;
  Ref<PlayerMotor> motor_;
  Ref<PlayerVitals> vitals_;
  Vec3 lastFooting_{0.0f};  // where the player last stood on the ground
  bool hasFooting_ = false;
};

}  // namespace fo
