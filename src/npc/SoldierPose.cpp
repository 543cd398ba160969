#include "npc/SoldierPose.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Core.h"
#include "platform/core/Prefetch.h"
#include "platform/kit/CharacterHealth.h"
#include "platform/render/MuzzleFlash.h"

namespace fo {
namespace {

// "AnimState" values.
constexpr int kWalk = 1;
constexpr int kRun = 2;
constexpr int kAttack = 3;

constexpr float kHipHeight = 0.95f;    // the hips' joint above the feet, standing
constexpr float kUpperArm = 0.30f;     // shoulder to elbow (SoldierFigure.cpp's bones)
constexpr float kForearm = 0.31f;      // elbow to the middle of the hand
constexpr float kBlendRate = 9.0f;     // per second: about a tenth of a second to change pose
constexpr float kFallSeconds = 0.85f;  // from the killing hit to the ground
constexpr float kBackDepth = 0.13f;    // the back lies this far behind the joints

// Where the hands hold the rifle, in the rifle's frame (the grip at its origin, +z the muzzle).
constexpr Vec3 kGripHold{0.0f, -0.07f, 0.0f};
constexpr Vec3 kForegripHold{0.0f, -0.035f, 0.18f};

Quat Pitch(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kRight);
}
Quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kUp);
}
Quat Roll(float degrees) {
  return glm::angleAxis(glm::radians(degrees), kForward);
}

}  // namespace

// One pose of the living figure; the blend of the poses is a pose too.
struct SoldierPose::Pose {
  float hipsDrop = 0.0f;  // metres below standing height
  float lean = 0.0f;      // the spine's forward tilt, degrees
  float twist = 0.0f;     // the chest's turn to the right, degrees
  float headPitch = 0.0f;
  Vec3 rifleAt{0.0f};             // the grip, in the chest's frame
  Vec3 rifleAngles{0.0f};         // pitch (muzzle down), yaw (muzzle right), roll, degrees
  float stride = 0.0f;            // the thighs' swing either way, degrees
  float kneeLift = 0.0f;          // the knee's bend as the leg swings forward, degrees
  float bob = 0.0f;               // metres the hips dip twice a stride
  float kneeBend = 3.0f;          // the knees' bend when the legs stand, degrees
  std::array<float, 2> stance{};  // the thighs' swing about the hips (left, right), degrees
  std::array<float, 2> knees{};   // the knees' bend from the stride, degrees

  Pose& Add(const Pose& other, float weight) {
    hipsDrop += other.hipsDrop * weight;
    lean += other.lean * weight;
    twist += other.twist * weight;
    headPitch += other.headPitch * weight;
    rifleAt += other.rifleAt * weight;
    rifleAngles += other.rifleAngles * weight;
    stride += other.stride * weight;
    kneeLift += other.kneeLift * weight;
    bob += other.bob * weight;
    kneeBend += (other.kneeBend - 3.0f) * weight;
    for (std::size_t i = 0; i < stance.size(); ++i) {
      stance[i] += other.stance[i] * weight;
      knees[i] += other.knees[i] * weight;
    }
    return *this;
  }
};

namespace {

// Standing at ease, the rifle low across the body.
SoldierPose::Pose IdlePose() {
  SoldierPose::Pose pose;
  pose.rifleAt = {0.06f, 0.0f, 0.23f};
  pose.rifleAngles = {30.0f, -25.0f, 0.0f};
  pose.headPitch = 4.0f;
  return pose;
}

SoldierPose::Pose WalkPose() {
  SoldierPose::Pose pose = IdlePose();
  pose.rifleAt = {0.06f, 0.02f, 0.24f};
  pose.rifleAngles = {24.0f, -24.0f, 0.0f};
  pose.lean = 3.0f;
  pose.stride = 24.0f;
  pose.kneeLift = 38.0f;
  pose.bob = 0.025f;
  pose.hipsDrop = 0.01f;
  return pose;
}

// At the port: the rifle held high across the chest, the body leaning into the run.
SoldierPose::Pose RunPose() {
  SoldierPose::Pose pose;
  pose.rifleAt = {0.03f, 0.07f, 0.26f};
  pose.rifleAngles = {-12.0f, -55.0f, 15.0f};
  pose.lean = 14.0f;
  pose.headPitch = -6.0f;
  pose.stride = 42.0f;
  pose.kneeLift = 80.0f;
  pose.bob = 0.05f;
  pose.hipsDrop = 0.04f;
  return pose;
}

// The rifle at the shoulder, the body bladed a little, the head down to the sights.
SoldierPose::Pose AimPose() {
  SoldierPose::Pose pose;
  pose.rifleAt = {0.09f, 0.235f, 0.36f};
  pose.rifleAngles = {0.0f, -2.0f, 0.0f};
  pose.twist = 12.0f;
  pose.headPitch = 10.0f;
  pose.hipsDrop = 0.03f;
  pose.lean = 4.0f;
  pose.kneeBend = 10.0f;
  pose.stance = {-12.0f, 9.0f};
  return pose;
}

}  // namespace

void SoldierPose::Describe(Fields& fields) {
  fields("idleWeight", idleWeight);
  fields("walkWeight", walkWeight);
  fields("runWeight", runWeight);
  fields("aimWeight", aimWeight);
  fields("fallen", fallen);
}

void SoldierPose::OnStart() {
  FindDrivers();
  // Which way this soldier goes down: backwards, or half to one side, told apart by the object.
  fallTurn_ = 180.0f + static_cast<float>(static_cast<int>(gameObject().id() % 3) - 1) * 35.0f;
}

void SoldierPose::FindDrivers() {
  animator_ = gameObject().GetComponent<Animator>();
  if (animator_ == nullptr) animator_ = gameObject().GetComponentInParent<Animator>();
  health_ = gameObject().GetComponentInParent<CharacterHealth>();
}

void SoldierPose::Blend(int state, float dt) {
  const float step = 1.0f - std::exp(-kBlendRate * dt);
  const auto toward = [step](float& weight, bool wanted) {
    weight += ((wanted ? 1.0f : 0.0f) - weight) * step;
  };
  toward(walkWeight, state == kWalk);
  toward(runWeight, state == kRun);
  toward(aimWeight, state == kAttack);
  idleWeight = std::max(0.0f, 1.0f - walkWeight - runWeight - aimWeight);
}

// The stride's phase (0..1), at the pace of the walking or running state's cycle.
float SoldierPose::StridePhase(float dt) {
  float cycle = walkWeight + runWeight > 0.0f
                    ? (walkWeight * 1.0f + runWeight * 0.6f) / (walkWeight + runWeight)
                    : 1.0f;
  if (animator_ != nullptr) {
    const AnimatorStateInfo info = animator_->GetCurrentStateInfo();
    if ((info.name == "Walk" || info.name == "Run") && info.length > 0.0f) cycle = info.length;
  }
  phase_ = std::fmod(phase_ + dt / cycle, 1.0f);
  return phase_;
}

void SoldierPose::OnLateUpdate() {
  PrefetchBones();
  if (animator_ == nullptr || health_ == nullptr) FindDrivers();
  const float dt = engine().clock().deltaTime;
  const double now = engine().clock().time;
  const bool dead = health_ != nullptr && health_->dead;
  if (dead && deathTime_ < 0.0) deathTime_ = now;
  if (!dead) deathTime_ = -1.0;

  const int state = animator_ != nullptr && !dead ? animator_->GetInteger("AnimState") : 0;
  Blend(state, dt);
  const float phase = StridePhase(dt);

  Pose pose;
  pose.Add(IdlePose(), idleWeight)
      .Add(WalkPose(), walkWeight)
      .Add(RunPose(), runWeight)
      .Add(AimPose(), aimWeight);
  const float swing = std::sin(phase * glm::two_pi<float>());
  // Two dips a stride, lowest when both feet are down.
  pose.hipsDrop += pose.bob * (0.5f + 0.5f * std::cos(phase * 2.0f * glm::two_pi<float>()));
  // The left thigh swings forward (negative) as the right one goes back; each knee bends while
  // its leg comes through.
  const float through = std::cos(phase * glm::two_pi<float>());
  pose.stance[0] -= pose.stride * swing;
  pose.stance[1] += pose.stride * swing;
  pose.knees[0] += pose.kneeLift * std::max(0.0f, through);
  pose.knees[1] += pose.kneeLift * std::max(0.0f, -through);
  // Breathing, slow enough to see at ease and lost in a run.
  pose.lean += std::sin(static_cast<float>(now) * 1.7f) * 0.8f * (idleWeight + aimWeight);

  // The kick of a shot: the rifle back into the shoulder and the muzzle up, gone in a tenth
  // of a second.
  if (muzzle != nullptr) {
    const float since = static_cast<float>(now) - muzzle->lastFlashTime;
    if (since >= 0.0f && since < 0.3f) {
      const float kick = std::exp(-since * 28.0f);
      pose.rifleAt.z -= 0.05f * kick;
      pose.rifleAngles.x -= 7.0f * kick;
      pose.lean -= 2.0f * kick;
    }
  }

  fallen = 0.0f;
  if (dead) {
    const float t = std::clamp(static_cast<float>(now - deathTime_) / kFallSeconds, 0.0f, 1.0f);
    fallen = t * t;  // slow at first, like a body going over, then all at once
    // The knees give first; the rifle is let go across the chest.
    const float buckle = std::sin(t * glm::pi<float>()) * 55.0f;
    pose.stance = {-buckle * 0.4f, -buckle * 0.6f};
    pose.knees = {buckle, buckle * 1.3f};
    pose.kneeBend = 3.0f;
    pose.rifleAt = {0.0f, 0.05f, 0.22f};
    pose.rifleAngles = {10.0f, -70.0f, 60.0f};
    pose.headPitch = -20.0f * fallen;
  }
  Apply(pose);
}

// The joints lie apart in the heap, and the pose sets every one of them: asked for together
// before the pose is worked out, they arrive while it is, instead of one after another as each is
// set and as the batch's end walks them down to the hit zones.
void SoldierPose::PrefetchBones() const {
  const auto ask = [](const Transform* bone) {
    if (bone != nullptr) PrefetchObject(bone);
  };
  ask(&transform());
  ask(bones.armature);
  ask(bones.hips);
  ask(bones.chest);
  ask(bones.head);
  for (std::size_t side = 0; side < 2; ++side) {
    ask(bones.upperArms[side]);
    ask(bones.forearms[side]);
    ask(bones.thighs[side]);
    ask(bones.shins[side]);
  }
  ask(bones.rifle);
}

void SoldierPose::Apply(const Pose& pose) {
  PlacementBatch joints(transform());
  if (bones.armature != nullptr) {
    // The fall turns the whole figure over about the ground behind its heels.
    const Vec3 away = Yaw(fallTurn_) * kForward;
    const Vec3 axis = glm::cross(kUp, away);
    const Quat over = glm::angleAxis(glm::radians(88.0f * fallen), axis);
    const Vec3 pivot = away * kBackDepth;
    joints.SetLocalRotation(*bones.armature, over);
    joints.SetLocalPosition(*bones.armature, pivot - over * pivot);
  }
  if (bones.hips != nullptr) {
    joints.SetLocalPosition(*bones.hips, {0.0f, kHipHeight - pose.hipsDrop, 0.0f});
    joints.SetLocalRotation(*bones.hips, Pitch(pose.lean * 0.35f));
  }
  if (bones.chest != nullptr) {
    joints.SetLocalRotation(*bones.chest, Yaw(pose.twist) * Pitch(pose.lean * 0.65f));
  }
  if (bones.head != nullptr)
    joints.SetLocalRotation(*bones.head, Pitch(pose.headPitch - pose.lean));

  for (std::size_t side = 0; side < 2; ++side) {
    if (bones.thighs[side] != nullptr)
      joints.SetLocalRotation(*bones.thighs[side], Pitch(pose.stance[side]));
    if (bones.shins[side] != nullptr)
      joints.SetLocalRotation(*bones.shins[side], Pitch(pose.kneeBend + pose.knees[side]));
  }

  if (bones.rifle != nullptr) {
    joints.SetLocalPosition(*bones.rifle, pose.rifleAt);
    joints.SetLocalRotation(*bones.rifle, Yaw(pose.rifleAngles.y) * Pitch(pose.rifleAngles.x) *
                                              Roll(pose.rifleAngles.z));
    const Quat turn = bones.rifle->localRotation();
    // The elbows hang down and out: the right one wide, the left one under the rifle.
    ReachFor(joints, 1, pose.rifleAt + turn * kGripHold, Vec3(0.6f, -1.0f, 0.05f));
    ReachFor(joints, 0, pose.rifleAt + turn * kForegripHold, Vec3(-0.4f, -1.0f, 0.0f));
  }
}

// Turns the arm of that side (0 left, 1 right) so that its hand is at `target` (in the chest's
// frame), its elbow bent towards `pole`. Targets out of reach are reached for.
void SoldierPose::ReachFor(PlacementBatch& joints, int side, Vec3 target, Vec3 pole) {
  Transform* upper = bones.upperArms[static_cast<std::size_t>(side)];
  Transform* lower = bones.forearms[static_cast<std::size_t>(side)];
  if (upper == nullptr || lower == nullptr) return;
  const Vec3 shoulder = upper->localPosition();
  const Vec3 reach = target - shoulder;
  const float distance = std::clamp(glm::length(reach), 0.05f, (kUpperArm + kForearm) * 0.999f);
  const Vec3 along = glm::length(reach) > 1e-5f ? glm::normalize(reach) : -kUp;
  // The law of cosines gives the shoulder's angle between the reach and the upper arm.
  const float cosine = (kUpperArm * kUpperArm + distance * distance - kForearm * kForearm) /
                       (2.0f * kUpperArm * distance);
  const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
  Vec3 bend = pole - along * glm::dot(pole, along);
  bend = glm::length(bend) > 1e-5f ? glm::normalize(bend) : -kUp;
  const Vec3 elbow = shoulder + (along * std::cos(angle) + bend * std::sin(angle)) * kUpperArm;
  const Vec3 hand = shoulder + along * distance;
  // Bones hang along -y at rest.
  const Quat upper_turn = glm::rotation(-kUp, glm::normalize(elbow - shoulder));
  const Quat lower_turn = glm::rotation(-kUp, glm::normalize(hand - elbow));
  joints.SetLocalRotation(*upper, upper_turn);
  joints.SetLocalRotation(*lower, glm::inverse(upper_turn) * lower_turn);
}

}  // namespace fo
