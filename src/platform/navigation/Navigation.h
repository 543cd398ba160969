// The navigation service: a navigation mesh baked from a level's static geometry, and agents that
// walk it. Backed by Recast and Detour inside this folder; no library type crosses this header.
//
// One mesh at a time belongs to the running scene (whoever builds the scene bakes it; the scene
// load drops it). The world keeps the last mesh it baked: baking the same boxes with the same
// settings again (the mission scene reloaded) takes it at once, any other box set is baked anew.
// With a cache folder, a baked mesh is also kept there between runs, one file per box set and
// settings, and the next run's first bake of them reads it instead of baking (each file checked
// in full: a damaged or stale one is baked anew, and one that cannot be written costs only the
// time).
//
// Agents move in the frame's physics phase, on game time (they stand still at time scale 0),
// avoid one another as a crowd, and write their node's position (and, with updateRotation, its
// yaw) each step. They follow the straight path of their corridor, turning sharply at its
// corners; only those about to meet another steer off it. A step costs a fraction of a
// microsecond for an agent walking alone, about a microsecond for one steering round others. An
// agent is put on the mesh point nearest its node when it is enabled, when the mesh is baked and
// when its node is moved by anyone else; with no mesh within 1 m across and 2 m up or down it is
// off the mesh and does nothing. A path query is made when a destination is set and answered by the
// next step (pathPending meanwhile; pathPending and a path already in hand stay as they were when
// the same destination is set again).
#pragma once

#include <cstdint>
#include <filesystem>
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
  bool operator==(const NavBox&) const = default;
};

// How the mesh is baked; the agents that walk it are at most this wide and tall.
struct NavBakeSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;  // degrees
  bool operator==(const NavBakeSettings&) const = default;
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
  // Steers round the agents in its way. Off, it keeps to its path whoever is there (others still
  // steer round it), and a step costs it no look at its neighbours.
  bool avoidOthers = true;

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRemove() override;

  // Asks for a path to the point on the mesh nearest `target` (within 4 m); false when there is
  // none, or the agent is off the mesh.
  bool SetDestination(const Vec3& target);
  // That point on the mesh; the agent's own position when no destination is set.
  Vec3 destination() const;
  // A path (to the destination, or as near to it as the mesh leads) is in hand. It stays until
  // ResetPath, also once the agent has arrived.
  bool hasPath() const;
  bool pathPending() const;
  // Along the path in hand, from the agent to its end; 0 with no path. Costs one walk of the
  // path's corridor, at most once a step.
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
  // The velocity the next step starts from (the crowd then steers and accelerates as usual; on
  // its path, an agent keeps only the part along the way it goes).
  void setVelocity(const Vec3& velocity);
  void setSpeed(float new_speed);

 private:
  friend class NavigationBackend;
  NavigationBackend* backend_ = nullptr;  // null: not known to a navigation world
  std::int32_t handle_ = -1;              // the backend's record of this agent
};

// The running scene's navigation. One per engine, reached through Services::navigation.
class NavigationWorld final : public EngineSystem {
 public:
  NavigationWorld();
  ~NavigationWorld() override;
  NavigationWorld(const NavigationWorld&) = delete;
  NavigationWorld& operator=(const NavigationWorld&) = delete;

  // Bakes the mesh of these boxes (or takes the kept one when the last bake was of the same
  // boxes with the same settings, or the cache folder's); replaces the mesh in use, and puts
  // every agent on it afresh. False, with the reason in `error`, when no mesh could be made: the
  // world is then without one. About 90 ms for the mission map on one core; a kept mesh costs a
  // comparison, a cached one a few milliseconds.
  bool Bake(std::span<const NavBox> boxes, const NavBakeSettings& settings, std::string& error);
  bool hasMesh() const;
  // The last Bake took the kept mesh instead of baking.
  bool lastBakeReused() const;
  // The last Bake read its mesh from the cache folder.
  bool lastBakeFromCache() const;
  // What the last Bake has to say about the cache (a file damaged, stale or not writable), for
  // the log; empty when nothing went wrong.
  const std::string& lastBakeNote() const;

  // Where meshes are kept between runs; empty (the default): nowhere. Not `writable`, a mesh is
  // read from there but one baked is not put there (a check beside the game's own bake).
  void setCacheFolder(std::filesystem::path folder, bool writable = true);
  // $XDG_CACHE_HOME/fieldops, or $HOME/.cache/fieldops when XDG_CACHE_HOME is unset, empty or
  // not absolute.
  static std::filesystem::path DefaultCacheFolder();

  // The point on the mesh nearest `position` within `maxDistance`.
  bool SamplePosition(const Vec3& position, float maxDistance, Vec3& onMesh) const;
  // A straight path query from one point to another (each end taken to the mesh point nearest
  // it, as agents and destinations are); fills `corners` (emptied first, then the start, the
  // turns and the end) and says whether the path reaches the goal. A goal that cannot be reached
  // still gets the corners to the nearest point that can. Allocates nothing once `corners` has
  // grown.
  bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

  // EngineSystem: answers the path queries and moves the agents in the physics phase (paths are
  // answered at time scale 0 too, with nobody moving); drops the agents and the mesh in use on
  // a scene load.
  void StepPhysics(Engine& engine, float scaled_dt) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;

  NavigationBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<NavigationBackend> backend_;
};

// Makes NavAgent known by name to scene data and automation scripts. Calling it again is
// harmless.
void RegisterNavigationClasses();

}  // namespace fo
