#include "platform/kit/PlayerAvatar.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/LookController.h"

namespace fo {

void PlayerAvatar::Describe(Fields& fields) {
  fields("model", model);
  fields("look", look);
  fields("firstPersonModels", firstPersonModels);
  fields("lastFirstPersonTime", lastFirstPersonTime);
  fields("constantLooking", constantLooking);
}

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

void PlayerAvatar::OnLateUpdate() {
  const bool third_person = look && look->thirdPerson;
  Show(model, third_person);
  for (const Ref<GameObject>& own : firstPersonModels)
    Show(own, !third_person);
}

}  // namespace fo
