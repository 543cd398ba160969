#include "platform/kit/PlayerAvatar.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/LookController.h"

namespace fo {

void PlayerAvatar::Describe(Fields& fields) {
  fields("model", model);
  fields("look", look);
  fields("lastFirstPersonTime", lastFirstPersonTime);
  fields("constantLooking", constantLooking);
}

void PlayerAvatar::OnLateUpdate() {
  GameObject* shown = model.get();
  if (shown == nullptr) return;
  const bool third_person = look && look->thirdPerson;
  if (shown->activeSelf() != third_person) shown->SetActive(third_person);
}

}  // namespace fo
