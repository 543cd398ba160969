// The off hand that throws grenades, shown only while a throw lasts. Told "throwstuff", it plays
// its animator's "throwAnim" state and, `releaseTime` into it, throws one of the switcher's
// grenades along its forward axis, if one is left: a grenade is a small rigid body with a fuse
// and a charge (Grenade, Explosive) that never touches the thrower's own body.
//
// The hand's model swings with the state's "Swing" channel (0 at rest, 1 at the release).
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/kit2/Explosive.h"
#include "platform/render/Material.h"

namespace fo {

class WeaponSwitcher;

class GrenadeThrower : public Component {
 public:
  FO_COMPONENT(GrenadeThrower)

  Ref<WeaponSwitcher> inventory;  // counts the grenades
  Ref<GameObject> owner;          // the thrower's body
  Ref<GameObject> hand;           // the model swung by the throw; may be empty
  float releaseTime = 0.3f;       // seconds into the throw
  float throwSpeed = 14.0f;       // along the forward axis, units a second
  float throwLift = 3.0f;         // upwards, units a second
  float fuse = 3.0f;
  float grenadeRadius = 0.08f;
  float grenadeMass = 0.4f;
  std::shared_ptr<const Material> grenadeMaterial;
  ExplosionMaker explosion;
  int thrown = 0;

  static constexpr std::string_view kThrowState = "throwAnim";

  void Describe(Fields& fields) override;
  bool OnMessage(const Message& message) override;
  void OnUpdate() override;

  // Throws one grenade now, whatever the count says; the thrown grenade's object.
  GameObject& ThrowGrenade();
  // What whoever throws does with the off hand's object: shows it and tells it "throwstuff";
  // the seconds the throw lasts (its "throwAnim" state), after which the object is hidden again.
  static float BeginThrow(GameObject& hand);

 private:
  Routine Throw();
};

}  // namespace fo
