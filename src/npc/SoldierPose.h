// Moves a soldier's figure (SoldierFigure.h) by what its Animator says: standing at ease with
// the rifle low, walking and running strides, aiming with the rifle at the shoulder and a kick
// at each shot, and at death a fall to the ground, where the body lies until the mission ends.
//
// Reads, each frame after the routines have run: the Animator's "AnimState" (0 idle, 1 walk,
// 2 run, 3 attack) and its current state's normalized time, which paces the strides; the
// soldier's CharacterHealth, whose death starts the fall; the rifle's MuzzleFlash, whose shots
// kick it. Without an Animator the figure stands. Moving from one state to another blends over
// a fraction of a second. The arms follow the rifle: each hand is put on it by solving the
// arm's two joints.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class Animator;
class CharacterHealth;
class MuzzleFlash;
class PlacementBatch;
class Transform;

class SoldierPose : public Component {
 public:
  FO_COMPONENT(SoldierPose)

  // The figure's joints, set by the figure's builder: all of them below the pose's own object,
  // which tells the placements' followers of a frame's pose once.
  struct Bones {
    Transform* armature = nullptr;  // the whole figure; turned over when it falls
    Transform* hips = nullptr;
    Transform* chest = nullptr;
    Transform* head = nullptr;
    std::array<Transform*, 2> upperArms{};  // left, right
    std::array<Transform*, 2> forearms{};
    std::array<Transform*, 2> thighs{};
    std::array<Transform*, 2> shins{};
    Transform* rifle = nullptr;  // the rifle's grip, carried by the chest
  };
  Bones bones;
  MuzzleFlash* muzzle = nullptr;

  // How far the blend has gone towards each of the living poses, 0..1 (they add up to 1).
  float idleWeight = 1.0f;
  float walkWeight = 0.0f;
  float runWeight = 0.0f;
  float aimWeight = 0.0f;
  float fallen = 0.0f;  // 0 standing .. 1 lying on the ground

  // The figure's joints in one pose (SoldierPose.cpp); the blend of poses is a pose.
  struct Pose;

  void Describe(Fields& fields) override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  void FindDrivers();
  void PrefetchBones() const;
  void Blend(int state, float dt);
  float StridePhase(float dt);
  void Apply(const Pose& pose);
  void ReachFor(PlacementBatch& joints, int side, Vec3 target, Vec3 pole);

  Animator* animator_ = nullptr;
  CharacterHealth* health_ = nullptr;
  float phase_ = 0.0f;
  double deathTime_ = -1.0;
  float fallTurn_ = 0.0f;  // degrees about the vertical: which way the body goes down
};

}  // namespace fo
