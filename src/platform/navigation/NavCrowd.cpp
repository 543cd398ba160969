#include "platform/navigation/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Prefetch.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"

namespace fo {
namespace {

// Others are looked for within this many radii of an agent.
constexpr float kNeighbourRangeRadii = 8.0f;
// An agent is in another's way when, both going on as they are, they would come closer than
// this many times their radii together within the horizon. Wider than touching, so that the
// steering starts while a sidestep is still enough.
constexpr float kPersonalSpace = 1.25f;
constexpr float kWayHorizon = 1.5f;  // seconds
// Touching agents are pushed apart by this share of their overlap each step (Detour's crowd's).
constexpr float kSeparation = 0.7f;
// A steering agent this near a lane point it walks to takes the next one.
constexpr float kTargetReachedRadii = 0.25f;
// A lane short of the path's end is taken afresh when less than its braking distance and this
// much is left of it, so that braking always sees the end in time.
constexpr float kLaneLookahead = 1.0f;
// Polygons the surface move may cross in one step.
constexpr int kMostVisited = 16;
// No walls are sampled (see AvoidingVelocity), but Detour's query wants room for one.
constexpr int kMostSegments = 1;
// A node found farther than this from where the last step put it was moved by someone else.
constexpr float kMovedNodeTolerance = 1e-3f;
// Slower than this, an agent keeps its node's yaw.
constexpr float kTurningSpeed = 0.05f;
// Turns smaller than this (degrees) are left undone: the node already faces the way.
constexpr float kLeastTurn = 1e-3f;
constexpr float kAtRest = 1e-4f;
// Corners of a polygon this close in height lie in one plane.
constexpr float kFlatTolerance = 1e-3f;

float LengthXZ(const Vec3& v) {
  return std::sqrt(v.x * v.x + v.z * v.z);
}

float YawOf(float x, float z) {
  return glm::degrees(std::atan2(x, z));
}

float MoveTowards(float value, float goal, float most) {
  if (value < goal) return std::min(goal, value + most);
  return std::max(goal, value - most);
}

}  // namespace

NavCrowd::NavCrowd()
    : avoidance_(dtAllocObstacleAvoidanceQuery(), dtFreeObstacleAvoidanceQuery),
      straightPath_(static_cast<std::size_t>(kMaxPathPolys) * 3) {
  avoiding_ = avoidance_ && avoidance_->init(kMostNeighbours, kMostSegments);
  // Detour's crowd's defaults, with fewer velocity samples: soldiers in the open rarely need
  // more, and the sampling is the largest cost of an agent that steers.
  avoidanceParams_.velBias = 0.4f;
  avoidanceParams_.weightDesVel = 2.0f;
  avoidanceParams_.weightCurVel = 0.75f;
  avoidanceParams_.weightSide = 0.75f;
  avoidanceParams_.weightToi = 2.5f;
  avoidanceParams_.horizTime = 2.5f;
  avoidanceParams_.gridSize = 33;
  avoidanceParams_.adaptiveDivs = 5;
  avoidanceParams_.adaptiveRings = 2;
  avoidanceParams_.adaptiveDepth = 1;
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::UseMesh(const dtNavMesh* mesh, const dtNavMeshQuery* query,
                       const dtQueryFilter* filter) {
  mesh_ = mesh;
  query_ = mesh != nullptr ? query : nullptr;
  filter_ = filter;
  for (std::size_t i = 0; i < movers_.size(); ++i)
    TakeOff(static_cast<int>(i));
}

void NavCrowd::Reserve(int count) {
  const auto size = static_cast<std::size_t>(count);
  if (movers_.size() >= size) return;
  movers_.resize(size);
  routes_.resize(size);
}

void NavCrowd::Attach(int agent, Transform* node) {
  movers_[Index(agent)] = Mover{};
  movers_[Index(agent)].node = node;
  Route& route = routes_[Index(agent)];
  route.first = 0;
  route.count = 0;
  route.lane.count = 0;
}

bool NavCrowd::Place(int agent, const Vec3& position, const float* reach) {
  TakeOff(agent);
  Mover& mover = movers_[Index(agent)];
  if (query_ == nullptr || mover.node == nullptr) return false;
  dtPolyRef polygon = 0;
  Vec3 nearest;
  query_->findNearestPoly(&position.x, reach, filter_, &polygon, &nearest.x);
  if (polygon == 0) return false;
  mover.onMesh = true;
  mover.position = nearest;
  mover.polygon = polygon;
  mover.uneven = !IsFlat(polygon);
  ClearPath(agent);
  mover.node->setPosition(nearest);
  return true;
}

void NavCrowd::TakeOff(int agent) {
  Mover& mover = movers_[Index(agent)];
  mover.onMesh = false;
  mover.hasPath = false;
  mover.onLane = false;
  mover.velocity = Vec3(0.0f);
  mover.wanted = Vec3(0.0f);
}

bool NavCrowd::NodeMoved(int agent) const {
  const Mover& mover = movers_[Index(agent)];
  const Vec3 offset = mover.node->position() - mover.position;
  return glm::dot(offset, offset) > kMovedNodeTolerance * kMovedNodeTolerance;
}

void NavCrowd::PrefetchNode(int agent) const {
  if (agent < 0 || static_cast<std::size_t>(agent) >= movers_.size()) return;
  PrefetchObject(movers_[Index(agent)].node);
}

void NavCrowd::SetPath(int agent, std::span<const dtPolyRef> corridor, const Vec3& end) {
  Mover& mover = movers_[Index(agent)];
  Route& route = routes_[Index(agent)];
  const std::size_t count = std::min(corridor.size(), route.corridor.size());
  std::copy_n(corridor.begin(), count, route.corridor.begin());
  route.first = 0;
  route.count = static_cast<int>(count);
  route.end = end;
  mover.hasPath = count > 0;
  if (mover.hasPath) TakeLane(mover, route);
}

void NavCrowd::ClearPath(int agent) {
  Mover& mover = movers_[Index(agent)];
  Route& route = routes_[Index(agent)];
  mover.hasPath = false;
  mover.onLane = false;
  route.corridor[0] = mover.polygon;
  route.first = 0;
  route.count = 1;
  route.lane.count = 0;
  mover.next = 0;
  mover.afterTarget = 0.0f;
  mover.laneReachesEnd = false;
  mover.target = mover.position;
}

void NavCrowd::SetVelocity(int agent, const Vec3& velocity) {
  movers_[Index(agent)].velocity = velocity;
}

float NavCrowd::LaneLeft(const Mover& mover) {
  return glm::distance(mover.position, mover.target) + mover.afterTarget;
}

float NavCrowd::RemainingDistance(int agent) const {
  const Mover& mover = movers_[Index(agent)];
  const Route& route = routes_[Index(agent)];
  const Lane& lane = route.lane;
  if (!mover.hasPath || lane.count == 0) return 0.0f;
  const float left = LaneLeft(mover);
  if (mover.laneReachesEnd) return left;
  if (lane.beyond < 0.0f) {
    // The rest of the straight path from the lane's last point, which lies on it.
    const Vec3& from = lane.points[static_cast<std::size_t>(lane.count - 1)];
    const int start = std::max(
        route.first, CorridorIndex(route, lane.polygons[static_cast<std::size_t>(lane.count - 1)]));
    int points = 0;
    query_->findStraightPath(&from.x, &route.end.x,
                             &route.corridor[static_cast<std::size_t>(start)], route.count - start,
                             straightPath_.data(), nullptr, nullptr, &points, kMaxPathPolys);
    float beyond = 0.0f;
    for (int i = 1; i < points; ++i)
      beyond += dtVdist(&straightPath_[(i - 1) * 3], &straightPath_[i * 3]);
    lane.beyond = beyond;
  }
  return left + lane.beyond;
}

// The speed the agent may go at now: none without a path or when stopped, and near the end no
// more than lets it brake to rest at its stopping distance.
float NavCrowd::WantedSpeed(const Mover& mover) {
  if (!mover.hasPath || mover.settings.stopped) return 0.0f;
  const float speed = mover.settings.speed;
  // Short of the end, the lane is taken afresh before braking is needed (see Walk).
  if (!mover.laneReachesEnd) return speed;
  const float room = LaneLeft(mover) - mover.settings.stoppingDistance;
  if (room <= 0.0f) return 0.0f;
  return std::min(speed, std::sqrt(2.0f * mover.settings.acceleration * room));
}

void NavCrowd::Want(Mover& mover) {
  mover.wanted = Vec3(0.0f);
  const float speed = WantedSpeed(mover);
  if (speed <= 0.0f) return;
  if (mover.onLane) {
    mover.wanted = mover.heading * speed;
    return;
  }
  Vec3 towards = mover.target - mover.position;
  towards.y = 0.0f;
  const float length = LengthXZ(towards);
  if (length > kAtRest) mover.wanted = towards * (speed / length);
}

NavCrowd::Near NavCrowd::NeighboursOf(int agent, const Mover& mover) const {
  Near near;
  const MoverSettings& own = mover.settings;
  const Vec3& at = mover.position;
  grid_.ForEachNear(at.x, at.z, own.radius * kNeighbourRangeRadii, [&](const auto& other) {
    if (other.agent == agent) return;
    if (std::abs(other.y - at.y) > (own.height + other.height) * 0.5f) return;
    const float ox = other.x - at.x;
    const float oz = other.z - at.z;
    const float distance_squared = ox * ox + oz * oz;
    // The nearest few, nearest first.
    int slot = near.count;
    while (slot > 0 && near.distanceSquared[static_cast<std::size_t>(slot - 1)] > distance_squared)
      --slot;
    if (slot < kMostNeighbours) {
      const int last = std::min(near.count, kMostNeighbours - 1);
      for (int k = last; k > slot; --k) {
        near.nearest[static_cast<std::size_t>(k)] = near.nearest[static_cast<std::size_t>(k - 1)];
        near.distanceSquared[static_cast<std::size_t>(k)] =
            near.distanceSquared[static_cast<std::size_t>(k - 1)];
      }
      near.nearest[static_cast<std::size_t>(slot)] = &other;
      near.distanceSquared[static_cast<std::size_t>(slot)] = distance_squared;
      near.count = std::min(near.count + 1, kMostNeighbours);
    }
    if (near.inTheWay) return;
    const float touching = own.radius + other.radius;
    if (distance_squared < touching * touching) {
      near.inTheWay = true;
      return;
    }
    // The other as this agent would see it going at its wanted velocity: their nearest within
    // the horizon.
    const float rx = other.velocityX - mover.wanted.x;
    const float rz = other.velocityZ - mover.wanted.z;
    const float closing = rx * rx + rz * rz;
    if (closing < kAtRest) return;
    const float t = std::min(kWayHorizon, -(ox * rx + oz * rz) / closing);
    if (t <= 0.0f) return;
    const float cx = ox + rx * t;
    const float cz = oz + rz * t;
    const float space = touching * kPersonalSpace;
    near.inTheWay = cx * cx + cz * cz < space * space;
  });
  return near;
}

void NavCrowd::Update(float dt) {
  if (query_ == nullptr) return;
  float reach = 0.01f;
  grid_.Begin();
  for (std::size_t i = 0; i < movers_.size(); ++i) {
    Mover& mover = movers_[i];
    if (!mover.onMesh) continue;
    Want(mover);
    reach = std::max(reach, mover.settings.radius * kNeighbourRangeRadii);
    NeighbourGrid::Entry entry;
    entry.x = mover.position.x;
    entry.y = mover.position.y;
    entry.z = mover.position.z;
    entry.velocityX = mover.velocity.x;
    entry.velocityZ = mover.velocity.z;
    entry.wantedX = mover.wanted.x;
    entry.wantedZ = mover.wanted.z;
    entry.radius = mover.settings.radius;
    entry.height = mover.settings.height;
    entry.agent = static_cast<int>(i);
    grid_.Add(entry);
  }
  grid_.Finish(reach);

  for (std::size_t i = 0; i < movers_.size(); ++i) {
    PrefetchNode(static_cast<int>(i + kPrefetchAhead));
    Mover& mover = movers_[i];
    if (!mover.onMesh) continue;
    Route& route = routes_[i];
    const Vec3 before = mover.position;
    const Near near =
        mover.settings.avoidOthers ? NeighboursOf(static_cast<int>(i), mover) : Near{};
    bool walked = false;
    if (near.inTheWay) {
      Steer(static_cast<int>(i), mover, route, near, dt);
    } else if (mover.hasPath) {
      // Back from steering round someone: the straight way on from here.
      if (!mover.onLane) TakeLane(mover, route);
      Walk(mover, route, dt);
      walked = true;
    } else if (mover.velocity != Vec3(0.0f)) {
      Steer(static_cast<int>(i), mover, route, near, dt);  // coming to rest without a path
    }
    // One batch per agent: what follows its node (its colliders) is brought up to date now,
    // while the node is in the cache, not in one cold pass over every agent later.
    PlacementBatch move(*mover.node);
    if (mover.position != before) move.SetPosition(mover.position);
    Turn(move, mover, dt, walked);
  }
}

// Along the lane, by arithmetic alone: the lane lies on the mesh, so nothing needs finding
// until it runs out.
void NavCrowd::Walk(Mover& mover, Route& route, float dt) {
  const MoverSettings& settings = mover.settings;
  if (!mover.laneReachesEnd && mover.next >= 2) {
    const float braking = settings.acceleration > 0.0f
                              ? settings.speed * settings.speed / (2.0f * settings.acceleration)
                              : 0.0f;
    if (LaneLeft(mover) < settings.stoppingDistance + braking + kLaneLookahead) {
      TakeLane(mover, route);
    }
  }
  // Only the part of the velocity along the lane carries on: a new lane the other way starts
  // from rest. Round a corner the speed carries on whole (no turns anticipated: the lane's
  // corners keep agents clear of walls, and the node turns at its own rate).
  float speed = std::max(0.0f, glm::dot(mover.velocity, mover.heading));
  speed = MoveTowards(speed, glm::length(mover.wanted), settings.acceleration * dt);
  float step = speed * dt;
  if (mover.laneReachesEnd) {
    const float room = std::max(0.0f, LaneLeft(mover) - settings.stoppingDistance);
    if (step > room) {
      step = room;
      speed = room / dt;
    }
  }
  bool retaken = false;
  for (float left = step;;) {
    const float to_target = glm::distance(mover.position, mover.target);
    if (left < to_target) {
      mover.position += mover.heading * left;
      break;
    }
    mover.position = mover.target;
    left -= to_target;
    if (!PassTarget(mover, route, retaken)) {
      if (mover.laneReachesEnd) speed = 0.0f;
      break;
    }
  }
  if (mover.uneven && step > 0.0f) {
    float height = 0.0f;
    if (dtStatusSucceed(query_->getPolyHeight(mover.polygon, &mover.position.x, &height))) {
      mover.position.y = height;
    }
  }
  mover.velocity = mover.heading * speed;
}

// At the lane point it walked to: into its polygon, and on to the next point, or a fresh lane
// when this one ends short of the path's end (once a step). False when there is no point to go on
// to.
bool NavCrowd::PassTarget(Mover& mover, Route& route, bool& retaken) {
  Lane& lane = route.lane;
  const dtPolyRef entered = lane.polygons[static_cast<std::size_t>(mover.next)];
  if (entered != 0) EnterPolygon(mover, route, entered);
  if (mover.next + 1 < lane.count) {
    TakeTarget(mover, lane, mover.next + 1);
    return true;
  }
  if (mover.laneReachesEnd || retaken) return false;
  retaken = true;
  return TakeLane(mover, route) && lane.count > 1;
}

// Round the ones in the way: a velocity sampled clear of them, the surface move that keeps the
// agent on the mesh, and a push apart from any it touches.
void NavCrowd::Steer(int agent, Mover& mover, Route& route, const Near& near, float dt) {
  mover.onLane = false;
  Lane& lane = route.lane;
  if (mover.hasPath && mover.next + 1 < lane.count &&
      LengthXZ(mover.target - mover.position) < mover.settings.radius * kTargetReachedRadii) {
    TakeTarget(mover, lane, mover.next + 1);
    Want(mover);
  }
  const Vec3 wanted(mover.wanted.x, 0.0f, mover.wanted.z);
  const Vec3 chosen =
      avoiding_ && wanted != Vec3(0.0f) && near.count > 0 ? AvoidingVelocity(mover, near) : wanted;
  Vec3 velocity(mover.velocity.x, 0.0f, mover.velocity.z);
  Vec3 change = chosen - velocity;
  const float most = mover.settings.acceleration * dt;
  const float size = glm::length(change);
  if (size > most) change *= most / size;
  velocity += change;
  if (glm::length(velocity) < kAtRest) velocity = Vec3(0.0f);
  mover.velocity = velocity;
  const Vec3 moved = mover.position + velocity * dt + Separation(agent, mover, near);
  if (moved != mover.position) MoveAlongSurface(mover, route, moved);
}

// Only the neighbours are obstacles here. Detour's crowd also samples against the walls nearby,
// which costs a search of the mesh round every steering agent each step; here walls are left to
// the surface move, which slides the agent along them.
Vec3 NavCrowd::AvoidingVelocity(const Mover& mover, const Near& near) {
  avoidance_->reset();
  for (int k = 0; k < near.count; ++k) {
    const NeighbourGrid::Entry& other = *near.nearest[static_cast<std::size_t>(k)];
    const float at[3] = {other.x, other.y, other.z};
    const float velocity[3] = {other.velocityX, 0.0f, other.velocityZ};
    const float wanted[3] = {other.wantedX, 0.0f, other.wantedZ};
    avoidance_->addCircle(at, other.radius, velocity, wanted);
  }
  const Vec3 velocity(mover.velocity.x, 0.0f, mover.velocity.z);
  const Vec3 wanted(mover.wanted.x, 0.0f, mover.wanted.z);
  Vec3 chosen(0.0f);
  avoidance_->sampleVelocityAdaptive(&mover.position.x, mover.settings.radius, glm::length(wanted),
                                     &velocity.x, &wanted.x, &chosen.x, &avoidanceParams_);
  return chosen;
}

// Detour's crowd's push apart: half the overlap with each one touched (the other takes the
// other half), averaged; agents on the very same spot part sideways (or along x when neither
// goes anywhere), each its own way.
Vec3 NavCrowd::Separation(int agent, const Mover& mover, const Near& near) const {
  Vec3 push(0.0f);
  int touching = 0;
  for (int k = 0; k < near.count; ++k) {
    const NeighbourGrid::Entry& other = *near.nearest[static_cast<std::size_t>(k)];
    const float reach = mover.settings.radius + other.radius;
    if (near.distanceSquared[static_cast<std::size_t>(k)] > reach * reach) break;
    const float distance = std::sqrt(near.distanceSquared[static_cast<std::size_t>(k)]);
    Vec3 away(mover.position.x - other.x, 0.0f, mover.position.z - other.z);
    float share = 0.0f;
    if (distance < kAtRest) {
      const float side = agent > other.agent ? -1.0f : 1.0f;
      const bool going = mover.wanted.x != 0.0f || mover.wanted.z != 0.0f;
      away = (going ? Vec3(mover.wanted.z, 0.0f, -mover.wanted.x) : Vec3(1.0f, 0.0f, 0.0f)) * side;
      share = 0.01f;
    } else {
      share = (reach - distance) * 0.5f * kSeparation / distance;
    }
    push += away * share;
    ++touching;
  }
  return touching > 0 ? push / static_cast<float>(touching) : push;
}

void NavCrowd::MoveAlongSurface(Mover& mover, Route& route, const Vec3& wanted_position) {
  std::array<dtPolyRef, kMostVisited> visited{};
  int visited_count = 0;
  Vec3 result;
  const dtStatus status =
      query_->moveAlongSurface(mover.polygon, &mover.position.x, &wanted_position.x, filter_,
                               &result.x, visited.data(), &visited_count, kMostVisited);
  if (dtStatusFailed(status) || visited_count == 0) return;
  const dtPolyRef now = visited[static_cast<std::size_t>(visited_count - 1)];
  float height = 0.0f;
  if (dtStatusSucceed(query_->getPolyHeight(now, &result.x, &height))) result.y = height;
  mover.position = result;
  if (now == mover.polygon) return;
  mover.polygon = now;
  mover.uneven = !IsFlat(now);
  if (!mover.hasPath) {
    route.corridor[0] = now;
    route.first = 0;
    route.count = 1;
    return;
  }
  const int merged = dtMergeCorridorStartMoved(
      &route.corridor[static_cast<std::size_t>(route.first)], route.count - route.first,
      kMaxPathPolys - route.first, visited.data(), visited_count);
  route.count = route.first + merged;
  TakeLane(mover, route);
  mover.onLane = false;  // still steering
}

// A fresh lane: the straight path from where the agent stands, a point at each polygon it enters.
bool NavCrowd::TakeLane(Mover& mover, Route& route) {
  Lane& lane = route.lane;
  std::array<unsigned char, kLanePoints> flags{};
  int count = 0;
  const dtStatus status = query_->findStraightPath(
      &mover.position.x, &route.end.x, &route.corridor[static_cast<std::size_t>(route.first)],
      route.count - route.first, &lane.points[0].x, flags.data(), lane.polygons.data(), &count,
      kLanePoints, DT_STRAIGHTPATH_ALL_CROSSINGS);
  if (dtStatusFailed(status) || count == 0) {
    // Nowhere to go from here: a lane that ends where the agent stands.
    lane.points[0] = mover.position;
    lane.polygons[0] = 0;
    count = 1;
    flags[0] = DT_STRAIGHTPATH_END;
  }
  lane.count = count;
  mover.laneReachesEnd = (flags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END) != 0;
  lane.beyond = -1.0f;
  lane.along[0] = 0.0f;
  for (std::size_t k = 1; k < static_cast<std::size_t>(count); ++k)
    lane.along[k] = lane.along[k - 1] + glm::distance(lane.points[k - 1], lane.points[k]);
  TakeTarget(mover, lane, count > 1 ? 1 : 0);
  mover.onLane = true;
  return count > 0;
}

void NavCrowd::TakeTarget(Mover& mover, const Lane& lane, int next) {
  const auto index = static_cast<std::size_t>(next);
  mover.next = next;
  mover.target = lane.points[index];
  mover.afterTarget = lane.along[static_cast<std::size_t>(lane.count - 1)] - lane.along[index];
  const Vec3 towards = mover.target - mover.position;
  const float length = glm::length(towards);
  if (length <= 1e-6f) return;  // there already: the heading stays
  mover.heading = towards / length;
  if (LengthXZ(mover.heading) > kAtRest) mover.headingYaw = YawOf(mover.heading.x, mover.heading.z);
}

void NavCrowd::EnterPolygon(Mover& mover, Route& route, dtPolyRef polygon) {
  mover.polygon = polygon;
  mover.uneven = !IsFlat(polygon);
  const int index = CorridorIndex(route, polygon);
  if (index >= 0) route.first = index;
}

// Most polygons lie flat on a box top, and the lane's points give their height. A polygon whose
// corners differ in height (where a low step joins the ground) is not a plane but a fan of
// triangles: its height is asked of the mesh at every move.
bool NavCrowd::IsFlat(dtPolyRef polygon) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  mesh_->getTileAndPolyByRefUnsafe(polygon, &tile, &poly);
  const float height = tile->verts[poly->verts[0] * 3 + 1];
  for (int i = 1; i < poly->vertCount; ++i) {
    if (std::abs(tile->verts[poly->verts[i] * 3 + 1] - height) > kFlatTolerance) return false;
  }
  return true;
}

int NavCrowd::CorridorIndex(const Route& route, dtPolyRef polygon) const {
  for (int k = route.first; k < route.count; ++k) {
    if (route.corridor[static_cast<std::size_t>(k)] == polygon) return k;
  }
  return -1;
}

// Turns the node about the vertical, by at most its turn rate, towards its motion. The yaw it
// was left at is remembered, so a node that faces its way already costs no trigonometry.
void NavCrowd::Turn(PlacementBatch& move, Mover& mover, float dt, bool walked) {
  const MoverSettings& settings = mover.settings;
  if (!settings.updateRotation) return;
  const Vec3& velocity = mover.velocity;
  if (velocity.x * velocity.x + velocity.z * velocity.z < kTurningSpeed * kTurningSpeed) return;
  Transform& node = *mover.node;
  // On the lane the velocity lies along the heading, whose yaw is known.
  const float wanted = walked ? mover.headingYaw : YawOf(velocity.x, velocity.z);
  const bool known =
      mover.turnKnown && node.parent() == nullptr && node.localRotation() == mover.turned;
  float current = mover.yaw;
  if (!known) {
    const Vec3 forward = node.forward();
    current = YawOf(forward.x, forward.z);
  }
  const float most = std::max(settings.angularSpeed, 0.0f) * dt;
  const float turn = Clamp(Repeat(wanted - current + 180.0f, 360.0f) - 180.0f, -most, most);
  if (std::abs(turn) >= kLeastTurn) {
    current += turn;
    move.SetRotation(Euler(0.0f, current, 0.0f));
  }
  mover.yaw = current;
  mover.turned = node.localRotation();
  mover.turnKnown = true;
}

}  // namespace fo
