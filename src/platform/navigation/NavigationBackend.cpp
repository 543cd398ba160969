/*
 * Bakes or reloads a Detour navigation mesh and steers the agents that walk on it. An agent gets a
 * slot in Join, and the slot's index is both its handle and its number in the crowd.
 * SetDestination only records a goal as pending; Step turns pending goals into polygon corridors,
 * passes settings on and then lets the crowd move. A change of mesh runs through Use, which
 * rebinds the query and the crowd before placing the agents again. The path searches share one
 * pair of scratch buffers, so each result must be consumed before the next search.
 */
#include "platform/navigation/NavigationBackend.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Prefetch.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshBaker.h"
#include "platform/navigation/NavMeshCache.h"

namespace fo {
namespace {

// How far from its node an agent still finds the mesh (half extents of the search box).
constexpr float kPlacementReach[3] = {1.0f, 2.0f, 1.0f};
// How far from a wanted destination its point on the mesh may be.
constexpr float kDestinationReach[3] = {4.0f, 4.0f, 4.0f};
// Size of the query's node pool. A search that runs out of nodes still gives a partial path, which
// FindPath ends at the last polygon reached.
constexpr int kSearchNodes = 2048;

Vec3 ToVec(const float* v) {
  return Vec3(v[0], v[1], v[2]);
}

// A setting as the crowd can take it: negative or not-a-number values become `least`.
float AtLeast(float value, float least) {
  // The order of the comparison matters: any comparison with NaN is false, so NaN falls through to
  // `least`, whereas std::max(value, least) would hand the NaN back.
  return value > least ? value : least;
}

}  // namespace

NavigationBackend::NavigationBackend()
    : query_(dtAllocNavMeshQuery()),
      pathPolys_(kMaxPathPolys),
      straightPath_(static_cast<std::size_t>(kMaxPathPolys) * 3) {}

// Agents may outlive the backend, so their back pointers and handles are cleared here.
NavigationBackend::~NavigationBackend() {
  DropScene();
}

// Tries the cheapest source first: the mesh kept in memory, then the cache file, then a full bake.
// A failure leaves no mesh in use but does not touch kept_, so asking again for the kept boxes and
// settings still reuses that mesh.
bool NavigationBackend::Bake(std::span<const NavBox> boxes, const NavBakeSettings& settings,
                             std::string& error) {
  lastBakeNote_.clear();
  lastBakeFromCache_ = false;
  lastBakeReused_ = kept_ && kept_->settings == settings && std::ranges::equal(kept_->boxes, boxes);
  if (lastBakeReused_) {
    // Set before Use, because Use looks up the agents' destinations through NearestToGoal, which
    // reads climb_.
    climb_ = settings.agentMaxClimb;
    Use(kept_->mesh);
    return true;
  }
  std::shared_ptr<dtNavMesh> mesh;
  std::filesystem::path file;
  std::uint64_t key = 0;
  // Input that does not pass the check leaves `file` empty, which also turns off the write further
  // down.
  if (!cacheFolder_.empty() && CheckBakeInput(boxes, settings).empty()) {
    key = NavBakeKey(boxes, settings);
    file = NavCacheFile(cacheFolder_, key);
    mesh = FromCache(file, key);
    lastBakeFromCache_ = mesh != nullptr;
  }
  if (!mesh) {
    NavTiles tiles;
    if (!BakeNavTiles(boxes, settings, tiles, error)) {
      Use(nullptr);  // never the mesh of other boxes in their place
      return false;
    }
    std::string why;
    // A failed write does not fail the bake, it only leaves a note, and a note already left by
    // FromCache about an unusable file takes precedence.
    if (!file.empty() && cacheWritable_ && !WriteNavCache(file, key, tiles, why) &&
        lastBakeNote_.empty()) {
      lastBakeNote_ = "the baked mesh is not kept for the next run: " + why;
    }
    mesh = AssembleNavMesh(tiles, error);
    if (!mesh) {
      Use(nullptr);
      return false;
    }
  }
  climb_ = settings.agentMaxClimb;
  // The boxes are copied because the span does not own them and the next Bake compares against
  // them.
  kept_ = KeptMesh{{boxes.begin(), boxes.end()}, settings, std::move(mesh)};
  Use(kept_->mesh);
  return true;
}

std::shared_ptr<dtNavMesh> NavigationBackend::FromCache(const std::filesystem::path& file,
                                                        std::uint64_t key) {
  NavTiles tiles;
  std::string why;
  if (!ReadNavCache(file, key, tiles, why)) {
    if (!why.empty()) lastBakeNote_ = "the kept mesh " + file.string() + " " + why + ": baked anew";
    return nullptr;
  }
  std::string error;
  NavMeshPtr mesh = AssembleNavMesh(tiles, error);
  if (!mesh) {
    lastBakeNote_ = "the kept mesh " + file.string() + " is damaged (" + error + "): baked anew";
    return nullptr;
  }
  return std::shared_ptr<dtNavMesh>(std::move(mesh));
}

// Puts a mesh, or none, into service. The query must be bound to the new mesh before the crowd
// receives it and before any destination is looked up, since both work through that query.
void NavigationBackend::Use(std::shared_ptr<dtNavMesh> mesh) {
  mesh_ = std::move(mesh);
  if (mesh_ && (!query_ || dtStatusFailed(query_->init(mesh_.get(), kSearchNodes)))) {
    mesh_.reset();
  }
  crowd_.UseMesh(mesh_.get(), query_.get(), &filter_);
  // Each agent starts afresh on the new mesh, its destination taken to the new mesh too.
  for (Slot& slot : slots_) {
    if (slot.owner == nullptr) continue;
    slot.pending = false;
    if (slot.hasDestination) {
      // Polygon references belong to the mesh that issued them, so the old one is dropped and
      // looked up anew. Passing slot.destination as both input and output works because
      // NearestToGoal writes its result only after its searches are done.
      slot.destinationRef = 0;
      if (mesh_) {
        slot.destinationRef = NearestToGoal(slot.destination, slot.destination);
      }
      slot.hasDestination = slot.destinationRef != 0;
    }
    // Comes after the destination is settled: Place reads hasDestination to decide whether a new
    // path is to be planned.
    Place(slot, slot.owner->transform().position());
  }
}

void NavigationBackend::DropScene() {
  for (Slot& slot : slots_) {
    if (slot.owner == nullptr) continue;
    slot.owner->backend_ = nullptr;
    slot.owner->handle_ = -1;
    crowd_.Attach(Handle(slot), nullptr);
  }
  // Cleared only after the loop, since Handle works out a slot's number from its address within
  // slots_.
  slots_.clear();
  freeSlots_.clear();
  mesh_.reset();
  crowd_.UseMesh(nullptr, nullptr, &filter_);
}

// Most goals lie on the mesh or close by it, and the search of the placement box costs a fraction
// of the destination box's. What it finds within its narrowest half extent is the answer the
// larger search would give: any polygon outside the box is farther, also by Detour's measure,
// which counts a point straight above a polygon by its height less the climb.
dtPolyRef NavigationBackend::NearestToGoal(const Vec3& target, Vec3& nearest) const {
  dtPolyRef ref = 0;
  Vec3 found;
  // The shortcut holds only while the climb is at most 1. With a climb of 0.4, 2.0 - 0.4 = 1.6
  // passes. With 1.5, a polygon 2.1 straight above lies outside the small box yet counts as 0.6,
  // and could beat one found at 0.9.
  if (kPlacementReach[1] - climb_ >= kPlacementReach[0]) {
    query_->findNearestPoly(&target.x, kPlacementReach, &filter_, &ref, &found.x);
    if (ref != 0 && glm::distance(found, target) <= kPlacementReach[0]) {
      nearest = found;
      return ref;
    }
  }
  // Forgets a polygon the small box found too far away, so that it cannot pass for the answer of
  // the wider search.
  ref = 0;
  query_->findNearestPoly(&target.x, kDestinationReach, &filter_, &ref, &found.x);
  if (ref != 0) nearest = found;
  return ref;
}

// A new position makes the old corridor's start wrong, so a placed agent with a destination is
// marked for planning again. When placing fails the destination stays recorded, and a later
// successful Place takes it up.
bool NavigationBackend::Place(Slot& slot, const Vec3& position) {
  const bool placed = crowd_.Place(Handle(slot), position, kPlacementReach);
  slot.pending = placed && slot.hasDestination;
  return placed;
}

int NavigationBackend::FindPath(dtPolyRef start_ref, const Vec3& start, dtPolyRef goal_ref,
                                const Vec3& goal, Vec3& end) const {
  int count = 0;
  const dtStatus status = query_->findPath(start_ref, goal_ref, &start.x, &goal.x, &filter_,
                                           pathPolys_.data(), &count, kMaxPathPolys);
  // A partial path does not count as failed in Detour, so routes cut short by the node pool or the
  // buffer pass on to the end correction below.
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

// Clears `pending` before searching, so a goal without a path is not searched again every step.
// The corridor goes to the crowd at once because the next agent's search overwrites pathPolys_.
void NavigationBackend::AnswerPath(Slot& slot) {
  slot.pending = false;
  const int handle = Handle(slot);
  Vec3 end;
  const int count = FindPath(crowd_.polygon(handle), crowd_.position(handle), slot.destinationRef,
                             slot.destination, end);
  if (count == 0) {
    crowd_.ClearPath(handle);
    return;
  }
  crowd_.SetPath(handle, {pathPolys_.data(), static_cast<std::size_t>(count)}, end);
}

// Paths are answered together, before anyone moves, so that the searches run back to back. The
// agents and their nodes a few slots on are asked for ahead: with thousands of agents they are
// not in the cache.
void NavigationBackend::Step(float dt) {
  if (!mesh_) return;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i + kPrefetchAhead < slots_.size()) {
      PrefetchObject(slots_[i + kPrefetchAhead].owner);
      crowd_.PrefetchNode(static_cast<int>(i + kPrefetchAhead));
    }
    Slot& slot = slots_[i];
    // Agents off the mesh are passed over before their nodes are looked at, so moving the node
    // does not bring one back; Warp or a new mesh tries to place it again.
    if (!OnMesh(&slot)) continue;
    const int handle = Handle(slot);
    // Must precede the pending check: a node moved from outside is placed anew, which may set
    // `pending`, and the path is then planned from the new spot in this same step.
    if (crowd_.NodeMoved(handle) && !Place(slot, slot.owner->transform().position())) continue;
    if (slot.pending) AnswerPath(slot);
    crowd_.Configure(handle, SettingsOf(slot));
  }
  if (dt > 0.0f) crowd_.Update(dt);
}

MoverSettings NavigationBackend::SettingsOf(const Slot& slot) const {
  const NavAgent& owner = *slot.owner;
  MoverSettings settings;
  settings.speed = AtLeast(owner.speed, 0.0f);
  settings.acceleration = AtLeast(owner.acceleration, 0.0f);
  settings.angularSpeed = AtLeast(owner.angularSpeed, 0.0f);
  settings.stoppingDistance = AtLeast(owner.stoppingDistance, 0.0f);
  // Radius and height keep a small positive floor instead of zero: a radius of -1 becomes 0.01,
  // while a speed of -1 becomes 0.
  settings.radius = AtLeast(owner.radius, 0.01f);
  settings.height = AtLeast(owner.height, 0.01f);
  settings.updateRotation = owner.updateRotation;
  settings.avoidOthers = owner.avoidOthers;
  settings.stopped = slot.stopped;
  return settings;
}

// The owner check comes first because a handle given out by another backend would index an
// unrelated slot here.
NavigationBackend::Slot* NavigationBackend::SlotOf(const NavAgent& agent) {
  if (agent.backend_ != this || agent.handle_ < 0) return nullptr;
  return &slots_[static_cast<std::size_t>(agent.handle_)];
}

const NavigationBackend::Slot* NavigationBackend::SlotOf(const NavAgent& agent) const {
  if (agent.backend_ != this || agent.handle_ < 0) return nullptr;
  return &slots_[static_cast<std::size_t>(agent.handle_)];
}

// Freed numbers are used again before the table grows. Growth can move the slots in memory, so
// agents hold a number and not a pointer. An agent that cannot be placed stays joined, off the
// mesh.
void NavigationBackend::Join(NavAgent& agent) {
  if (agent.backend_ != nullptr) return;
  std::size_t handle = slots_.size();
  if (!freeSlots_.empty()) {
    handle = static_cast<std::size_t>(freeSlots_.back());
    freeSlots_.pop_back();
    slots_[handle] = Slot{};
  } else {
    slots_.emplace_back();
    crowd_.Reserve(static_cast<int>(slots_.size()));
  }
  Slot& slot = slots_[handle];
  slot.owner = &agent;
  agent.backend_ = this;
  agent.handle_ = static_cast<std::int32_t>(handle);
  crowd_.Attach(Handle(slot), &agent.transform());
  Place(slot, agent.transform().position());
}

// The vacated entry stays in slots_, so the other agents' numbers do not shift. The handle must go
// to freeSlots_ before it is reset to -1.
void NavigationBackend::Leave(NavAgent& agent) {
  Slot* slot = SlotOf(agent);
  if (slot == nullptr) return;
  crowd_.TakeOff(Handle(*slot));
  crowd_.Attach(Handle(*slot), nullptr);
  *slot = Slot{};
  freeSlots_.push_back(agent.handle_);
  agent.backend_ = nullptr;
  agent.handle_ = -1;
}

bool NavigationBackend::SetDestination(NavAgent& agent, const Vec3& target) {
  Slot* slot = SlotOf(agent);
  if (!OnMesh(slot)) return false;
  dtPolyRef ref = 0;
  Vec3 nearest;
  ref = NearestToGoal(target, nearest);
  if (ref == 0) return false;
  // The same goal again (a behaviour re-issuing its order each step): the path in hand serves.
  const Vec3 moved = nearest - slot->destination;
  // ResetPath leaves the old destination values in the slot, so matching them is not enough: a
  // path must also be in hand or pending. The limit is on the squared distance, so a shift of
  // 0.0005 gives 0.00000025 and counts as the same goal.
  if ((crowd_.hasPath(Handle(*slot)) || slot->pending) && ref == slot->destinationRef &&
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
  return OnMesh(slot) && crowd_.hasPath(Handle(*slot));
}

bool NavigationBackend::pathPending(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return slot != nullptr && slot->pending;
}

float NavigationBackend::remainingDistance(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return OnMesh(slot) ? crowd_.RemainingDistance(Handle(*slot)) : 0.0f;
}

bool NavigationBackend::isStopped(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return slot != nullptr && slot->stopped;
}

// Only recorded here, so isStopped answers at once while the crowd learns of it in the next Step.
void NavigationBackend::SetStopped(NavAgent& agent, bool stopped) {
  if (Slot* slot = SlotOf(agent)) slot->stopped = stopped;
}

// The record is cleared off the mesh too; otherwise a later Place would revive the destination.
void NavigationBackend::ResetPath(NavAgent& agent) {
  Slot* slot = SlotOf(agent);
  if (slot == nullptr) return;
  slot->hasDestination = false;
  slot->pending = false;
  if (OnMesh(slot)) crowd_.ClearPath(Handle(*slot));
}

bool NavigationBackend::Warp(NavAgent& agent, const Vec3& position) {
  Slot* slot = SlotOf(agent);
  return slot != nullptr && Place(*slot, position);
}

bool NavigationBackend::isOnNavMesh(const NavAgent& agent) const {
  return OnMesh(SlotOf(agent));
}

Vec3 NavigationBackend::velocity(const NavAgent& agent) const {
  const Slot* slot = SlotOf(agent);
  return OnMesh(slot) ? crowd_.velocity(Handle(*slot)) : Vec3(0.0f);
}

void NavigationBackend::SetVelocity(NavAgent& agent, const Vec3& velocity) {
  Slot* slot = SlotOf(agent);
  if (OnMesh(slot)) crowd_.SetVelocity(Handle(*slot), velocity);
}

bool NavigationBackend::SamplePosition(const Vec3& position, float maxDistance,
                                       Vec3& onMesh) const {
  // Written as a negated comparison so that NaN is refused along with negative distances.
  if (!mesh_ || !(maxDistance >= 0.0f)) return false;
  const float reach[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vec3 nearest;
  query_->findNearestPoly(&position.x, reach, &filter_, &ref, &nearest.x);
  // The search covers a box, whose corners reach beyond maxDistance: with a limit of 1, a point
  // offset by 0.9 in both x and z is about 1.27 away and is refused.
  if (ref == 0 || glm::distance(nearest, position) > maxDistance) return false;
  onMesh = nearest;
  return true;
}

// False does not mean `corners` is empty: a route that stops short of the goal's polygon still
// delivers its corners up to the nearest point reached.
bool NavigationBackend::CalculatePath(const Vec3& from, const Vec3& to,
                                      std::vector<Vec3>& corners) const {
  corners.clear();
  if (!mesh_) return false;
  dtPolyRef start_ref = 0;
  dtPolyRef goal_ref = 0;
  Vec3 start;
  Vec3 goal;
  query_->findNearestPoly(&from.x, kPlacementReach, &filter_, &start_ref, &start.x);
  goal_ref = NearestToGoal(to, goal);
  if (start_ref == 0 || goal_ref == 0) return false;
  Vec3 end;
  const int count = FindPath(start_ref, start, goal_ref, goal, end);
  if (count == 0) return false;
  const bool reached = pathPolys_[count - 1] == goal_ref;
  int points = 0;
  query_->findStraightPath(&start.x, &end.x, pathPolys_.data(), count, straightPath_.data(),
                           nullptr, nullptr, &points, kMaxPathPolys);
  // Each corner takes three consecutive floats, so corner 2 starts at index 6.
  for (int i = 0; i < points; ++i)
    corners.push_back(ToVec(&straightPath_[i * 3]));
  return reached;
}

}  // namespace fo
