// The front end's panels: boot and loading, main menu and exit prompt, weapon shop and the
// mission's loadout, settings, pause and sound, the store and the purse pattern, cross-promotion.
#pragma once

namespace fo {

// Makes the front end's components known by name to scene data and automation scripts. Calling
// again is harmless.
void RegisterFrontEndClasses();

}  // namespace fo
