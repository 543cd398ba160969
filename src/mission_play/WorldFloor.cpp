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
  if (!placesTaken_) {
    placesTaken_ = true;
    for (const Ref<GameObject>& enemy : director->missionEnemies())
      enemyPlaces_.push_back(enemy ? enemy->transform().position() : Vec3(0.0f));
  }
  if (GameObject* body = director->player.get()) CatchPlayer(*body);
  CatchEnemies();
}

void WorldFloor::CatchPlayer(GameObject& body) {
  PlayerMotor* motor = body.GetComponent<PlayerMotor>();
  PlayerVitals* vitals = body.GetComponent<PlayerVitals>();
  const Vec3 position = body.transform().position();
  if (motor != nullptr && motor->grounded && position.y >= floorHeight) {
    lastFooting_ = position;
    hasFooting_ = true;
  }
  if (position.y >= floorHeight || vitals == nullptr || vitals->dead()) return;
  vitals->ApplyDamage(vitals->maxHitPoints);
  if (!vitals->dead() && motor != nullptr && hasFooting_) motor->Place(lastFooting_);
}

void WorldFloor::CatchEnemies() {
  const auto& enemies = director->missionEnemies();
  for (std::size_t i = 0; i < enemies.size() && i < enemyPlaces_.size(); ++i) {
    GameObject* enemy = enemies[i].get();
    if (enemy == nullptr || !enemy->activeInHierarchy()) continue;
    if (enemy->transform().position().y >= floorHeight) continue;
    enemy->transform().setPosition(enemyPlaces_[i]);
    if (NavAgent* agent = enemy->GetComponent<NavAgent>(); agent != nullptr && agent->enabled()) {
      agent->Warp(enemyPlaces_[i]);
    }
  }
}

}  // namespace fo
