// The Bullet side of the physics service, private to this folder (and to the benchmark that
// measures it against Bullet's own queries).
//
// Every collider in the world has a record. A collider with no rigid body above it, and every
// trigger, is a collision object of its own (static until code moves it, then it follows its
// node). The other colliders of a rigid body are the children of that body's compound shape.
// Bullet objects carry their record's index in their user index, so a hit leads back to its
// collider without a search.
//
// A collider enabled is taken in at the world's next step or query, so that the size a caller
// writes right after adding it counts.
//
// Placements are mirrored lazily. The backend follows the node of every record (Transform tells it
// of each change at or above such a node), so it keeps the list of nodes that may have moved,
// each once; before a step or a query it looks at those only, and moves the records whose node
// has a newer stamp than the one they were placed at. A query's cost does not depend on how many
// colliders exist, and while nothing has moved the list is empty.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Services.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace fo {

class Engine;

enum class ColliderShape : std::uint8_t { kBox, kSphere, kCapsule, kCharacter };

// What a query takes part with.
struct QueryFilter {
  LayerMask mask = kAllLayers;
  bool triggers = false;
  // A collider left out of the query together with everything it ignores, by pair or by layer
  // (the character controller's own capsule); 0: none. A record index + 1.
  std::uint32_t self = 0;
  // Only colliders that move (see Mobile): what a trigger that never moves can be told of.
  bool mobileOnly = false;
};

class PhysicsBackend final : private PlacementFollower {
 public:
  explicit PhysicsBackend(const Vec3& gravity);
  ~PhysicsBackend();
  PhysicsBackend(const PhysicsBackend&) = delete;
  PhysicsBackend& operator=(const PhysicsBackend&) = delete;

  // Colliders and bodies come in when enabled on a shown object and leave when disabled, hidden
  // or removed. A collider that leaves while touching triggers reports its exits at once.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  // The collider's size, centre or trigger flag changed.
  void RefreshCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  // Everything leaves without reports (the scene is going).
  void Clear();

  // Bodies.
  btRigidBody* BulletBody(const RigidBody& body) const;

  // Queries. Rays and sweeps take a unit direction.
  bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance, RayHit* hit,
               const QueryFilter& filter);
  std::size_t RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance,
                         std::vector<RayHit>& hits, const QueryFilter& filter);
  // With `past_start_overlaps`, what the shape already overlaps where it starts is left out.
  bool Sweep(const btConvexShape& shape, const btTransform& start, const Vec3& direction,
             float max_distance, RayHit* hit, const QueryFilter& filter,
             bool past_start_overlaps = false);
  // Colliders overlapping the shape at that place, into `found` when given; returns how many
  // (with `found` null: 1 when anything overlaps).
  std::size_t Overlap(const btConvexShape& shape, const btTransform& place,
                      std::vector<Collider*>* found, const QueryFilter& filter);

  // The world box of a collider in the world.
  void Bounds(const Collider& collider, Vec3& min, Vec3& max);

  // Ignore pairs and layer pairs. A removed collider's pairs are forgotten.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  void ForgetCollider(const Collider& collider);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;
  void TakeLayerPairs(const PhysicsBackend& other) { layerCollides_ = other.layerCollides_; }

  // The character controller's move; see CharacterController::Move.
  CollisionFlags MoveCharacter(CharacterController& character, const Vec3& motion, bool& grounded);
  // Whether the controller's capsule could grow to `height` where it stands.
  bool CharacterFits(const CharacterController& character, float height);

  // Advances the world by the frame's game time in fixed steps and reports trigger contacts.
  void Advance(float scaled_dt);
  void setGravity(const Vec3& gravity) { gravity_ = gravity; }

  // Takes in the colliders enabled since, and moves the records whose nodes moved since they
  // were placed. Costs a look at each node marked since the last sync, once. A node a placement
  // batch set is placed when the batch ends (its chain is in the cache then), and only looked at
  // again here if it moved once more.
  void SyncMoved();
  btDiscreteDynamicsWorld& bulletWorld() { return world_; }
  std::size_t colliderCount() const { return colliders_.size() - freeColliders_.size(); }
  // How many nodes the syncs have looked at so far, and how many are marked for the next one.
  std::uint64_t nodesSynced() const { return nodesSynced_; }
  std::size_t nodesMarked() const { return marked_.size(); }

  // The end of a list of records (and an index of none).
  static constexpr std::uint32_t kNoRecord = ~std::uint32_t{0};

 private:
  struct ColliderRecord {
    Collider* collider = nullptr;  // null: a free slot
    std::uint32_t self = 0;        // this record's index
    ColliderShape kind = ColliderShape::kBox;
    bool trigger = false;
    bool pending = false;  // enabled, not yet taken into the Bullet world
    std::unique_ptr<btConvexInternalShape> shape;
    std::unique_ptr<btCollisionObject> object;  // null while a child of a body's compound
    std::uint32_t body = 0;                     // body record + 1 while a compound child
    int child = -1;
    RigidBody* owner = nullptr;            // the body above it, when it was placed
    std::uint64_t stamp = 0;               // the placement stamp it was placed at
    Vec3 scale{1.0f};                      // the node scale the shape was sized for
    std::uint32_t nextOnNode = kNoRecord;  // the next collider record of the same node
    // The box the broadphase holds for a standalone object once it moved: larger than the
    // object, so that most moves stay inside it and leave the broadphase's tree alone.
    bool boxed = false;
    btVector3 boxLow{0, 0, 0};
    btVector3 boxHigh{0, 0, 0};
  };
  struct BodyRecord {
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::uint32_t> children;  // collider record per compound child
    std::uint64_t stamp = 0;
    bool kinematic = false;
    // The settings the Bullet body was last given.
    float mass = 0.0f, drag = -1.0f, angularDrag = -1.0f;
    bool useGravity = true;
    // A kinematic body's way over this frame's steps.
    btTransform stepFrom = btTransform::getIdentity();
    btTransform stepTo = btTransform::getIdentity();
    std::uint32_t nextOnNode = kNoRecord;  // the next body record of the same node
  };
  // A node some records stand on, and those records (chained through their nextOnNode).
  struct FollowedNode {
    Transform* node = nullptr;  // null: a free entry
    std::uint32_t firstCollider = kNoRecord;
    std::uint32_t firstBody = kNoRecord;
    bool marked = false;  // in marked_
    bool stale = false;   // marked since its records were last placed
  };
  // Bullet's world, with its passes over every collision object each step narrowed to the
  // bodies that move: the thousands of colliders without a body (hit zones, level boxes) are
  // asleep to Bullet, have no motion to save, take no part in islands, and their boxes are kept
  // by the backend.
  class BodiesWorld final : public btDiscreteDynamicsWorld {
   public:
    BodiesWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* configuration);
    void saveKinematicState(btScalar time_step) override;
    void updateAabbs() override;
  };
  class BodyIslands;
  struct TriggerPair {
    std::uint64_t low = 0, high = 0;  // the colliders' object ids, low first
    Collider* lowCollider = nullptr;
    Collider* highCollider = nullptr;
    friend bool operator<(const TriggerPair& a, const TriggerPair& b) {
      return a.low != b.low ? a.low < b.low : a.high < b.high;
    }
    friend bool operator==(const TriggerPair& a, const TriggerPair& b) {
      return a.low == b.low && a.high == b.high;
    }
  };
  enum class TriggerEvent : std::uint8_t { kEnter, kStay, kExit };
  struct PendingEvent {
    TriggerEvent event;
    TriggerPair pair;  // colliders nulled when one leaves before the report
  };

  class Dispatcher;
  friend class Dispatcher;
  friend struct RayCallback;
  friend struct SweepCallback;
  template <typename Visit>
  friend struct ContactVisitor;

  // Records.
  std::uint32_t NewColliderRecord();
  void TakeIn(std::uint32_t index);
  ColliderRecord& RecordOf(const Collider& collider) { return colliders_[collider.handle_ - 1]; }
  BodyRecord& RecordOf(const RigidBody& body) { return bodies_[body.handle_ - 1]; }
  // The collider an object's hit names: the object's own, or its compound's child `child`.
  std::uint32_t ColliderAt(const btCollisionObject& object, int child) const;
  std::uint32_t ColliderAt(const btCollisionObject& object,
                           const btCollisionWorld::LocalShapeInfo* shape) const {
    return ColliderAt(object, shape != nullptr ? shape->m_triangleIndex : -1);
  }
  bool Passes(std::uint32_t record, const QueryFilter& filter) const;
  bool MayPass(const btCollisionObject& object, const QueryFilter& filter) const;
  bool ObjectsCollide(const btCollisionObject& a, const btCollisionObject& b) const;
  bool PairIgnored(std::uint64_t a, std::uint64_t b) const;
  RigidBody* BodyOf(const ColliderRecord& record) const;
  float Reach(const Vec3& origin, float max_distance) const;
  RayHit MakeHit(std::uint32_t record, const btVector3& point, const btVector3& normal,
                 float distance) const;
  // Calls visit(record, contact point, whether `object` is the point's first object) for every
  // collider touching `object` that passes the filter.
  template <typename Visit>
  void VisitContacts(btCollisionObject& object, const QueryFilter& filter, Visit&& visit);

  // Following nodes. A record joins its node's entry when it goes into the Bullet world and
  // leaves it when it goes out; the last to leave ends the following.
  void PlacementMarked(std::uint32_t token) override;
  void PlacementSettled(std::uint32_t token) override;
  FollowedNode& EntryFor(Transform& node);
  void ReleaseIfUnused(std::uint32_t token);
  void FollowCollider(std::uint32_t index);
  void UnfollowCollider(std::uint32_t index);
  void FollowBody(std::uint32_t index);
  void UnfollowBody(std::uint32_t index);
  // Places a node's records if it was marked since they were last placed.
  void SyncIfStale(FollowedNode& entry);
  void SyncNode(FollowedNode& entry);
  void SyncBody(BodyRecord& record);

  // Shapes and placements. SizeShape tells whether the shape changed.
  bool SizeShape(ColliderRecord& record, const Vec3& scale);
  btTransform ShapePlacement(const ColliderRecord& record, Vec3* scale) const;
  btTransform BodyPlacement(const RigidBody& body) const;
  void MakeStandalone(std::uint32_t index);
  void MakeChild(std::uint32_t index, std::uint32_t body_index);
  void DetachChild(std::uint32_t index);
  void PlaceRecord(std::uint32_t index);
  // Hands the broadphase a standalone object's box where it has moved out of the one it holds,
  // or `anew` (its shape changed).
  void Rebox(ColliderRecord& record, bool anew);
  void CleanPairs(btCollisionObject& object);
  void RefreshBodyShape(BodyRecord& body);
  void ConfigureBody(BodyRecord& body);
  void AddRigidToWorld(BodyRecord& body);

  // Steps.
  void Step(int index, int count);
  bool Mobile(const ColliderRecord& record) const;
  static TriggerPair MakePair(Collider& a, Collider& b);
  void WriteBodyNodes();
  void FindTriggerContacts();
  void ReportTriggers();
  void ForgetTriggerPairs(const Collider& leaving, std::vector<TriggerPair>& exits);
  void Report(TriggerEvent event, Collider& a, Collider& b);

  // Character moves.
  struct PieceMove;
  struct PieceTry;
  CollisionFlags MovePiece(CharacterController& character, std::uint32_t record, btTransform& place,
                           const Vec3& motion, bool& grounded);
  PieceTry TryPiece(const PieceMove& move, float step_up, btTransform& place);
  void RecoverFromPenetration(std::uint32_t record, btTransform& place);
  bool StandsOnEdge(const RayHit& hit, const Vec3& centre, float walkable,
                    const QueryFilter& filter);

  btDefaultCollisionConfiguration configuration_;
  std::unique_ptr<Dispatcher> dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  BodiesWorld world_;
  btEmptyShape emptyShape_;

  std::vector<ColliderRecord> colliders_;
  std::vector<std::uint32_t> freeColliders_;
  std::vector<BodyRecord> bodies_;
  std::vector<std::uint32_t> freeBodies_;
  std::vector<std::uint32_t> triggers_;  // the records of the triggers in the world
  std::vector<std::uint32_t> pending_;
  std::vector<std::uint32_t> startOverlaps_;  // a sweep's scratch
  std::vector<FollowedNode> followed_;        // by token
  std::vector<std::uint32_t> freeFollowed_;
  std::vector<std::uint32_t> marked_;  // tokens of the nodes marked since the last sync
  std::uint64_t nodesSynced_ = 0;

  std::vector<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs_;  // sorted, low id first
  std::array<LayerMask, 32> layerCollides_;

  std::vector<TriggerPair> touching_;  // sorted
  std::vector<TriggerPair> found_;
  std::vector<PendingEvent> events_;

  Vec3 gravity_;
  Vec3 worldGravity_{0.0f};
  double accumulator_ = 0.0;
};

// Hands the colliders behind each contact point of a contact test to a visitor.
template <typename Visit>
struct ContactVisitor final : btCollisionWorld::ContactResultCallback {
  ContactVisitor(const PhysicsBackend& backend, const btCollisionObject& probe,
                 const QueryFilter& filter, Visit& visit)
      : backend_(backend), probe_(probe), filter_(filter), visit_(visit) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return backend_.MayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter_);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int first_index, const btCollisionObjectWrapper* second, int,
                           int second_index) override {
    const bool probe_first = first->getCollisionObject() == &probe_;
    const btCollisionObjectWrapper* other = probe_first ? second : first;
    const std::uint32_t record =
        backend_.ColliderAt(*other->getCollisionObject(), probe_first ? second_index : first_index);
    if (backend_.Passes(record, filter_)) visit_(record, point, probe_first);
    return 0.0f;
  }

 private:
  const PhysicsBackend& backend_;
  const btCollisionObject& probe_;
  const QueryFilter& filter_;
  Visit& visit_;
};

template <typename Visit>
void PhysicsBackend::VisitContacts(btCollisionObject& object, const QueryFilter& filter,
                                   Visit&& visit) {
  ContactVisitor<std::remove_reference_t<Visit>> visitor(*this, object, filter, visit);
  world_.contactTest(&object, visitor);
}

// The Bullet side of the world a component's scene runs in, or null when the run has none.
inline PhysicsBackend* BackendOf(const Component& component) {
  PhysicsWorld* world = component.services().physics;
  return world != nullptr ? &world->backend() : nullptr;
}

inline btVector3 ToBullet(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vec3 FromBullet(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat FromBullet(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace fo
