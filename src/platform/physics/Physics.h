// The physics service as the game sees it: colliders on objects, rigid and kinematic bodies, a
// capsule character mover, and the world's queries (rays, lines, spheres, overlaps), with layers
// and masks. Backed by Bullet inside this folder; no Bullet type crosses this header.
//
// The world belongs to the running scene and is rebuilt with it. Colliders take part while their
// object is shown and the component enabled; a hidden object is not hit, not pushed and touches
// no trigger. The world steps in fixed steps of 1/60 s of game time in the frame's physics phase
// (as many as the frame's scaled duration needs, so the frame rate changes nothing); at time
// scale 0 it stands still. Queries may be made at any time and see the world as it stands: a
// collider moved by code since the last step is found where its node is now.
//
// Layers are 0..31, an object's layer (GameObject::layer) is its colliders' layer; a mask has
// bit n set for layer n. Queries leave out triggers unless asked to take them. A ray or sweep
// does not report a collider it starts inside of.
//
// Triggers tell OnTriggerEnter once, OnTriggerStay on every step while touching (the entering
// step too) and OnTriggerExit once, to the enabled components of both colliders' objects (and
// of the rigid body's object, when that is another). A collider hidden, disabled or removed
// while touching sends its exits at once. As between two pieces of level geometry, nothing is
// reported between two colliders of which neither has a rigid body, is a character controller
// or has ever been moved by code.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/math/Vector.h"

namespace fo {

class Collider;
class RigidBody;
class PhysicsBackend;  // the Bullet side, private to this folder

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Layer 2 is the layer that ordinary queries pass through ("ignore ray casts").
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
constexpr LayerMask LayerBit(int layer) {
  return LayerMask{1} << layer;
}

enum class QueryTriggers : std::uint8_t { kIgnore, kCollide };

struct RayHit {
  Collider* collider = nullptr;
  GameObject* object = nullptr;  // the collider's object
  RigidBody* body = nullptr;     // the rigid body the collider belongs to, if any
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;  // from the query's origin, along its direction
};

// The shapes. A collider sits at its object's placement (scaled by its object's scale), offset
// by `center` in local units. A collider whose object or a parent carries a RigidBody moves
// with that body; any other is static (level geometry) or, moved by code, kinematic.
class Collider : public Component {
 public:
  // These and the shapes' sizes may be written directly until the world takes the collider in
  // (at its next step or query after the collider is enabled, so right after AddComponent);
  // later changes go through the setters.
  Vec3 center{0.0f};
  bool isTrigger = false;  // reports contacts to OnTriggerEnter/Stay/Exit, blocks nothing

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRemove() override;

  void setCenter(const Vec3& new_center);
  void setTrigger(bool trigger);
  // The nearest rigid body on its object or above it.
  RigidBody* attachedRigidbody() const;
  // Whether it takes part in the world now (enabled on a shown object, with a world to be in).
  bool inWorld() const { return handle_ != 0; }
  // The world box that holds the shape now (its node's position while not in the world).
  void WorldBounds(Vec3& min, Vec3& max) const;

 protected:
  // Tells the world that the shape's dimensions changed.
  void ShapeChanged();

 private:
  friend class PhysicsBackend;
  std::uint32_t handle_ = 0;  // 0: not in the world
  bool movedByCode_ = false;  // has followed its node in the world: no level geometry
};

class BoxCollider : public Collider {
 public:
  FO_COMPONENT(BoxCollider)
  Vec3 size{1.0f};
  void Describe(Fields& fields) override;
  void setSize(const Vec3& new_size);
};

class SphereCollider : public Collider {
 public:
  FO_COMPONENT(SphereCollider)
  float radius = 0.5f;
  void Describe(Fields& fields) override;
  void setRadius(float new_radius);
};

// Upright along the object's y axis; `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  FO_COMPONENT(CapsuleCollider)
  float radius = 0.5f;
  float height = 2.0f;
  void Describe(Fields& fields) override;
  void setDimensions(float new_radius, float new_height);
};

enum class ForceMode : std::uint8_t { kForce, kImpulse, kVelocityChange, kAcceleration };

// A body the world moves (or, kinematic, one that follows its node and pushes others). The
// colliders on its object and below it are its shape (triggers there follow it without being
// part of it); its centre of mass is its node's position. Settings written directly take effect
// at the next step; the world writes a moving body's node after each step.
class RigidBody : public Component {
 public:
  FO_COMPONENT(RigidBody)

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;

  void Describe(Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRemove() override;

  Vec3 velocity() const;
  void setVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& velocity);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::kForce);
  void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::kForce);
  // A push away from `centre`, falling off linearly to 0 at `radius`, lifted by
  // `upwardsModifier` (the centre is taken that much lower for the direction).
  // The distance is measured to the nearest point of the body's box; the push goes through its
  // centre of mass (its node's position).
  void AddExplosionForce(float force, const Vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::kForce);
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

 private:
  friend class PhysicsBackend;
  std::uint32_t handle_ = 0;
  Vec3 velocity_{0.0f};  // kept while the body is out of the world
  Vec3 angularVelocity_{0.0f};
};

// What a character move touched.
struct CollisionFlags {
  bool sides = false;
  bool above = false;
  bool below = false;
};

// An upright capsule moved by code through the world: it slides along what it meets, climbs
// steps up to `stepOffset`, walks slopes up to `slopeLimit` degrees and is pushed by nothing.
// Other queries see it as a capsule collider of its object. It passes through colliders it
// ignores (IgnoreCollision), colliders on layers its own layer ignores, triggers, and layers
// outside `collisionMask`.
class CharacterController : public Collider {
 public:
  FO_COMPONENT(CharacterController)

  float radius = 0.4f;
  float height = 1.8f;  // includes both caps; the capsule stands on the object's position + center
  float stepOffset = 0.35f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.02f;
  LayerMask collisionMask = kAllLayers;

  void Describe(Fields& fields) override;

  // Moves by `motion` this frame (gravity is the caller's), then moves the node. Costs a contact
  // test and a few sweeps of the capsule (more for a move longer than the capsule is wide).
  // Out of the world it moves the node by the whole motion.
  CollisionFlags Move(const Vec3& motion);
  bool isGrounded() const { return grounded_; }
  Vec3 velocity() const { return velocity_; }  // of the last Move, per second of game time
  CollisionFlags lastFlags() const { return flags_; }
  // Changes the capsule (crouching), its feet staying where they are; refused (false) when the
  // taller capsule would not fit. Never below twice the radius.
  bool SetHeight(float new_height);

 private:
  bool grounded_ = false;
  Vec3 velocity_{0.0f};
  CollisionFlags flags_;
};

// The running scene's physics world. One per engine, reached through Services::physics; the
// engine's frame steps it.
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0.0f, -9.81f, 0.0f};

  // The first hit along the ray within maxDistance. One ray cast.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit* hit = nullptr,
               LayerMask mask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // Every hit along the ray, nearest first, into `hits` (emptied first). One ray cast; allocates
  // nothing once `hits` has grown to the number of hits.
  std::size_t RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                         std::vector<RayHit>& hits, LayerMask mask = kDefaultRaycastLayers,
                         QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // The first hit on the segment from `from` to `to`.
  bool Linecast(const Vec3& from, const Vec3& to, RayHit* hit = nullptr,
                LayerMask mask = kDefaultRaycastLayers,
                QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // A sphere swept along the ray; the hit's distance is how far the sphere's centre travelled.
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  RayHit* hit = nullptr, LayerMask mask = kDefaultRaycastLayers,
                  QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // A capsule (from its lower to its upper cap centre, upright or not) swept along the direction.
  bool CapsuleCast(const Vec3& bottom, const Vec3& top, float radius, const Vec3& direction,
                   float maxDistance, RayHit* hit = nullptr, LayerMask mask = kDefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // Every collider that overlaps the sphere, into `found` (emptied first), each once.
  std::size_t OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& found,
                            LayerMask mask = kAllLayers,
                            QueryTriggers triggers = QueryTriggers::kIgnore) const;
  // Whether an upright capsule at that place overlaps any collider.
  bool CheckCapsule(const Vec3& bottom, const Vec3& top, float radius, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::kIgnore) const;

  // Contacts, trigger reports and character moves between these two colliders are ignored, or
  // again counted. Kept while both colliders exist, also while they are hidden.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool IsIgnoringCollision(const Collider& a, const Collider& b) const;
  // The same for every pair of colliders on these layers (kept across scenes).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);

  // EngineSystem: steps in the physics phase, reports trigger contacts, follows scene loads.
  void StepPhysics(Engine& engine, float scaled_dt) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;

  PhysicsBackend& backend() { return *backend_; }

 private:
  std::unique_ptr<PhysicsBackend> backend_;
};

// Makes the physics components known by name to scene data and automation scripts.
void RegisterPhysicsClasses();

}  // namespace fo
