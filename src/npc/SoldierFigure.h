// A soldier's figure built from meshes made in code: head and helmet, torso and webbing, arms,
// legs and boots, and a rifle in his hands with a flash at its muzzle, jointed so that
// SoldierPose can move it.
//
// Layout the mission director relies on: the enemy's child 0 is the model ("Model"); the
// model's child 0 is the skeleton ("Armature"), its child 1 the dressed body ("Body"). The
// body's children are skinned meshes, each carried by a bone of the skeleton: 0 the head and
// 1 the webbing keep their own look, and every child from 2 on wears the uniform. Hands, boots
// and the rifle hang from the skeleton itself and are never dressed.
#pragma once

#include <memory>

#include "platform/render/Material.h"

namespace fo {

class GameObject;
class MuzzleFlash;
class SoldierPose;

struct SoldierLook {
  std::shared_ptr<const Material> skin;
  std::shared_ptr<const Material> webbing;
  std::shared_ptr<const Material> boots;
  std::shared_ptr<const Material> gunMetal;
  std::shared_ptr<const Material> uniform;
};

struct SoldierFigure {
  GameObject* model = nullptr;
  GameObject* head = nullptr;  // the head's bone: what hits the head follows it
  SoldierPose* pose = nullptr;
  MuzzleFlash* muzzle = nullptr;
};

// Adds the model as the enemy's next child (its first, for the director's layout).
SoldierFigure BuildSoldierFigure(GameObject& enemy, const SoldierLook& look);

}  // namespace fo
