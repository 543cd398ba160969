// The world's records, how they are placed from their nodes, the bodies, the fixed steps and
// the trigger reports. Queries are in PhysicsQueries.cpp, the character mover in
// PhysicsCharacter.cpp.
#include "platform/physics/PhysicsBackend.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMemory.h"

namespace fo {
namespace {

// At start-up, before any world exists.
const bool kBulletMemoryRecycled = (UseRecycledBulletMemory(), true);

// What a collision object's user index names (its second user index says which).
constexpr int kColliderObject = 0;
constexpr int kBodyObject = 1;

// Broadphase groups. Dynamic bodies pair with everything that blocks; static and kinematic
// objects only with dynamic bodies (so level geometry costs nothing per step); triggers with
// nothing, since each step tests them directly.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// Beyond this many steps in one frame (a stall), the rest of the frame's time is dropped.
constexpr int kMaxStepsPerFrame = 20;
// Floor for half extents and radii, so a zero size or a node scaled to zero still gives a shape
// with some volume.
constexpr float kSmallestExtent = 1e-4f;
// Bullet reads a mass of exactly 0 as a static object, so a dynamic body is never given less than
// this.
constexpr float kSmallestMass = 1e-4f;
// Bodies slower than this (m/s, rad/s) for two seconds fall asleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// Shapes are resized in place, so that a crouching capsule allocates nothing. A box keeps its
// margin inside its extents, as Bullet's constructor sets it up.
void ResizeBox(btBoxShape& box, const btVector3& half_extents) {
  // The default margin goes back first because setSafeMargin only ever lowers it: a box that was
  // once thin would otherwise keep its thin margin after growing.
  box.setMargin(CONVEX_DISTANCE_MARGIN);
  box.setSafeMargin(half_extents);
  const btScalar margin = box.getMargin();
  // The stored dimensions leave the margin out. Half extents of 1 keep the 0.04 margin and store
  // 0.96; half extents of 0.2 take a tenth of that, 0.02, and store 0.18.
  box.setImplicitShapeDimensions(half_extents - btVector3(margin, margin, margin));
}

// Gives access to Bullet's protected dimensions so one capsule can be resized in place. The axis
// is Y, and half_height covers the straight part only, without the round caps.
class CapsuleShape final : public btCapsuleShape {
 public:
  CapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}
  void Resize(btScalar radius, btScalar half_height) {
    m_implicitShapeDimensions.setValue(radius, half_height, radius);
    m_collisionMargin = radius;  // a capsule's whole radius is its margin
  }
};

float MaxAbs(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

// Bullet's damping scales velocity by (1 - d)^dt; a drag of k slows a body by 1 / (1 + k dt)
// each step.
float DampingFor(float drag) {
  // Written as a negation so that a NaN drag also ends up as no damping.
  if (!(drag > 0.0f)) return 0.0f;
  const double step = PhysicsWorld::kFixedStep;
  // Solves (1 - d)^step = 1 / (1 + k * step) for d. If the step were 0.02, a drag of 1 would give
  // 1 - 1.02^-50, about 0.63.
  const double per_second = std::pow(1.0 + drag * step, -1.0 / step);
  return static_cast<float>(std::clamp(1.0 - per_second, 0.0, 1.0));
}

// The newest placement stamp between a node and an ancestor (the ancestor's own left out).
std::uint64_t StampBelow(const GameObject& object, const GameObject& ancestor) {
  // Stays 0 when the object is the ancestor itself, so a collider on its body's own node never
  // looks as if it had moved against that body.
  std::uint64_t newest = 0;
  for (const GameObject* node = &object; node != nullptr && node != &ancestor;
       node = node->parent()) {
    newest = std::max(newest, node->transform().changeStamp());
  }
  return newest;
}

btTransform Interpolate(const btTransform& from, const btTransform& to, btScalar t) {
  btTransform result;
  result.setOrigin(from.getOrigin().lerp(to.getOrigin(), t));
  result.setRotation(from.getRotation().slerp(to.getRotation(), t));
  return result;
}

}  // namespace

// Pairs of bodies are filtered by layer pairs and ignore pairs each step, so a layer change or
// a new ignore pair takes effect at once.
class PhysicsBackend::Dispatcher final : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* configuration, const PhysicsBackend& backend)
      : btCollisionDispatcher(configuration), backend_(backend) {}
  // Bullet's own test runs first, being cheaper than the walk over both objects' colliders in
  // ObjectsCollide.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && backend_.ObjectsCollide(*a, *b);
  }

 private:
  const PhysicsBackend& backend_;
};

void PhysicsBackend::BodiesWorld::saveKinematicState(btScalar time_step) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    if (body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject())
      body.saveKinematicState(time_step);
  }
}

void PhysicsBackend::BodiesWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isActive()) updateSingleAabb(body);
  }
}

// Bullet's island passes, over the bodies alone: every other object in this world is static,
// and to Bullet a static object only ever has no island (its tag stays at -1, as made) and no
// solver body. The bodies are numbered in the order of the world's object list, as Bullet numbers
// them, so the islands, their order and so the solver's order are Bullet's own.
class PhysicsBackend::BodyIslands final : public btSimulationIslandManager {
 public:
  explicit BodyIslands(btDiscreteDynamicsWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    TakeBodiesInWorldOrder();
    int index = 0;
    for (btRigidBody* body : ordered_) {
      if (!body->isStaticOrKinematicObject()) body->setIslandTag(index++);
      body->setCompanionId(-1);
      body->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  // Between the two passes of a step no body comes or goes: the order taken above holds.
  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btRigidBody* body : ordered_) {
      if (body->isStaticOrKinematicObject()) {
        body->setIslandTag(-1);
        body->setCompanionId(-2);
        continue;
      }
      body->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
      body->setCompanionId(-1);
      ++index;
    }
  }

 private:
  void TakeBodiesInWorldOrder() {
    const btAlignedObjectArray<btRigidBody*>& bodies = world_.getNonStaticRigidBodies();
    ordered_.clear();  // keeps its room: a steady step reaches no heap
    for (int i = 0; i < bodies.size(); ++i)
      ordered_.push_back(bodies[i]);
    // Nearly always in order already: bodies join both lists at the end.
    std::sort(ordered_.begin(), ordered_.end(), [](const btRigidBody* a, const btRigidBody* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
  }

  btDiscreteDynamicsWorld& world_;
  std::vector<btRigidBody*> ordered_;
};

PhysicsBackend::BodiesWorld::BodiesWorld(btDispatcher* dispatcher,
                                         btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver,
                                         btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
  // The world frees its island manager as it made it (a virtual destructor, Bullet's memory).
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(*this);
}

// The dispatcher is handed this object while it is still being built, which works because its
// constructor only stores the reference.
PhysicsBackend::PhysicsBackend(const Vec3& gravity)
    : dispatcher_(std::make_unique<Dispatcher>(&configuration_, *this)),
      world_(dispatcher_.get(), &broadphase_, &solver_, &configuration_),
      gravity_(gravity) {
  world_.setForceUpdateAllAabbs(false);  // sleeping and static objects keep their boxes
  layerCollides_.fill(kAllLayers);
  world_.setGravity(ToBullet(gravity_));
  // gravity_ is the wanted value and worldGravity_ the one Bullet was last given; Step compares
  // them to notice a change.
  worldGravity_ = gravity_;
}

PhysicsBackend::~PhysicsBackend() {
  Clear();
}

void PhysicsBackend::Clear() {
  for (ColliderRecord& record : colliders_) {
    if (record.collider == nullptr) continue;
    if (record.object) world_.removeCollisionObject(record.object.get());
    record.collider->handle_ = 0;
  }
  for (BodyRecord& record : bodies_) {
    if (record.body == nullptr) continue;
    world_.removeRigidBody(record.rigid.get());
    record.body->handle_ = 0;
  }
  colliders_.clear();
  freeColliders_.clear();
  bodies_.clear();
  freeBodies_.clear();
  triggers_.clear();
  pending_.clear();
  touching_.clear();
  found_.clear();
  for (PendingEvent& pending : events_)
    pending.pair.lowCollider = pending.pair.highCollider = nullptr;
  ignoredPairs_.clear();
  for (FollowedNode& entry : followed_) {
    if (entry.node != nullptr) entry.node->Unfollow();
  }
  followed_.clear();
  freeFollowed_.clear();
  marked_.clear();
  accumulator_ = 0.0;
}

// ---- Records -------------------------------------------------------------------------------

std::uint32_t PhysicsBackend::NewColliderRecord() {
  if (!freeColliders_.empty()) {
    const std::uint32_t index = freeColliders_.back();
    freeColliders_.pop_back();
    return index;
  }
  // This may move all records in memory. AddCollider therefore takes its reference only after this
  // method has returned.
  colliders_.emplace_back();
  // Room to free every record later: switching colliders off (a soldier's death) reaches no heap.
  if (freeColliders_.capacity() < colliders_.capacity()) {
    freeColliders_.reserve(colliders_.capacity());
  }
  return static_cast<std::uint32_t>(colliders_.size() - 1);
}

// Turns a Bullet hit back into a collider record. A standalone object names its record directly; a
// body names its BodyRecord, whose children list has the same order as the compound's child
// shapes.
std::uint32_t PhysicsBackend::ColliderAt(const btCollisionObject& object, int child) const {
  const auto index = static_cast<std::uint32_t>(object.getUserIndex());
  if (object.getUserIndex2() == kColliderObject) return index;
  const BodyRecord& body = bodies_[index];
  if (child < 0 || static_cast<std::size_t>(child) >= body.children.size()) {
    // A compound hit without a child index has one child to name, or none.
    return body.children.size() == 1 ? body.children[0] : kNoRecord;
  }
  return body.children[static_cast<std::size_t>(child)];
}

namespace {
// Orders the two ids so that (7, 3) and (3, 7) give the same key, (3, 7).
std::pair<std::uint64_t, std::uint64_t> PairKey(std::uint64_t a, std::uint64_t b) {
  return a < b ? std::pair(a, b) : std::pair(b, a);
}
}  // namespace

// The binary search relies on IgnoreCollision keeping the list sorted. The key holds ids and not
// record indices, so an ignore pair outlives a collider's removal from the world.
bool PhysicsBackend::PairIgnored(std::uint64_t a, std::uint64_t b) const {
  return !ignoredPairs_.empty() &&
         std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), PairKey(a, b));
}

bool PhysicsBackend::Passes(std::uint32_t index, const QueryFilter& filter) const {
  if (index == kNoRecord) return false;
  const ColliderRecord& record = colliders_[index];
  if (record.collider == nullptr) return false;
  const int layer = record.collider->gameObject().layer();
  if ((filter.mask & LayerBit(layer)) == 0) return false;
  if (record.trigger && !filter.triggers) return false;
  if (filter.mobileOnly && !Mobile(record)) return false;
  if (filter.self == 0) return true;
  if (index == filter.self - 1) return false;
  const Collider& self = *colliders_[filter.self - 1].collider;
  return LayersCollide(self.gameObject().layer(), layer) &&
         !PairIgnored(self.id(), record.collider->id());
}

// A coarse test on a whole object, ahead of the exact one in Passes. It may let through a body of
// which no child passes in the end.
bool PhysicsBackend::MayPass(const btCollisionObject& object, const QueryFilter& filter) const {
  // A body's children are judged one by one as they are hit.
  if (object.getUserIndex2() == kBodyObject) return true;
  return Passes(static_cast<std::uint32_t>(object.getUserIndex()), filter);
}

bool PhysicsBackend::ObjectsCollide(const btCollisionObject& a, const btCollisionObject& b) const {
  // Gives both kinds of object the same form, a list of record indices. A standalone collider is a
  // list of one, pointing at its record's own self field. A body without children gives an empty
  // list and so collides with nothing.
  const auto children = [this](const btCollisionObject& object) {
    const auto index = static_cast<std::uint32_t>(object.getUserIndex());
    return object.getUserIndex2() == kBodyObject
               ? std::span<const std::uint32_t>(bodies_[index].children)
               : std::span<const std::uint32_t>(&colliders_[index].self, 1);
  };
  // Two objects touch when any of their colliders may touch each other.
  for (std::uint32_t first : children(a)) {
    const Collider& one = *colliders_[first].collider;
    for (std::uint32_t second : children(b)) {
      const Collider& other = *colliders_[second].collider;
      if (LayersCollide(one.gameObject().layer(), other.gameObject().layer()) &&
          !PairIgnored(one.id(), other.id())) {
        return true;
      }
    }
  }
  return false;
}

// A solid child knows its body through the body handle. A trigger stays outside the compound and
// knows it only through owner.
RigidBody* PhysicsBackend::BodyOf(const ColliderRecord& record) const {
  return record.body != 0 ? bodies_[record.body - 1].body : record.owner;
}

// ---- Ignore pairs and layer pairs ------------------------------------------------------------

void PhysicsBackend::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  // Inserting at the lower bound keeps the list sorted and free of duplicates; ignoring a pair
  // twice or restoring one that was not ignored changes nothing.
  const auto pair = PairKey(a.id(), b.id());
  auto at = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), pair);
  const bool present = at != ignoredPairs_.end() && *at == pair;
  if (ignore && !present) ignoredPairs_.insert(at, pair);
  if (!ignore && present) ignoredPairs_.erase(at);
}

bool PhysicsBackend::IsIgnoringCollision(const Collider& a, const Collider& b) const {
  return PairIgnored(a.id(), b.id());
}

// RemoveCollider leaves the ignore pairs alone, so they last while a collider is switched off and
// on. This is what drops them, for every pair the id is part of.
void PhysicsBackend::ForgetCollider(const Collider& collider) {
  const std::uint64_t id = collider.id();
  std::erase_if(ignoredPairs_,
                [id](const auto& pair) { return pair.first == id || pair.second == id; });
}

void PhysicsBackend::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Each layer is one bit of a 32-bit mask, so numbers outside 0 to 31 are turned away without
  // effect.
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    // Both directions are written, which lets LayersCollide read just one. For layers 3 and 5, bit
    // 5 of mask 3 and bit 3 of mask 5 are cleared.
    layerCollides_[a] &= ~LayerBit(b);
    layerCollides_[b] &= ~LayerBit(a);
  } else {
    layerCollides_[a] |= LayerBit(b);
    layerCollides_[b] |= LayerBit(a);
  }
}

// Nothing is checked here: both layers must already be in 0 to 31.
bool PhysicsBackend::LayersCollide(int a, int b) const {
  return (layerCollides_[a] & LayerBit(b)) != 0;
}

// ---- Shapes and placements -----------------------------------------------------------------

bool PhysicsBackend::SizeShape(ColliderRecord& record, const Vec3& scale) {
  // Remembered so that PlaceRecord can skip the resizing when a node has moved without changing
  // scale.
  record.scale = scale;
  const btVector3 before = record.shape->getImplicitShapeDimensions();
  const btScalar margin_before = record.shape->getMargin();
  const Collider& collider = *record.collider;
  switch (record.kind) {
    case ColliderShape::kBox: {
      // Mirrored nodes have negative scales, hence the absolute value: a size of 2 at scale -1
      // gives a half extent of 1.
      const Vec3 half =
          glm::max(glm::abs(static_cast<const BoxCollider&>(collider).size * scale) * 0.5f,
                   Vec3(kSmallestExtent));
      ResizeBox(static_cast<btBoxShape&>(*record.shape), ToBullet(half));
      break;
    }
    case ColliderShape::kSphere: {
      // A sphere cannot be stretched, so the largest of the three scales sets its radius: scales
      // of 1, 3 and 2 triple it.
      const float radius = static_cast<const SphereCollider&>(collider).radius *
                           std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
      static_cast<btSphereShape&>(*record.shape)
          .setUnscaledRadius(std::max(radius, kSmallestExtent));
      break;
    }
    case ColliderShape::kCapsule:
    case ColliderShape::kCharacter: {
      float radius = 0.0f;
      float height = 0.0f;
      if (record.kind == ColliderShape::kCapsule) {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        radius = capsule.radius;
        height = capsule.height;
      } else {
        const auto& character = static_cast<const CharacterController&>(collider);
        radius = character.radius;
        height = character.height;
      }
      // The radius follows the wider of the two sideways scales, the height only the upright one.
      radius = std::max(radius * MaxAbs(scale.x, scale.z), kSmallestExtent);
      height *= std::abs(scale.y);
      // The collider's height includes both caps, while Resize wants half of the straight part.
      // Height 1.8 and radius 0.3 give 0.6. A height of 0.5 with that radius would give -0.05,
      // which becomes 0 and leaves a sphere.
      static_cast<CapsuleShape&>(*record.shape)
          .Resize(radius, std::max(height * 0.5f - radius, 0.0f));
      break;
    }
  }
  return record.shape->getImplicitShapeDimensions() != before ||
         record.shape->getMargin() != margin_before;
}

btTransform PhysicsBackend::ShapePlacement(const ColliderRecord& record, Vec3* scale) const {
  const Transform::WorldPlacement world = record.collider->transform().world();
  Quat rotation = world.rotation;
  const Vec3 node_scale = world.scale;
  Vec3 centre = world.position + rotation * (node_scale * record.collider->center);
  if (record.kind == ColliderShape::kCharacter) {
    // Upright whatever its node's turn, standing on its node's position + center.
    const auto& character = static_cast<const CharacterController&>(*record.collider);
    centre += kUp * (character.height * std::abs(node_scale.y) * 0.5f);
    rotation = IdentityRotation();
  }
  if (scale != nullptr) *scale = node_scale;
  return btTransform(ToBullet(rotation), ToBullet(centre));
}

// A body's centre of mass is its node's origin, so this is also the frame in which its children's
// places are given. The node's scale is left out and goes into the child shapes instead.
btTransform PhysicsBackend::BodyPlacement(const RigidBody& body) const {
  const Transform& node = body.transform();
  return btTransform(ToBullet(node.rotation()), ToBullet(node.position()));
}

// Prepares only the record and its shape. The collider enters the Bullet world at the next
// SyncMoved, through TakeIn, with the placement and settings it has by then. Adding it a second
// time does nothing.
void PhysicsBackend::AddCollider(Collider& collider) {
  if (collider.handle_ != 0) return;
  const std::uint32_t index = NewColliderRecord();
  ColliderRecord& record = colliders_[index];
  record.collider = &collider;
  record.self = index;
  // The kind chosen here decides the static casts in SizeShape and ShapePlacement. Whatever
  // matches none of the first three is treated as a BoxCollider. The starting sizes do not matter,
  // since SizeShape runs before the shape is used.
  if (dynamic_cast<const CharacterController*>(&collider) != nullptr) {
    record.kind = ColliderShape::kCharacter;
    record.shape = std::make_unique<CapsuleShape>();
  } else if (dynamic_cast<const CapsuleCollider*>(&collider) != nullptr) {
    record.kind = ColliderShape::kCapsule;
    record.shape = std::make_unique<CapsuleShape>();
  } else if (dynamic_cast<const SphereCollider*>(&collider) != nullptr) {
    record.kind = ColliderShape::kSphere;
    record.shape = std::make_unique<btSphereShape>(0.5f);
  } else {
    record.kind = ColliderShape::kBox;
    record.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
  }
  record.pending = true;
  // Handles are the index plus one, so that 0 can mean not in the world.
  collider.handle_ = index + 1;
  pending_.push_back(index);
}

void PhysicsBackend::TakeIn(std::uint32_t index) {
  ColliderRecord& record = colliders_[index];
  Collider& collider = *record.collider;
  record.pending = false;
  record.trigger = collider.isTrigger && record.kind != ColliderShape::kCharacter;
  record.owner = nullptr;
  RigidBody* owner =
      record.kind == ColliderShape::kCharacter ? nullptr : collider.attachedRigidbody();
  if (owner != nullptr && owner->handle_ != 0) record.owner = owner;
  if (record.owner != nullptr && !record.trigger) {
    MakeChild(index, record.owner->handle_ - 1);
  } else {
    MakeStandalone(index);
  }
  if (record.trigger) triggers_.push_back(index);
  FollowCollider(index);
}

void PhysicsBackend::MakeStandalone(std::uint32_t index) {
  ColliderRecord& record = colliders_[index];
  Vec3 scale;
  const btTransform place = ShapePlacement(record, &scale);
  SizeShape(record, scale);
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setWorldTransform(place);
  object->setUserIndex(static_cast<int>(index));
  object->setUserIndex2(kColliderObject);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object->setCollisionFlags(flags);
  object->setActivationState(ISLAND_SLEEPING);  // its box is updated only when it moves
  world_.addCollisionObject(object.get(), record.trigger ? kTriggerGroup : kStaticGroup,
                            record.trigger ? 0 : kDynamicGroup);
  record.object = std::move(object);
  record.boxed = false;  // the box Bullet gave it, until it moves
  record.body = 0;
  record.child = -1;
  record.stamp = record.collider->transform().worldChangeStamp();
}

void PhysicsBackend::MakeChild(std::uint32_t index, std::uint32_t body_index) {
  ColliderRecord& record = colliders_[index];
  BodyRecord& body = bodies_[body_index];
  // A collider that already stood alone leaves the world before its object is destroyed, since the
  // world keeps a plain pointer to it.
  if (record.object) {
    world_.removeCollisionObject(record.object.get());
    record.object.reset();
  }
  Vec3 scale;
  const btTransform place = ShapePlacement(record, &scale);
  SizeShape(record, scale);
  // The child's place relative to its body: with the body at x = 10 and the collider at x = 12,
  // neither turned, it is x = 2. The shape is sized first because the compound takes its bounds
  // from it here. The record goes on owning the shape.
  body.compound->addChildShape(BodyPlacement(*body.body).inverse() * place, record.shape.get());
  // Read before the push below, so it equals the index the compound has just given this shape. The
  // two lists must keep the same order.
  record.child = static_cast<int>(body.children.size());
  record.body = body_index + 1;
  record.owner = body.body;
  record.stamp = StampBelow(record.collider->gameObject(), body.body->gameObject());
  body.children.push_back(index);
  RefreshBodyShape(body);
}

// Takes a collider out of its body's compound and leaves it neither child nor standalone. The
// caller must then stand it alone or reset its record.
void PhysicsBackend::DetachChild(std::uint32_t index) {
  ColliderRecord& record = colliders_[index];
  BodyRecord& body = bodies_[record.body - 1];
  const auto child = static_cast<std::size_t>(record.child);
  // Bullet moves the last child into the freed place; the list follows.
  body.compound->removeChildShapeByIndex(record.child);
  // Removing a child by index does not shrink the compound's bounds by itself.
  body.compound->recalculateLocalAabb();
  // With children 4, 7, 9, taking out the first leaves 9, 7, and record 9 must learn that it is
  // now child 0. When the last one goes, nothing has moved, which the size check below tells.
  body.children[child] = body.children.back();
  body.children.pop_back();
  if (child < body.children.size()) colliders_[body.children[child]].child = record.child;
  record.body = 0;
  record.child = -1;
  RefreshBodyShape(body);
}

void PhysicsBackend::PlaceRecord(std::uint32_t index) {
  ColliderRecord& record = colliders_[index];
  if (record.body != 0) {
    BodyRecord& body = bodies_[record.body - 1];
    Vec3 scale;
    const btTransform place = ShapePlacement(record, &scale);
    SizeShape(record, scale);
    body.compound->updateChildTransform(record.child, BodyPlacement(*body.body).inverse() * place);
    record.stamp = StampBelow(record.collider->gameObject(), body.body->gameObject());
    RefreshBodyShape(body);
    return;
  }
  Vec3 scale;
  const btTransform place = ShapePlacement(record, &scale);
  const bool resized = scale != record.scale && SizeShape(record, scale);
  record.object->setWorldTransform(place);
  Rebox(record, resized);
  if (resized) CleanPairs(*record.object);
  record.stamp = record.collider->transform().worldChangeStamp();
}

// Moving objects are mostly soldiers' hit zones, thousands of them, each placed every frame: a
// box a hand wider than the object lets most frames' moves leave the broadphase alone. Queries
// and contacts test the object itself after the broadphase, so a wider box only costs those that
// pass close by a test they would have made anyway at the object's edge.
void PhysicsBackend::Rebox(ColliderRecord& record, bool anew) {
  constexpr btScalar kSlack = 0.2f;
  btCollisionObject& object = *record.object;
  btVector3 low, high;
  record.shape->getAabb(object.getWorldTransform(), low, high);
  // As Bullet widens every box: contacts are kept up to this distance.
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  const bool inside = !anew && record.boxed && low.x() >= record.boxLow.x() &&
                      low.y() >= record.boxLow.y() && low.z() >= record.boxLow.z() &&
                      high.x() <= record.boxHigh.x() && high.y() <= record.boxHigh.y() &&
                      high.z() <= record.boxHigh.z();
  if (inside) return;
  const btVector3 slack(kSlack, kSlack, kSlack);
  record.boxLow = low - slack;
  record.boxHigh = high + slack;
  record.boxed = true;
  broadphase_.setAabb(object.getBroadphaseHandle(), record.boxLow, record.boxHigh,
                      dispatcher_.get());
}

// Drops the collision algorithms and contacts cached for the object's pairs, which were built on
// its old shape. The pairs themselves stay, and Bullet builds new algorithms for them. An object
// outside the broadphase has none to drop.
void PhysicsBackend::CleanPairs(btCollisionObject& object) {
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  }
}

void PhysicsBackend::RefreshCollider(Collider& collider) {
  if (collider.handle_ == 0) return;
  const std::uint32_t index = collider.handle_ - 1;
  ColliderRecord& record = colliders_[index];
  if (record.pending) return;  // it is taken in as it will be then
  const bool trigger = collider.isTrigger && record.kind != ColliderShape::kCharacter;
  if (trigger != record.trigger) {
    // Another kind of object altogether: it leaves and comes back.
    RemoveCollider(collider);
    AddCollider(collider);
    return;
  }
  if (record.body != 0) {
    PlaceRecord(index);
    return;
  }
  Vec3 scale;
  const btTransform place = ShapePlacement(record, &scale);
  const bool resized = SizeShape(record, scale);
  record.object->setWorldTransform(place);
  Rebox(record, true);
  if (resized) CleanPairs(*record.object);
  record.stamp = collider.transform().worldChangeStamp();
}

void PhysicsBackend::RemoveCollider(Collider& collider) {
  if (collider.handle_ == 0) return;
  const std::uint32_t index = collider.handle_ - 1;
  std::vector<TriggerPair> exits;
  ForgetTriggerPairs(collider, exits);
  ColliderRecord& record = colliders_[index];
  if (record.pending) {
    std::erase(pending_, index);
  } else {
    UnfollowCollider(index);
  }
  if (record.body != 0) DetachChild(index);
  if (record.object) world_.removeCollisionObject(record.object.get());
  if (record.trigger) std::erase(triggers_, index);
  record = ColliderRecord{};
  freeColliders_.push_back(index);
  collider.handle_ = 0;
  for (const TriggerPair& pair : exits)
    Report(TriggerEvent::kExit, *pair.lowCollider, *pair.highCollider);
}

void PhysicsBackend::Bounds(const Collider& collider, Vec3& min, Vec3& max) {
  // Takes in a collider that was just added, so it has an object or a body below. It must have
  // been added, since a handle of 0 would give no valid index.
  SyncMoved();
  const ColliderRecord& record = colliders_[collider.handle_ - 1];
  btTransform place;
  if (record.body != 0) {
    const BodyRecord& body = bodies_[record.body - 1];
    place = body.rigid->getWorldTransform() * body.compound->getChildTransform(record.child);
  } else {
    place = record.object->getWorldTransform();
  }
  btVector3 low, high;
  record.shape->getAabb(place, low, high);
  min = FromBullet(low);
  max = FromBullet(high);
}

// ---- Bodies ----------------------------------------------------------------------------------

btRigidBody* PhysicsBackend::BulletBody(const RigidBody& body) const {
  return body.handle_ != 0 ? bodies_[body.handle_ - 1].rigid.get() : nullptr;
}

void PhysicsBackend::AddBody(RigidBody& body) {
  if (body.handle_ != 0) return;
  std::uint32_t index = 0;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    bodies_.emplace_back();
    index = static_cast<std::uint32_t>(bodies_.size() - 1);
  }
  BodyRecord& record = bodies_[index];
  record.body = &body;
  record.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &emptyShape_);
  record.rigid = std::make_unique<btRigidBody>(info);
  record.rigid->setUserIndex(static_cast<int>(index));
  record.rigid->setUserIndex2(kBodyObject);
  record.rigid->setCenterOfMassTransform(BodyPlacement(body));
  record.rigid->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
  record.kinematic = body.isKinematic;
  body.handle_ = index + 1;
  ConfigureBody(record);
  AddRigidToWorld(record);
  record.rigid->setLinearVelocity(ToBullet(body.velocity_));
  record.rigid->setAngularVelocity(ToBullet(body.angularVelocity_));
  record.stamp = body.transform().worldChangeStamp();
  FollowBody(index);

  // The colliders already in the world that belong to this body join its shape.
  for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>()) {
    if (collider->handle_ == 0 || collider->attachedRigidbody() != &body) continue;
    const std::uint32_t child = collider->handle_ - 1;
    ColliderRecord& member = colliders_[child];
    if (member.pending || member.kind == ColliderShape::kCharacter) continue;
    member.owner = &body;
    if (!member.trigger && member.body == 0) MakeChild(child, index);
  }
}

void PhysicsBackend::RemoveBody(RigidBody& body) {
  if (body.handle_ == 0) return;
  const std::uint32_t index = body.handle_ - 1;
  BodyRecord& record = bodies_[index];
  body.velocity_ = FromBullet(record.rigid->getLinearVelocity());
  body.angularVelocity_ = FromBullet(record.rigid->getAngularVelocity());
  // Its colliders stay, standing where they are.
  while (!record.children.empty()) {
    const std::uint32_t child = record.children.back();
    DetachChild(child);
    MakeStandalone(child);
  }
  for (ColliderRecord& collider : colliders_) {
    if (collider.owner == &body) collider.owner = nullptr;
  }
  UnfollowBody(index);
  world_.removeRigidBody(record.rigid.get());
  record = BodyRecord{};
  freeBodies_.push_back(index);
  body.handle_ = 0;
}

// Called whenever a body's children change. A body without any uses the shared empty shape in
// place of an empty compound, and mass properties are worked out again from the new shape.
void PhysicsBackend::RefreshBodyShape(BodyRecord& record) {
  btCollisionShape* shape = record.children.empty() ? static_cast<btCollisionShape*>(&emptyShape_)
                                                    : record.compound.get();
  const bool changed = record.rigid->getCollisionShape() != shape;
  record.rigid->setCollisionShape(shape);
  ConfigureBody(record);
  // While AddBody is still preparing a body, it has no broadphase proxy and so no box to update.
  if (record.rigid->getBroadphaseHandle() != nullptr) {
    world_.updateSingleAabb(record.rigid.get());
    if (changed) CleanPairs(*record.rigid);
  }
  // A sleeping body would not notice that its shape has changed and might stay hanging where it
  // now has no support.
  record.rigid->activate(true);
}

// Copies the component's settings into Bullet and into the record. Step compares the record with
// the component to see when this is needed again.
void PhysicsBackend::ConfigureBody(BodyRecord& record) {
  RigidBody& body = *record.body;
  btRigidBody& rigid = *record.rigid;
  const bool in_world = rigid.getBroadphaseHandle() != nullptr;
  const bool kinematic_changed = body.isKinematic != record.kinematic;
  // Bullet fixes the broadphase group when a body is added, so a change between kinematic and
  // dynamic means leaving the world and coming back at the end of this method.
  if (kinematic_changed && in_world) world_.removeRigidBody(&rigid);
  record.kinematic = body.isKinematic;
  record.mass = body.mass;
  record.drag = body.drag;
  record.angularDrag = body.angularDrag;
  record.useGravity = body.useGravity;

  int flags = rigid.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (record.kinematic) {
    // A mass of 0 makes Bullet set the static flag. The flags worked out above are written
    // afterwards and clear it again, leaving the body kinematic only.
    rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    // A kinematic body must stay awake for its motion to be picked up in each step.
    rigid.setActivationState(DISABLE_DEACTIVATION);
  } else {
    const btScalar mass = std::max(body.mass, kSmallestMass);
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // Without children the inertia stays 0, which Bullet takes as a body that torques cannot turn.
    if (!record.children.empty()) record.compound->calculateLocalInertia(mass, inertia);
    rigid.setCollisionFlags(flags);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    // Plain setActivationState does not leave DISABLE_DEACTIVATION; without forcing it, a body
    // that was kinematic could never sleep again.
    if (rigid.getActivationState() == DISABLE_DEACTIVATION) rigid.forceActivationState(ACTIVE_TAG);
  }
  rigid.setDamping(DampingFor(body.drag), DampingFor(body.angularDrag));
  if (body.useGravity && !record.kinematic) {
    // With the flag set, the world does not hand its own gravity to the body, so a body without
    // gravity keeps the zero given below.
    rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(ToBullet(worldGravity_));
  } else {
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  if (kinematic_changed && in_world) AddRigidToWorld(record);
}

// Bullet lets two objects pair only if each one's mask holds the other's group. Dynamic bodies
// therefore name all three blocking groups, while a kinematic body names only the dynamic one.
void PhysicsBackend::AddRigidToWorld(BodyRecord& record) {
  if (record.kinematic) {
    world_.addRigidBody(record.rigid.get(), kKinematicGroup, kDynamicGroup);
  } else {
    world_.addRigidBody(record.rigid.get(), kDynamicGroup,
                        kDynamicGroup | kStaticGroup | kKinematicGroup);
  }
}

// ---- Following nodes -------------------------------------------------------------------------

void PhysicsBackend::PlacementMarked(std::uint32_t token) {
  FollowedNode& entry = followed_[token];
  entry.stale = true;
  if (entry.marked) return;
  entry.marked = true;
  marked_.push_back(token);
}

// Taken in records wait for the next sync; what stands is placed now. The node stays in marked_
// (taking it out would cost a search), where the next sync passes over it unless marked again.
void PhysicsBackend::PlacementSettled(std::uint32_t token) {
  SyncIfStale(followed_[token]);
}

PhysicsBackend::FollowedNode& PhysicsBackend::EntryFor(Transform& node) {
  if (node.followedBy(*this)) return followed_[node.followToken()];
  std::uint32_t token = 0;
  if (!freeFollowed_.empty()) {
    token = freeFollowed_.back();
    freeFollowed_.pop_back();
  } else {
    followed_.emplace_back();
    token = static_cast<std::uint32_t>(followed_.size() - 1);
    // Room for every node to be marked or let go: a frame that moves them reaches no heap.
    if (marked_.capacity() < followed_.capacity()) {
      marked_.reserve(followed_.capacity());
      freeFollowed_.reserve(followed_.capacity());
    }
  }
  // A reused entry may still be in marked_ from its last node: its mark stays, so it is there
  // once.
  FollowedNode& entry = followed_[token];
  entry.node = &node;
  entry.firstCollider = entry.firstBody = kNoRecord;
  node.Follow(*this, token);
  return entry;
}

void PhysicsBackend::ReleaseIfUnused(std::uint32_t token) {
  FollowedNode& entry = followed_[token];
  if (entry.firstCollider != kNoRecord || entry.firstBody != kNoRecord) return;
  entry.node->Unfollow();
  entry.node = nullptr;
  freeFollowed_.push_back(token);
}

namespace {

// A node's colliders and bodies are each a list threaded through their records' nextOnNode,
// from the node's entry.
template <typename Records>
void PushOnNode(std::uint32_t& first, Records& records, std::uint32_t index) {
  records[index].nextOnNode = first;
  first = index;
}

template <typename Records>
void TakeOffNode(std::uint32_t& first, Records& records, std::uint32_t index) {
  for (std::uint32_t* link = &first; *link != PhysicsBackend::kNoRecord;
       link = &records[*link].nextOnNode) {
    if (*link == index) {
      *link = records[index].nextOnNode;
      break;
    }
  }
  records[index].nextOnNode = PhysicsBackend::kNoRecord;
}

}  // namespace

void PhysicsBackend::FollowCollider(std::uint32_t index) {
  PushOnNode(EntryFor(colliders_[index].collider->transform()).firstCollider, colliders_, index);
}

void PhysicsBackend::UnfollowCollider(std::uint32_t index) {
  const Transform& node = colliders_[index].collider->transform();
  if (!node.followedBy(*this)) return;
  const std::uint32_t token = node.followToken();
  TakeOffNode(followed_[token].firstCollider, colliders_, index);
  ReleaseIfUnused(token);
}

void PhysicsBackend::FollowBody(std::uint32_t index) {
  PushOnNode(EntryFor(bodies_[index].body->transform()).firstBody, bodies_, index);
}

void PhysicsBackend::UnfollowBody(std::uint32_t index) {
  const Transform& node = bodies_[index].body->transform();
  if (!node.followedBy(*this)) return;
  const std::uint32_t token = node.followToken();
  TakeOffNode(followed_[token].firstBody, bodies_, index);
  ReleaseIfUnused(token);
}

void PhysicsBackend::SyncMoved() {
  if (!pending_.empty()) {
    // By position: taking one in never adds another.
    for (std::size_t i = 0; i < pending_.size(); ++i)
      TakeIn(pending_[i]);
    pending_.clear();
  }
  // By position as well, though placing records moves no node.
  for (std::size_t i = 0; i < marked_.size(); ++i) {
    FollowedNode& entry = followed_[marked_[i]];
    entry.marked = false;
    SyncIfStale(entry);
  }
  marked_.clear();
}

void PhysicsBackend::SyncIfStale(FollowedNode& entry) {
  if (!entry.stale) return;
  entry.stale = false;
  if (entry.node != nullptr) SyncNode(entry);
  ++nodesSynced_;
}

void PhysicsBackend::SyncNode(FollowedNode& entry) {
  const std::uint64_t world_stamp = entry.node->worldChangeStamp();
  for (std::uint32_t i = entry.firstCollider; i != kNoRecord; i = colliders_[i].nextOnNode) {
    ColliderRecord& record = colliders_[i];
    // A part of a body's shape moves with the body; only a move below the body changes it.
    const std::uint64_t stamp =
        record.body != 0
            ? StampBelow(record.collider->gameObject(), bodies_[record.body - 1].body->gameObject())
            : world_stamp;
    if (stamp <= record.stamp) continue;
    PlaceRecord(i);
    if (record.body == 0) record.collider->movedByCode_ = true;
  }
  for (std::uint32_t i = entry.firstBody; i != kNoRecord; i = bodies_[i].nextOnNode)
    SyncBody(bodies_[i]);
}

void PhysicsBackend::SyncBody(BodyRecord& record) {
  const std::uint64_t stamp = record.body->transform().worldChangeStamp();
  if (stamp <= record.stamp) return;
  record.stamp = stamp;
  const btTransform place = BodyPlacement(*record.body);
  if (record.kinematic) {
    // Where queries find it now; the next steps carry it there with a velocity.
    record.rigid->setWorldTransform(place);
  } else {
    record.rigid->setCenterOfMassTransform(place);
    record.rigid->activate(true);
  }
  world_.updateSingleAabb(record.rigid.get());
}

// ---- Steps ---------------------------------------------------------------------------------

void PhysicsBackend::Advance(float scaled_dt) {
  if (!(scaled_dt > 0.0f)) return;  // time scale 0: the world stands still
  constexpr double step = PhysicsWorld::kFixedStep;
  accumulator_ += scaled_dt;
  // The small addition lets a sum that falls just short of a whole step through rounding still
  // count as one. The remainder may then be slightly negative, which the max below turns into 0.
  int count = static_cast<int>((accumulator_ + 1e-7) / step);
  if (count <= 0) return;
  if (count > kMaxStepsPerFrame) {
    count = kMaxStepsPerFrame;
    // Leaves exactly the steps that will run, so the subtraction below ends at 0 and the stalled
    // time does not come back next frame.
    accumulator_ = count * step;
  }
  accumulator_ = std::max(accumulator_ - count * step, 0.0);

  SyncMoved();
  for (BodyRecord& record : bodies_) {
    if (record.body == nullptr || !record.kinematic) continue;
    // SyncMoved has already put the world transform at the new place. The interpolation transform
    // still holds where the last step left the body, which is where this frame's motion starts.
    record.stepFrom = record.rigid->getInterpolationWorldTransform();
    record.stepTo = BodyPlacement(*record.body);
  }
  for (int i = 0; i < count; ++i)
    Step(i, count);
}

void PhysicsBackend::Step(int index, int count) {
  // Done again for each step because trigger reports of the step before may have moved nodes or
  // added colliders.
  SyncMoved();
  if (gravity_ != worldGravity_) {
    worldGravity_ = gravity_;
    world_.setGravity(ToBullet(gravity_));
    // ConfigureBody gives each body its gravity directly, so a new value has to be passed to all
    // of them.
    for (BodyRecord& record : bodies_) {
      if (record.body != nullptr) ConfigureBody(record);  // sleeping bodies too
    }
  }
  for (BodyRecord& record : bodies_) {
    if (record.body == nullptr) continue;
    const RigidBody& body = *record.body;
    // The component's settings may be changed at any time without a call here, so they are
    // compared with the values last given to Bullet.
    if (body.mass != record.mass || body.drag != record.drag ||
        body.angularDrag != record.angularDrag || body.useGravity != record.useGravity ||
        body.isKinematic != record.kinematic) {
      ConfigureBody(record);
    }
    if (record.kinematic) {
      // Spread the frame's motion over its steps: Bullet gives the body the velocity that
      // pushes what it meets.
      const btScalar t = static_cast<btScalar>(index + 1) / static_cast<btScalar>(count);
      record.rigid->setWorldTransform(Interpolate(record.stepFrom, record.stepTo, t));
    }
  }
  // With 0 as the most substeps, Bullet takes exactly one step of this length and does no time
  // keeping of its own; Advance already does that.
  world_.stepSimulation(PhysicsWorld::kFixedStep, 0);
  // Nodes are written before the reports go out, so component code sees the bodies where this step
  // left them.
  WriteBodyNodes();
  FindTriggerContacts();
  ReportTriggers();
}

void PhysicsBackend::WriteBodyNodes() {
  for (BodyRecord& record : bodies_) {
    // Kinematic bodies follow their nodes and not the other way round, and sleeping ones have not
    // moved.
    if (record.body == nullptr || record.kinematic || !record.rigid->isActive()) continue;
    const btTransform& place = record.rigid->getWorldTransform();
    Transform& node = record.body->transform();
    node.setPosition(FromBullet(place.getOrigin()));
    node.setRotation(FromBullet(place.getRotation()));
    // Takes over the stamp made by this very write. Otherwise the next SyncMoved would take it for
    // a move by code and would place and wake the body every step.
    record.stamp = node.worldChangeStamp();
  }
}

// ---- Triggers --------------------------------------------------------------------------------

bool PhysicsBackend::Mobile(const ColliderRecord& record) const {
  return record.body != 0 || record.owner != nullptr || record.collider->movedByCode_ ||
         record.kind == ColliderShape::kCharacter;
}

void PhysicsBackend::FindTriggerContacts() {
  found_.clear();
  for (std::uint32_t trigger : triggers_) {
    const ColliderRecord& record = colliders_[trigger];
    const Collider& self = *record.collider;
    const int layer = self.gameObject().layer();
    // As between level geometry, nothing is reported between two colliders that never move: a
    // trigger that never moves is tested against moving colliders only, so the level boxes it
    // stands in cost no contact test each step.
    const bool mobile = Mobile(record);
    VisitContacts(*record.object, QueryFilter{kAllLayers, true, 0, !mobile},
                  [&](std::uint32_t other, const btManifoldPoint&, bool) {
                    const ColliderRecord& touched = colliders_[other];
                    const Collider& collider = *touched.collider;
                    if (!LayersCollide(layer, collider.gameObject().layer())) return;
                    if (PairIgnored(self.id(), collider.id())) return;
                    found_.push_back(MakePair(*record.collider, *touched.collider));
                  });
  }
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
}

// The lower id comes first, so a pair looks the same whichever of its colliders found it.
PhysicsBackend::TriggerPair PhysicsBackend::MakePair(Collider& a, Collider& b) {
  if (b.id() < a.id()) return TriggerPair{b.id(), a.id(), &b, &a};
  return TriggerPair{a.id(), b.id(), &a, &b};
}

void PhysicsBackend::ReportTriggers() {
  events_.clear();
  // Both lists are sorted: one walk finds what began, went on and ended.
  std::size_t was = 0;
  std::size_t now = 0;
  // If A and B were touching and now B and C are, the events are exit A, stay B, enter C, stay C.
  // A new pair gets its stay in the same step as its enter.
  while (was < touching_.size() || now < found_.size()) {
    if (now == found_.size() || (was < touching_.size() && touching_[was] < found_[now])) {
      events_.push_back({TriggerEvent::kExit, touching_[was++]});
    } else if (was == touching_.size() || found_[now] < touching_[was]) {
      events_.push_back({TriggerEvent::kEnter, found_[now]});
      events_.push_back({TriggerEvent::kStay, found_[now++]});
    } else {
      events_.push_back({TriggerEvent::kStay, found_[now++]});
      ++was;
    }
  }
  // Done before any report, so component code that removes a collider works on the current list.
  // The old list's storage serves the next step.
  touching_.swap(found_);
  // A report may hide an object; its pending events are dropped (or, exits, sent at once).
  for (std::size_t i = 0; i < events_.size(); ++i) {
    // A copy, since the report may lead to ForgetTriggerPairs or Clear, which blank entries of
    // events_.
    const PendingEvent pending = events_[i];
    if (pending.pair.lowCollider == nullptr) continue;
    Report(pending.event, *pending.pair.lowCollider, *pending.pair.highCollider);
  }
  events_.clear();
}

// Collects the exits instead of sending them, so that RemoveCollider can finish its own work
// before component code runs.
void PhysicsBackend::ForgetTriggerPairs(const Collider& leaving, std::vector<TriggerPair>& exits) {
  const std::uint64_t id = leaving.id();
  const auto involves = [id](const TriggerPair& pair) { return pair.low == id || pair.high == id; };
  for (PendingEvent& pending : events_) {
    if (pending.pair.lowCollider == nullptr || !involves(pending.pair)) continue;
    // An exit about to be sent still goes out, once; a pair whose enter is still pending was
    // never reported and ends silently.
    if (pending.event == TriggerEvent::kExit) exits.push_back(pending.pair);
    if (pending.event == TriggerEvent::kEnter) {
      std::erase(touching_, pending.pair);
    }
    // Blanked and not erased, because ReportTriggers may be walking this list by index.
    pending.pair.lowCollider = pending.pair.highCollider = nullptr;
  }
  for (const TriggerPair& pair : touching_) {
    if (involves(pair)) exits.push_back(pair);
  }
  std::erase_if(touching_, involves);
}

// Tells both sides, each being handed the other's game object. Disabled components and inactive
// objects are left out.
void PhysicsBackend::Report(TriggerEvent event, Collider& a, Collider& b) {
  const auto tell = [event](Collider& self, GameObject& other) {
    const auto call = [event, &other](GameObject& object) {
      if (!object.activeInHierarchy()) return;
      // The size is read anew each time because a callback may add or remove components.
      for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (!component.enabled()) continue;
        switch (event) {
          case TriggerEvent::kEnter:
            component.OnTriggerEnter(other);
            break;
          case TriggerEvent::kStay:
            component.OnTriggerStay(other);
            break;
          case TriggerEvent::kExit:
            component.OnTriggerExit(other);
            break;
        }
        // The callback may have switched its own object off, in which case its remaining
        // components are not told.
        if (!object.activeInHierarchy()) return;
      }
    };
    GameObject& object = self.gameObject();
    call(object);
    // The body's object hears of its colliders' contacts too.
    RigidBody* body = self.attachedRigidbody();
    // When the collider sits on the body's own object, that object has already been told and is
    // not told twice.
    if (body != nullptr && &body->gameObject() != &object) call(body->gameObject());
  };
  // Both objects are looked up before any component code runs.
  GameObject& a_object = a.gameObject();
  GameObject& b_object = b.gameObject();
  tell(a, b_object);
  tell(b, a_object);
}

}  // namespace fo
