// The directory of a level's NPCs, on the object "NPC Manager": every NPC's brain adds itself when
// it starts, and the kit takes it out at its death. It proposes targets (the nearest NPC of a
// faction the caller fights, or the player) and passes the player's move orders to his followers.
//
// Who fights whom:
//   faction 1 (the player's side)  NPCs of 2 and 3; the player only once he has attacked it
//   faction 2                      NPCs of 1 and 3; the player
//   faction 3                      NPCs of every faction but 3; the player
//   any other                      no NPC; the player
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/kit/NpcBrain.h"

namespace fo {

class Scene;

class NpcDirectory : public Component {
 public:
  FO_COMPONENT(NpcDirectory)

  static constexpr std::string_view kObjectName = "NPC Manager";
  // A low player is noticed only within this share of the sneak radius when prone.
  static constexpr float kProneNoticeFactor = 0.75f;

  std::vector<Ref<NpcBrain>> brains;  // in the order they were added

  void Describe(Fields& fields) override;

  // The directory on "NPC Manager", or null.
  static NpcDirectory* Find(const Scene& scene);
  // Whether an NPC of `faction` fights NPCs of `other`.
  static bool TargetsFaction(int faction, int other);

  void Add(NpcBrain& brain);
  // Keeps the order of the others (the first of two at the same distance wins).
  void Remove(const NpcBrain& brain);

  // Proposes the caller's next target: the nearest living NPC within `radius` of `position`
  // whose faction it fights, unless the player is nearer and within the radius at which the
  // caller notices him (smaller when he keeps low and has not been heard); a hunter always takes
  // the player. Writes into the caller only, and only when it picks something; no sight test
  // (the caller's next one decides). One pass over the list: the brains' places and factions
  // are read once a frame (and again after an Add or Remove), so a faction changed during a
  // frame counts from the next.
  void FindClosestTarget(NpcBrain& caller, const Vec3& position, float radius, int faction) const;
  // Every friendly NPC that follows the player or is on an ordered move runs to `point`.
  void MoveFollowers(const Vec3& point) const;

 private:
  struct Entry {
    NpcBrain* brain;
    Vec3 position;
    int faction;
  };

  static float NoticeRadius(const NpcBrain& caller, const PlayerPresence& player, float radius);
  const std::vector<Entry>& Entries() const;

  mutable std::vector<Entry> entries_;  // the living brains as this frame found them
  mutable std::uint64_t entriesFrame_ = 0;
  mutable bool entriesStale_ = true;
};

}  // namespace fo
