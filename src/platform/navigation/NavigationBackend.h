// Detour's side of the navigation service: the mesh in use and the last one baked (kept across
// scene loads), the queries on it, and the agents' records. Private to this folder.
//
// Paths are planned here, in full, at the step after a destination is set, and handed to the
// crowd (NavCrowd) as the corridor it walks. Detour's own crowd planner works through a queue of
// a hundred search steps a frame, which falls far behind when many agents re-plan every few
// tenths of a second.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/Navigation.h"

namespace fo {

class NavigationBackend {
 public:
  // The longest corridor an agent follows, in polygons.
  static constexpr int kMaxPathPolys = NavCrowd::kMaxPathPolys;

  NavigationBackend();
  ~NavigationBackend();
  NavigationBackend(const NavigationBackend&) = delete;
  NavigationBackend& operator=(const NavigationBackend&) = delete;

  bool Bake(std::span<const NavBox> boxes, const NavBakeSettings& settings, std::string& error);
  bool hasMesh() const { return mesh_ != nullptr; }
  bool lastBakeReused() const { return lastBakeReused_; }
  bool lastBakeFromCache() const { return lastBakeFromCache_; }
  const std::string& lastBakeNote() const { return lastBakeNote_; }
  void setCacheFolder(std::filesystem::path folder, bool writable) {
    cacheFolder_ = std::move(folder);
    cacheWritable_ = writable;
  }
  // Forgets every agent and the mesh in use; the baked mesh stays kept.
  void DropScene();

  bool SamplePosition(const Vec3& position, float maxDistance, Vec3& onMesh) const;
  bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;
  // Answers the path queries asked since the last step, then moves the agents by `dt` seconds
  // (none at 0) and writes their nodes.
  void Step(float dt);

  // The agents' side; an agent not joined gets the answers of one off the mesh.
  void Join(NavAgent& agent);
  void Leave(NavAgent& agent);
  bool SetDestination(NavAgent& agent, const Vec3& target);
  Vec3 destination(const NavAgent& agent) const;
  bool hasPath(const NavAgent& agent) const;
  bool pathPending(const NavAgent& agent) const;
  float remainingDistance(const NavAgent& agent) const;
  bool isStopped(const NavAgent& agent) const;
  void SetStopped(NavAgent& agent, bool stopped);
  void ResetPath(NavAgent& agent);
  bool Warp(NavAgent& agent, const Vec3& position);
  bool isOnNavMesh(const NavAgent& agent) const;
  Vec3 velocity(const NavAgent& agent) const;
  void SetVelocity(NavAgent& agent, const Vec3& velocity);

  // For benchmarks that set Detour's own queries against ours, on the same mesh.
  const dtNavMesh* mesh() const { return mesh_.get(); }
  const dtQueryFilter& filter() const { return filter_; }

 private:
  // What the agent asked for; where it is and how it moves is the crowd's, under the same
  // number.
  struct Slot {
    NavAgent* owner = nullptr;  // null: a free slot
    Vec3 destination{0.0f};     // on the mesh
    dtPolyRef destinationRef = 0;
    bool hasDestination = false;
    bool pending = false;
    bool stopped = false;
  };
  struct KeptMesh {
    std::vector<NavBox> boxes;
    NavBakeSettings settings;
    std::shared_ptr<dtNavMesh> mesh;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
  };

  Slot* SlotOf(const NavAgent& agent);
  const Slot* SlotOf(const NavAgent& agent) const;
  // The slot's number, which is also its agent's in the crowd.
  int Handle(const Slot& slot) const { return static_cast<int>(&slot - slots_.data()); }
  bool OnMesh(const Slot* slot) const { return slot != nullptr && crowd_.onMesh(Handle(*slot)); }
  void Use(std::shared_ptr<dtNavMesh> mesh);
  // The mesh from the cache folder, or null (with the note said when the file was no good).
  std::shared_ptr<dtNavMesh> FromCache(const std::filesystem::path& file, std::uint64_t key);
  bool Place(Slot& slot, const Vec3& position);
  // The polygon of the mesh point nearest `target` within the destination reach (0: none), and
  // that point into `nearest`.
  dtPolyRef NearestToGoal(const Vec3& target, Vec3& nearest) const;
  // A path of polygons into pathPolys_ and the point it ends at; the polygon count (0: none).
  int FindPath(dtPolyRef start_ref, const Vec3& start, dtPolyRef goal_ref, const Vec3& goal,
               Vec3& end) const;
  void AnswerPath(Slot& slot);
  MoverSettings SettingsOf(const Slot& slot) const;

  std::optional<KeptMesh> kept_;
  std::shared_ptr<dtNavMesh> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  NavCrowd crowd_;
  dtQueryFilter filter_;
  bool lastBakeReused_ = false;
  bool lastBakeFromCache_ = false;
  std::string lastBakeNote_;
  std::filesystem::path cacheFolder_;
  bool cacheWritable_ = true;
  float climb_ = 0.0f;  // the mesh's, as Detour's nearest-polygon search counts it
  std::vector<Slot> slots_;
  std::vector<int> freeSlots_;
  // Scratch space of the queries (const ones too), sized once.
  mutable std::vector<dtPolyRef> pathPolys_;
  mutable std::vector<float> straightPath_;
};

}  // namespace fo
