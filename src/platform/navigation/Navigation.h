// The navigation service: a navigation mesh baked from a level's static geometry, and agents that
// walk it. Backed by Recast and Detour inside this folder; no library type crosses this header.
//
// One mesh at a time belongs to the running scene (whoever builds the scene bakes or loads it;
// the scene load drops it). Agents move in the frame's physics phase, on game time (they stand
// still at time scale 0), avoid one another as a crowd, and write their node's position each
// step. A path query is made when a destination is set and answered by the next step
// (pathPending meanwhile).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector.h"

namespace fo {

class NavigationBackend;  // the Recast/Detour side, private to this folder

// An upright box of level geometry, turned by `yaw` degrees about its centre.
struct NavBox {
  Vec3 centre{0.0f};
  Vec3 size{1.0f};
  float yaw = 0.0f;
};

// How the mesh is baked; the agents that walk it are at most this wide and tall.
struct NavBakeSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
};

class NavAgent : public Component {
 public:
  FO_COMPONENT(NavAgent)

  float speed = 3.5f;           // the most it moves per second
  float acceleration = 8.0f;    // per second squared
  float angularSpeed = 120.0f;  // degrees per second it turns its node towards its motion
  float stoppingDistance = 0.0f;
  float radius = 0.4f;
  float height = 1.8f;
  bool updateRotation = true;  // turns its node to face where it goes

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRemove() override;

  // Asks for a path to the point on the mesh nearest `target`; false when no such point.
  bool SetDestination(const Vec3& target);
  Vec3 destination() const;
  bool hasPath() const;
  bool pathPending() const;
  // Along the path to the destination; 0 with no path.
  float remainingDistance() const;
  bool isStopped() const;
  void Stop();    // holds still, keeping the path
  void Resume();  // goes on along it
  void ResetPath();
  // Puts the agent at the point on the mesh nearest `position` at once; false when there is none
  // near enough (the agent is then off the mesh).
  bool Warp(const Vec3& position);
  bool isOnNavMesh() const;
  Vec3 velocity() const;
  void setVelocity(const Vec3& velocity);
  void setSpeed(float new_speed);

 private:
  friend class NavigationBackend;
  std::int32_t handle_ = -1;  // -1: not in the crowd
};

// The running scene's navigation. One per engine, reached through Services::navigation.
class NavigationWorld final : public EngineSystem {
 public:
  NavigationWorld();
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Bakes the mesh of these boxes (or takes it from the cache when the same boxes and settings
  // were baked before); replaces the mesh in use. False, with the reason in `error`, when no mesh
  // could be made.
  bool Bake(std::span<const NavBox> boxes, const NavBakeSettings& settings, std::string& error);
  bool hasMesh() const;

  // The point on the mesh nearest `position` within `maxDistance`.
  bool SamplePosition(const Vec3& position, float maxDistance, Vec3& onMesh) const;
  // A straight path query from one point to another; fills `corners` (emptied first) and says
  // whether the path reaches the goal. Allocates nothing once `corners` has grown.
  bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

  // EngineSystem: moves the agents in the physics phase; drops the mesh on a scene load.
  void StepPhysics(Engine& engine, float scaled_dt) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;

  NavigationBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<NavigationBackend> backend_;
};

void RegisterNavigationClasses();

}  // namespace fo
