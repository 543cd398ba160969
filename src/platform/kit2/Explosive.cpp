/*
 * Counts damage down against the hit points and, at zero or below, makes the blast once and
 * removes the object.
 */
#include "platform/kit2/Explosive.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace fo {

void Explosive::Describe(Fields& fields) {
  fields("hitPoints", hitPoints);
  fields("exploded", exploded);
}

bool Explosive::OnMessage(const Message& message) {
  if (!message.Is("Damage")) return false;
  if (exploded) return true;
  hitPoints -= message.AsFloat();
  if (hitPoints <= 0.0f) Explode();
  return true;
}

void Explosive::Explode() {
  if (exploded) return;
  // Set before the blast is made, so damage the blast sends back to this object cannot start a
  // second one.
  exploded = true;
  if (explosion) explosion(scene(), transform().position(), cause.get());
  scene().Remove(gameObject());
}

}  // namespace fo
