// The agents' motion on the navigation mesh: each walks the straight path of its corridor, and
// those about to meet another steer round it. Our own, in place of Detour's crowd. Private to
// this folder.
//
// Detour's crowd finds the corners, moves along the surface and samples avoidance for every agent
// every step, about a microsecond an agent. Here an agent with nobody in its way walks its lane
// (the straight path of its corridor, with a point wherever it enters another polygon) by plain
// arithmetic and asks the mesh nothing until it runs out of lane. Only an agent that would come
// within reach of another in the next moments, or touches one, samples a safe velocity with
// Detour's obstacle avoidance and moves along the surface; it takes a fresh lane from where it
// stands when it enters another polygon and once its way is clear.
//
// Agents are numbered by their owner's slot; the hot state of all of them lies in one array that
// the step walks in order, the corridors and lanes (touched only at a new polygon) in another.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/navigation/NeighbourGrid.h"

namespace fo {

class PlacementBatch;
class Transform;

// An agent's settings, as its owner has them at the step.
struct MoverSettings {
  float speed = 0.0f;
  float acceleration = 0.0f;
  float angularSpeed = 0.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  float radius = 0.01f;
  float height = 0.01f;
  bool updateRotation = true;
  bool avoidOthers = true;
  bool stopped = false;
};

class NavCrowd {
 public:
  // The longest corridor an agent follows, in polygons (Detour's crowd's own limit).
  static constexpr int kMaxPathPolys = 256;

  NavCrowd();
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // The mesh the agents walk (null: none); every agent is off the mesh until placed again.
  void UseMesh(const dtNavMesh* mesh, const dtNavMeshQuery* query, const dtQueryFilter* filter);
  // Room for agents 0..count-1; allocates when the crowd grows.
  void Reserve(int count);
  // The agent's node, to be written each step (null: the agent's slot is free).
  void Attach(int agent, Transform* node);

  // Puts the agent at the mesh point nearest `position` within `reach` (half extents), at rest
  // and without a path, and writes its node; false (and off the mesh) when there is none.
  bool Place(int agent, const Vec3& position, const float* reach);
  void TakeOff(int agent);
  bool onMesh(int agent) const { return movers_[Index(agent)].onMesh; }
  // Someone else moved the agent's node since the last step wrote it.
  bool NodeMoved(int agent) const;
  // Asks for the agent's node to be brought into the cache, for a walk over thousands of agents
  // that reads it a few agents later.
  void PrefetchNode(int agent) const;
  dtPolyRef polygon(int agent) const { return movers_[Index(agent)].polygon; }
  Vec3 position(int agent) const { return movers_[Index(agent)].position; }

  void Configure(int agent, const MoverSettings& settings) {
    movers_[Index(agent)].settings = settings;
  }
  // The corridor from the agent's polygon to `end`; the agent walks it from the next step.
  void SetPath(int agent, std::span<const dtPolyRef> corridor, const Vec3& end);
  void ClearPath(int agent);
  bool hasPath(int agent) const { return movers_[Index(agent)].hasPath; }
  // Along the path from the agent to its end; 0 without one. Measures the path beyond the lane
  // once per lane.
  float RemainingDistance(int agent) const;
  Vec3 velocity(int agent) const { return movers_[Index(agent)].velocity; }
  void SetVelocity(int agent, const Vec3& velocity);

  // Moves every agent on the mesh by `dt` seconds (> 0) and writes their nodes.
  void Update(float dt);

 private:
  static constexpr int kLanePoints = 16;
  static constexpr int kMostNeighbours = 6;

  // What the step reads and writes of every agent, every step.
  struct Mover {
    Transform* node = nullptr;
    Vec3 position{0.0f};  // on the mesh, and where the last step put the node
    Vec3 velocity{0.0f};
    Vec3 wanted{0.0f};         // the velocity it would take with nobody about
    Vec3 target{0.0f};         // the lane point it walks to
    Vec3 heading{0.0f};        // from where it took the target towards it, unit length
    float afterTarget = 0.0f;  // the lane's length past the target
    int next = 0;              // the target's index in the lane
    bool laneReachesEnd = false;
    float headingYaw = 0.0f;
    float yaw = 0.0f;                     // the node's yaw as the last turn left it
    Quat turned{1.0f, 0.0f, 0.0f, 0.0f};  // and its local rotation then
    dtPolyRef polygon = 0;
    MoverSettings settings;
    bool onMesh = false;
    bool hasPath = false;
    bool onLane = false;     // on the straight line from where it took the target to it
    bool turnKnown = false;  // yaw and turned hold what the last turn wrote
    bool uneven = false;     // its polygon is not flat (see IsFlat)
  };
  // The straight path ahead, from where it was taken, with the polygon entered at each point.
  struct Lane {
    std::array<Vec3, kLanePoints> points;
    std::array<dtPolyRef, kLanePoints> polygons;  // 0 at the path's end
    std::array<float, kLanePoints> along;         // path length from points[0]
    int count = 0;
    mutable float beyond = -1.0f;  // length past the last point; below 0 until measured
  };
  // Where an agent is going: the corridor of polygons from the one it is in, and its lane.
  struct Route {
    std::array<dtPolyRef, kMaxPathPolys> corridor;
    int first = 0;  // corridor[first] is the polygon the agent is in
    int count = 0;
    Vec3 end{0.0f};
    Lane lane;
  };
  struct Near {
    std::array<const NeighbourGrid::Entry*, kMostNeighbours> nearest{};
    std::array<float, kMostNeighbours> distanceSquared{};
    int count = 0;
    bool inTheWay = false;  // one of them is touching, or will soon be with the wanted velocity
  };

  static std::size_t Index(int agent) { return static_cast<std::size_t>(agent); }

  static void Want(Mover& mover);
  static float WantedSpeed(const Mover& mover);
  // Along the lane from the agent to the lane's end; the lane itself is not read, so that the step
  // touches routes only where an agent passes a lane point.
  static float LaneLeft(const Mover& mover);
  Near NeighboursOf(int agent, const Mover& mover) const;

  void Walk(Mover& mover, Route& route, float dt);
  bool PassTarget(Mover& mover, Route& route, bool& retaken);
  void Steer(int agent, Mover& mover, Route& route, const Near& near, float dt);
  Vec3 AvoidingVelocity(const Mover& mover, const Near& near);
  Vec3 Separation(int agent, const Mover& mover, const Near& near) const;
  void MoveAlongSurface(Mover& mover, Route& route, const Vec3& wanted_position);

  bool TakeLane(Mover& mover, Route& route);
  void TakeTarget(Mover& mover, const Lane& lane, int next);
  void EnterPolygon(Mover& mover, Route& route, dtPolyRef polygon);
  bool IsFlat(dtPolyRef polygon) const;
  int CorridorIndex(const Route& route, dtPolyRef polygon) const;
  void Turn(PlacementBatch& move, Mover& mover, float dt, bool walked);

  const dtNavMesh* mesh_ = nullptr;
  const dtNavMeshQuery* query_ = nullptr;
  const dtQueryFilter* filter_ = nullptr;
  std::vector<Mover> movers_;
  std::vector<Route> routes_;
  NeighbourGrid grid_;
  std::unique_ptr<dtObstacleAvoidanceQuery, void (*)(dtObstacleAvoidanceQuery*)> avoidance_;
  bool avoiding_ = false;  // the avoidance query could be set up
  dtObstacleAvoidanceParams avoidanceParams_{};
  mutable std::vector<float> straightPath_;  // scratch of the measure beyond a lane
};

}  // namespace fo
