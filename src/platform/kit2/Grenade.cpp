/*
 * Starts a timed routine that sets off the charge when the fuse runs out.
 */
#include "platform/kit2/Grenade.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit2/Explosive.h"

namespace fo {

void Grenade::Describe(Fields& fields) {
  fields("fuse", fuse);
  fields("charge", charge);
}

void Grenade::OnStart() {
  if (!charge) charge = gameObject().GetComponent<Explosive>();
  Start(BurnFuse(), "BurnFuse");
}

Routine Grenade::BurnFuse() {
  co_await Wait(fuse);
  // Tested after the wait, as the charge may be gone by then.
  if (charge) charge->Explode();
}

}  // namespace fo
