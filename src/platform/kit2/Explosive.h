// Something that blows up: what makes the blast (an explosion object, which the scene supplies),
// and an explosive object that blows up when the damage it has taken reaches its hit points.
// It answers "Damage"; once it has blown up it is gone, and further damage changes nothing, so
// a row of barrels goes up one after another, each blast setting off the next.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class Scene;

// Makes the blast at a world position (an object whose explosion does its work when it starts);
// `cause` is who set it off when that is known (the thrower of a grenade), else null.
using ExplosionMaker = std::function<void(Scene& scene, const Vec3& position, GameObject* cause)>;

class Explosive : public Component {
 public:
  FO_COMPONENT(Explosive)

  float hitPoints = 10.0f;
  bool exploded = false;
  Ref<GameObject> cause;  // who armed it (a grenade's thrower); empty for a barrel
  ExplosionMaker explosion;

  void Describe(Fields& fields) override;
  bool OnMessage(const Message& message) override;

  // Blows up now, unless it has already: the blast where the object stands, the object gone.
  void Explode();
};

}  // namespace fo
