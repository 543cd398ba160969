// The shapes a soldier draws for the perception overlay, in this order: its position (yellow),
// its eye height above it (red), the line of sight to where it last saw its target with a sphere
// there (green when nothing but the soldier and its target is in the way, red otherwise), a line
// to its target's aim point (yellow), its facing (green) and its width (two blue spheres).
#include "npc/AI.h"
#include "npc/NpcGizmos.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/DebugDraw.h"

namespace fo {
namespace {

constexpr float kRadius = 0.2f;
constexpr float kFacing = 0.6f;
constexpr Vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
constexpr Vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Whether anything but `self` and `aimed` lies on the segment (one ray cast, all hits).
bool Obstructed(const PhysicsWorld& physics, const Vec3& from, const Vec3& to,
                const GameObject& self, const GameObject* aimed, std::vector<RayHit>& hits) {
  const Vec3 along = to - from;
  const float length = glm::length(along);
  if (length <= 0.0f) return false;
  physics.RaycastAll(from, along / length, length, hits);
  for (const RayHit& hit : hits) {
    if (hit.object == nullptr || hit.object->IsSelfOrDescendantOf(self)) continue;
    if (aimed != nullptr && hit.object->IsSelfOrDescendantOf(*aimed)) continue;
    return true;
  }
  return false;
}

}  // namespace

void AI::DrawGizmos(std::vector<RayHit>& lineHits) const {
  if (!drawDebugGizmos) return;
  const Transform& node = transform();
  const Vec3 position = node.position();
  const Vec3 up = node.up();
  const Vec3 eye = position + up * eyeHeight;
  DebugDraw::Sphere(position, kRadius, kYellow);
  DebugDraw::Sphere(position + kUp * eyeHeight, kRadius, kRed);

  const PhysicsWorld* physics = services().physics;
  const bool blocked =
      physics != nullptr && Obstructed(*physics, eye, lastVisibleTargetPosition, gameObject(),
                                       target.gameObject(), lineHits);
  const Vec4& sight = blocked ? kRed : kGreen;
  DebugDraw::Line(eye, lastVisibleTargetPosition, sight);
  DebugDraw::Sphere(lastVisibleTargetPosition, kRadius, sight);

  if (const Transform* aimed = target.get()) {
    DebugDraw::Line(eye, aimed->position() + up * targetEyeHeight, kYellow);
  }
  const Vec3 forward = node.forward();
  DebugDraw::Sphere(position + forward * kFacing + up * eyeHeight, kRadius, kGreen);
  const Vec3 left = glm::cross(forward, kUp);
  const float width = agent ? agent->radius : 0.0f;
  DebugDraw::Sphere(eye + left * width, kRadius, kBlue);
  DebugDraw::Sphere(eye - left * width, kRadius, kBlue);
}

void NpcGizmos::OnLateUpdate() {
  if (!DebugDraw::enabled) return;
  const auto* directory = gameObject().GetComponent<NpcDirectory>();
  if (directory == nullptr) return;
  for (const Ref<NpcBrain>& entry : directory->brains) {
    const auto* brain = dynamic_cast<const AI*>(entry.get());
    if (brain != nullptr && brain->living()) brain->DrawGizmos(lineHits_);
  }
}

}  // namespace fo
