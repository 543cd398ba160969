#include "platform/navigation/NavigationBackend.h"

#include <DetourCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/navigation/NavMeshBaker.h"

namespace fo {
namespace {

// How far from its node an agent still finds the mesh (half extents of the search box).
constexpr float kPlacementReach[3] = {1.0f, 2.0f, 1.0f};
// How far from a wanted destination its point on the mesh may be.
constexpr float kDestinationReach[3] = {4.0f, 4.0f, 4.0f};
constexpr int kSearchNodes = 2048;
constexpr int kFirstCrowdCapacity = 32;
// The crowd's neighbour grid has cells three times this; measured on the mission map, larger
// cells than the agents' own size make the neighbour search cheaper.
constexpr float kCrowdGridRadius = 1.6f;
// Neighbours and walls are looked for within this many radii.
constexpr float kNeighbourRangeRadii = 8.0f;
// A node found farther than this from where the last step put it was moved by someone else.
constexpr float kMovedNodeTolerance = 1e-3f;
// Slower than this, an agent keeps its node's yaw.
constexpr float kTurningSpeed = 0.05f;

Vec3 ToVec(const float* v) {
  return Vec3(v[0], v[1], v[2]);
}

// A setting as the crowd can take it: negative or not-a-number values become `least`.
float AtLeast(float value, float least) {
  return value > least ? value : least;
}

// Turns the node about the vertical, by at most `max_degrees`, towards its motion.
void TurnTowards(Transform& node, const Vec3& velocity, float max_degrees) {
  if (velocity.x * velocity.x + velocity.z * velocity.z < kTurningSpeed * kTurningSpeed) return;
  const Vec3 forward = node.forward();
  const float current = glm::degrees(std::atan2(forward.x, forward.z));
  const float wanted = glm::degrees(std::atan2(velocity.x, velocity.z));
  const float turn =
      Clamp(Repeat(wanted - current + 180.0f, 360.0f) - 180.0f, -max_degrees, max_degrees);
  if (turn != 0.0f) node.setRotation(Euler(0.0f, current + turn, 0.0f));
}

}  // namespace

NavigationBackend::NavigationBackend()
    : query_(dtAllocNavMeshQuery()),
      pathPolys_(kMaxPathPolys),
      straightPath_(static_cast<std::size_t>(kMaxPathPolys) * 3) {}

NavigationBackend::~NavigationBackend() {
  DropScene();
}

bool NavigationBackend::Bake(std::span<const NavBox> boxes, const NavBakeSettings& settings,
                             std::string& error) {
  lastBakeReused_ = kept_ && kept_->settings == settings && std::ranges::equal(kept_->boxes, boxes);
  if (lastBakeReused_) {
    Use(kept_->mesh);
    return true;
  }
  NavMeshPtr baked = BakeNavMesh(boxes, settings, error);
  if (!baked) {
    Use(nullptr);  // never the mesh of other boxes in their place
    return false;
  }
  kept_ = KeptMesh{
      {boxes.begin(), boxes.end()}, settings, std::shared_ptr<dtNavMesh>(std::move(baked))};
  Use(kept_->mesh);
  return true;
}

void NavigationBackend::Use(std::shared_ptr<dtNavMesh> mesh) {
  for (Slot& slot : slots_)
    slot.crowd = -1;
  crowd_.reset();
  crowdCount_ = 0;
  crowdCapacity_ = 0;
  mesh_ = std::move(mesh);
  if (mesh_ && (!query_ || dtStatusFailed(query_->init(mesh_.get(), kSearchNodes)))) {
    mesh_.reset();
  }
  int agents = 0;
  for (const Slot& slot : slots_)
    agents += slot.owner != nullptr ? 1 : 0;
  if (mesh_)
    MakeCrowd(std::max(kFirstCrowdCapacity,
                       static_cast<int>(std::bit_ceil(static_cast<unsigned>(agents)))));
  // Each agent starts afresh on the new mesh, its destination taken to the new mesh too.
  for (Slot& slot : slots_) {
    if (slot.owner == nullptr) continue;
    slot.hasPath = false;
    slot.pending = false;
    if (slot.hasDestination) {
      slot.destinationRef = 0;
      if (mesh_) {
        query_->findNearestPoly(&slot.destination.x, kDestinationReach, &filter_,
                                &slot.destinationRef, &slot.destination.x);
      }
      slot.hasDestination = slot.destinationRef != 0;
    }
    Place(slot, slot.owner->transform().position());
  }
}

void NavigationBackend::DropScene() {
  for (Slot& slot : slots_) {
    if (slot.owner == nullptr) continue;
    slot.owner->backend_ = nullptr;
    slot.owner->handle_ = -1;
  }
  slots_.clear();
  freeSlots_.clear();
  crowd_.reset();
  crowdCount_ = 0;
  crowdCapacity_ = 0;
  mesh_.reset();
}

void NavigationBackend::MakeCrowd(int capacity) {
  crowd_.reset(dtAllocCrowd());
  crowdCount_ = 0;
  crowdCapacity_ = 0;
  if (!crowd_ || !crowd_->init(capacity, kCrowdGridRadius, mesh_.get())) {
    crowd_.reset();
    return;
  }
  // Fewer velocity samples than Detour's default: soldiers in the open rarely need more, and
  // the sampling is the crowd's largest cost per agent that has neighbours.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  crowdCapacity_ = capacity;
}

// A full crowd is made anew at twice the size, every agent carried over with its corridor.
void NavigationBackend::GrowCrowd() {
  struct Carried {
    Slot* slot;
    Vec3 position;
    Vec3 velocity;
    Vec3 target;
    std::vector<dtPolyRef> path;
    bool following;
  };
  std::vector<Carried> carried;
  for (Slot& slot : slots_) {
    if (slot.crowd < 0) continue;
    const dtCrowdAgent& agent = *crowd_->getAgent(slot.crowd);
    const dtPolyRef* path = agent.corridor.getPath();
    carried.push_back({&slot,
                       ToVec(agent.npos),
                       ToVec(agent.vel),
                       ToVec(agent.corridor.getTarget()),
                       {path, path + agent.corridor.getPathCount()},
                       agent.targetState == DT_CROWDAGENT_TARGET_VALID});
    slot.crowd = -1;
  }
  MakeCrowd(crowdCapacity_ * 2);
  for (Carried& moved : carried) {
    Slot& slot = *moved.slot;
    if (!crowd_) break;
    const dtCrowdAgentParams params = ParametersFor(slot);
    slot.crowd = crowd_->addAgent(&moved.position.x, &params);
    if (slot.crowd < 0) continue;
    ++crowdCount_;
    dtCrowdAgent& agent = *crowd_->getEditableAgent(slot.crowd);
    dtVcopy(agent.vel, &moved.velocity.x);
    if (moved.following && !moved.path.empty()) {
      FollowCorridor(agent, moved.target, moved.path);
    } else if (slot.hasDestination) {
      slot.pending = true;
    }
  }
}

bool NavigationBackend::Place(Slot& slot, const Vec3& position) {
  TakeOff(slot);
  if (!crowd_) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  query_->findNearestPoly(&position.x, kPlacementReach, &filter_, &ref, nearest);
  if (ref == 0) return false;
  if (crowdCount_ >= crowdCapacity_) GrowCrowd();
  if (!crowd_) return false;
  const dtCrowdAgentParams params = ParametersFor(slot);
  const int index = crowd_->addAgent(nearest, &params);
  if (index < 0) return false;
  slot.crowd = index;
  ++crowdCount_;
  slot.written = ToVec(nearest);
  slot.owner->transform().setPosition(slot.written);
  slot.pending = slot.hasDestination;
  slot.remainingStep = 0;
  return true;
}

void NavigationBackend::TakeOff(Slot& slot) {
  if (slot.crowd < 0) return;
  crowd_->removeAgent(slot.crowd);
  --crowdCount_;
  slot.crowd = -1;
}

// What the crowd's own request does once its search is complete.
void NavigationBackend::FollowCorridor(dtCrowdAgent& agent, const Vec3& end,
                                       std::span<const dtPolyRef> path) {
  agent.corridor.setCorridor(&end.x, path.data(), static_cast<int>(path.size()));
  agent.boundary.reset();
  agent.partial = false;
  agent.targetRef = path.back();
  dtVcopy(agent.targetPos, &end.x);
  agent.targetPathqRef = DT_PATHQ_INVALID;
  agent.targetReplan = false;
  agent.targetReplanTime = 0.0f;
  agent.targetState = DT_CROWDAGENT_TARGET_VALID;
}

int NavigationBackend::FindPath(dtPolyRef start_ref, const Vec3& start, dtPolyRef goal_ref,
                                const Vec3& goal, Vec3& end) const {
  int count = 0;
  const dtStatus status = query_->findPath(start_ref, goal_ref, &start.x, &goal.x, &filter_,
                                           pathPolys_.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return 0;
  end = goal;
  // Short of the goal (cut off, or the goal out of reach): its nearest point on the last polygon.
  if (pathPolys_[count - 1] != goal_ref) {
    float nearest[3];
    query_->closestPointOnPoly(pathPolys_[count - 1], &goal.x, nearest, nullptr);
    end = ToVec(nearest);
  }
  return count;
}

void NavigationBackend::AnswerPath(Slot& slot) {
  slot.pending = false;
  dtCrowdAgent& agent = *crowd_->getEditableAgent(slot.crowd);
  Vec3 end;
  const int count = FindPath(agent.corridor.getFirstPoly(), ToVec(agent.npos), slot.destinationRef,
                             slot.destination, end);
  slot.hasPath = count > 0;
  if (!slot.hasPath) {
    crowd_->resetMoveTarget(slot.crowd);
    return;
  }
  FollowCorridor(agent, end, {pathPolys_.data(), static_cast<std::size_t>(count)});
  slot.freshPath = true;
  slot.remainingStep = 0;
}

void NavigationBackend::Step(float dt) {
  ++step_;
  if (!crowd_) return;
  for (Slot& slot : slots_) {
    if (slot.crowd < 0) continue;
    FollowNodeMove(slot);
    if (slot.crowd < 0) continue;
    if (slot.pending) AnswerPath(slot);
    const dtCrowdAgentParams params = ParametersFor(slot);
    crowd_->updateAgentParameters(slot.crowd, &params);
  }
  if (dt <= 0.0f) return;
  crowd_->update(dt, nullptr);
  for (Slot& slot : slots_) {
    if (slot.crowd >= 0) MoveNode(slot, dt);
  }
}

void NavigationBackend::FollowNodeMove(Slot& slot) {
  const Vec3 node = slot.owner->transform().position();
  const Vec3 offset = node - slot.written;
  if (glm::dot(offset, offset) > kMovedNodeTolerance * kMovedNodeTolerance) Place(slot, node);
}

void NavigationBackend::MoveNode(Slot& slot, float dt) {
  const dtCrowdAgent& agent = *crowd_->getAgent(slot.crowd);
  slot.freshPath = false;
  NavAgent& owner = *slot.owner;
  const Vec3 position = ToVec(agent.npos);
  if (position != slot.written) {
    owner.transform().setPosition(position);
    slot.written = position;
  }
  if (owner.updateRotation) {
    TurnTowards(owner.transform(), ToVec(agent.vel), AtLeast(owner.angularSpeed, 0.0f) * dt);
  }
}

dtCrowdAgentParams NavigationBackend::ParametersFor(const Slot& slot) const {
  const NavAgent& owner = *slot.owner;
  dtCrowdAgentParams params{};
  params.radius = AtLeast(owner.radius, 0.01f);
  params.height = AtLeast(owner.height, 0.01f);
  params.maxAcceleration = AtLeast(owner.acceleration, 0.0f);
  params.maxSpeed = MovingSpeed(slot);
  params.collisionQueryRange = params.radius * kNeighbourRangeRadii;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
  // Avoidance samples velocities against neighbours and walls, the crowd's largest cost per
  // agent; an agent with no neighbour in reach at the last step has only walls, which its
  // corridor keeps it clear of already.
  if (slot.crowd >= 0 && crowd_->getAgent(slot.crowd)->nneis > 0) {
    params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  }
  return params;
}

// The speed the agent may go at now: none without a path or when stopped, and near the end no
// more than lets it brake to rest at its stopping distance.
float NavigationBackend::MovingSpeed(const Slot& slot) const {
  const NavAgent& owner = *slot.owner;
  const float speed = AtLeast(owner.speed, 0.0f);
  if (!slot.hasPath || slot.stopped || slot.crowd < 0) return 0.0f;
  if (slot.freshPath) return speed;
  // The crowd's corners of the last step reach the end of the path when their last is flagged
  // so; otherwise the end is farther off than any braking needs.
  const dtCrowdAgent& agent = *crowd_->getAgent(slot.crowd);
  const int corners = agent.ncorners;
  if (corners > 0 && (agent.cornerFlags[corners - 1] & DT_STRAIGHTPATH_END) == 0) return speed;
  float left = 0.0f;
  const float* from = agent.npos;
  for (int i = 0; i < corners; ++i) {
    left += dtVdist(from, &agent.cornerVerts[i * 3]);
    from = &agent.cornerVerts[i * 3];
  }
  const float room = left - AtLeast(owner.stoppingDistance, 0.0f);
  if (room <= 0.0f) return 0.0f;
  return std::min(speed, std::sqrt(2.0f * AtLeast(owner.acceleration, 0.0f) * room));
}

NavigationBackend::Slot* NavigationBackend::SlotOf(const NavAgent& agent) {
  if (agent.backend_ != this || agent.handle_ < 0) return nullptr;
  return &slots_[static_cast<std::size_t>(agent.handle_)];
}

const NavigationBackend::Slot* NavigationBackend::SlotOf(const NavAgent& agent) const {
  if (agent.backend_ != this || agent.handle_ < 0) return nullptr;
  return &slots_[static_cast<std::size_t>(agent.handle_)];
}

void NavigationBackend::Join(NavAgent& agent) {
  if (agent.backend_ != nullptr) return;
  std::size_t handle = slots_.size();
  if (!freeSlots_.empty()) {
    handle = static_cast<std::size_t>(freeSlots_.back());
    freeSlots_.pop_back();
    slots_[handle] = Slot{};
  } else {
    slots_.emplace_back();
  }
  slots_[handle].owner = &agent;
  agent.backend_ = this;
  agent.handle_ = static_cast<std::int32_t>(handle);
  Place(slots_[handle], agent.transform().position());
}

void NavigationBackend::Leave(NavAgent& agent) {
  Slot* slot = SlotOf(agent);
  if (slot == nullptr) return;
  TakeOff(*slot);
  *slot = Slot{};
  freeSlots_.push_back(agent.handle_);
  agent.backend_ = nullptr;
  agent.handle_ = -1;
}

bool NavigationBackend::SetDestination(NavAgent& agent, const Vec3& target) {
  Slot* slot = SlotOf(agent);
  if (slot == nullptr || slot->crowd < 0) return false;
  dtPolyRef ref = 0;
  Vec3 nearest;
  query_->findNearestPoly(&target.x, kDestinationReach, &filter_, &ref, &nearest.x);
  if (ref == 0) return false;
  // The same goal again (a behaviour re-issuing its order each step): the path in hand serves.
  const Vec3 moved = nearest - slot->destination;
  if ((slot->hasPath || slot->pending) && ref == slot->destinationRef &&
      glm::dot(moved, moved) < 1e-6f) {
    return true;
  }
  slot->destination = nearest;
  slot->destinationRef = ref;
  slot->hasDestination = true;
  slot->pending = true;
  return true;
}

Vec3 NavigationBackend::destination(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  if (slot != nullptr && slot->hasDestination) return slot->destination;
  return agent.transform().position();
}

bool NavigationBackend::hasPath(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return slot != nullptr && slot->hasPath;
}

bool NavigationBackend::pathPending(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return slot != nullptr && slot->pending;
}

float NavigationBackend::remainingDistance(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  if (slot == nullptr || !slot->hasPath || slot->crowd < 0) return 0.0f;
  if (slot->remainingStep == step_) return slot->remaining;
  const dtCrowdAgent& crowd_agent = *crowd_->getAgent(slot->crowd);
  const dtPathCorridor& corridor = crowd_agent.corridor;
  int points = 0;
  query_->findStraightPath(crowd_agent.npos, corridor.getTarget(), corridor.getPath(),
                           corridor.getPathCount(), straightPath_.data(), nullptr, nullptr, &points,
                           kMaxPathPolys);
  float length = 0.0f;
  for (int i = 1; i < points; ++i)
    length += dtVdist(&straightPath_[(i - 1) * 3], &straightPath_[i * 3]);
  slot->remaining = length;
  slot->remainingStep = step_;
  return length;
}

bool NavigationBackend::isStopped(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return slot != nullptr && slot->stopped;
}

void NavigationBackend::SetStopped(NavAgent& agent, bool stopped) {
  if (Slot* slot = SlotOf(agent)) slot->stopped = stopped;
}

void NavigationBackend::ResetPath(NavAgent& agent) {
  Slot* slot = SlotOf(agent);
  if (slot == nullptr) return;
  slot->hasDestination = false;
  slot->hasPath = false;
  slot->pending = false;
  if (slot->crowd >= 0) crowd_->resetMoveTarget(slot->crowd);
}

bool NavigationBackend::Warp(NavAgent& agent, const Vec3& position) {
  Slot* slot = SlotOf(agent);
  return slot != nullptr && Place(*slot, position);
}

bool NavigationBackend::isOnNavMesh(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return slot != nullptr && slot->crowd >= 0;
}

Vec3 NavigationBackend::velocity(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  if (slot == nullptr || slot->crowd < 0) return Vec3(0.0f);
  return ToVec(crowd_->getAgent(slot->crowd)->vel);
}

void NavigationBackend::SetVelocity(NavAgent& agent, const Vec3& velocity) {
  Slot* slot = SlotOf(agent);
  if (slot == nullptr || slot->crowd < 0) return;
  dtVcopy(crowd_->getEditableAgent(slot->crowd)->vel, &velocity.x);
}

bool NavigationBackend::SamplePosition(const Vec3& position, float maxDistance,
                                       Vec3& onMesh) const {
  if (!mesh_ || !(maxDistance >= 0.0f)) return false;
  const float reach[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vec3 nearest;
  query_->findNearestPoly(&position.x, reach, &filter_, &ref, &nearest.x);
  if (ref == 0 || glm::distance(nearest, position) > maxDistance) return false;
  onMesh = nearest;
  return true;
}

bool NavigationBackend::CalculatePath(const Vec3& from, const Vec3& to,
                                      std::vector<Vec3>& corners) const {
  corners.clear();
  if (!mesh_) return false;
  dtPolyRef start_ref = 0;
  dtPolyRef goal_ref = 0;
  Vec3 start;
  Vec3 goal;
  query_->findNearestPoly(&from.x, kPlacementReach, &filter_, &start_ref, &start.x);
  query_->findNearestPoly(&to.x, kDestinationReach, &filter_, &goal_ref, &goal.x);
  if (start_ref == 0 || goal_ref == 0) return false;
  Vec3 end;
  const int count = FindPath(start_ref, start, goal_ref, goal, end);
  if (count == 0) return false;
  const bool reached = pathPolys_[count - 1] == goal_ref;
  int points = 0;
  query_->findStraightPath(&start.x, &end.x, pathPolys_.data(), count, straightPath_.data(),
                           nullptr, nullptr, &points, kMaxPathPolys);
  for (int i = 0; i < points; ++i)
    corners.push_back(ToVec(&straightPath_[i * 3]));
  return reached;
}

}  // namespace fo
