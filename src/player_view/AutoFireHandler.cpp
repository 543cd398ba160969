#include "player_view/AutoFireHandler.h"

#include <array>
#include <charconv>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit/WeaponHandler.h"

namespace fo {

void AutoFireHandler::Describe(Fields& fields) {
  fields("playerNode", playerNode);
  fields("weaponHandler", weaponHandler);
  fields("autoFire", autoFire);
}

void AutoFireHandler::OnUpdate() {
  PhysicsWorld* physics = services().physics;
  if (physics == nullptr || !playerNode || !weaponHandler) return;
  const Vec3 origin = playerNode->transform().position();
  if (!physics->Raycast(origin, weaponHandler->AimDirection(), kRange, &hit, rayMask) ||
      hit.object == nullptr) {
    return;
  }
  const int layer = hit.object->layer();
  if (layer != loggedLayer_) {
    loggedLayer_ = layer;
    // At most 15 characters, which a log line holds without reaching the heap: the aim moves
    // from target to wall and back in play, and a frame must not allocate for it.
    std::array<char, 16> line{};
    constexpr std::string_view kPrefix = "autofire hit ";
    kPrefix.copy(line.data(), kPrefix.size());
    const auto end = std::to_chars(line.data() + kPrefix.size(), line.data() + line.size(), layer);
    engine().log().Write(
        std::string_view(line.data(), static_cast<std::size_t>(end.ptr - line.data())));
  }
  autoFire = layer == kTargetLayer;
}

}  // namespace fo
