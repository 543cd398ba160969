#include "platform/kit/PlayerAvatar.h"

#include "platform/core/Fields.h"

namespace fo {

void PlayerAvatar::Describe(Fields& fields) {
  fields("model", model);
  fields("lastFirstPersonTime", lastFirstPersonTime);
  fields("constantLooking", constantLooking);
}

}  // namespace fo
