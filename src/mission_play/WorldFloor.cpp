/*
 * Does nothing until a director is set. The first update records the enemies' positions and the
 * player's components; each update then checks the player before the enemies and answers a fall
 * from those records.
 */
#include "mission_play/WorldFloor.h"

#include "mission_play/LevelManager.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/navigation/Navigation.h"

namespace fo {

void WorldFloor::Describe(Fields& fields) {
  fields("floorHeight", floorHeight);
  fields("director", director);
}

void WorldFloor::OnUpdate() {
  if (!director) return;
  if (!placesTaken_) TakePlaces();
  CatchPlayer();
  CatchEnemies();
}

void WorldFloor::TakePlaces() {
  placesTaken_ = true;
  // An empty reference still takes a slot, so index i means the same enemy in both lists.
  for (const Ref<GameObject>& enemy : director->missionEnemies())
    enemyPlaces_.push_back(enemy ? enemy->transform().position() : Vec3(0.0f));
  if (GameObject* body = director->player.get()) {
    if (auto* motor = body->GetComponent<PlayerMotor>()) motor_ = *motor;
    if (auto* vitals = body->GetComponent<PlayerVitals>()) vitals_ = *vitals;
  }
}

void WorldFloor::CatchPlayer() {
  if (!vitals_) return;
  const Vec3 position = vitals_->transform().position();
  if (position.y >= floorHeight) {
    if (motor_ && motor_->grounded) {
      lastFooting_ = position;
      hasFooting_ = true;
    }
    return;
  }
  // A body still falling after death takes no second hit.
  if (vitals_->dead()) return;
  vitals_->ApplyDamage(vitals_->maxHitPoints);
  // Reached alive only if a hit of maxHitPoints did not kill; before the first grounded update
  // there is no footing to return to.
  if (!vitals_->dead() && motor_ && hasFooting_) motor_->Place(lastFooting_);
}

void WorldFloor::CatchEnemies() {
  const auto& enemies = director->missionEnemies();
  for (std::size_t i = 0; i < enemies.size() && i < enemyPlaces_.size(); ++i) {
    GameObject* enemy = enemies[i].get();
    if (enemy == nullptr || !enemy->activeInHierarchy()) continue;
    if (enemy->transform().position().y >= floorHeight) continue;
    enemy->transform().setPosition(enemyPlaces_[i]);
    // An enabled agent is warped as well, so navigation goes on from the same place.
    if (NavAgent* agent = enemy->GetComponent<NavAgent>(); agent != nullptr && agent->enabled()) {
      agent->Warp(enemyPlaces_[i]);
    }
  }
}

}  // namespace fo
