// The settings' tabs and pages, laid out once for both panels that hold them: the menu's
// settings panel and the mission's pause panel (see front_end/SettingsControls.h for what is on
// each page). Units are those of the 1920 x 1080 reference canvas.
#pragma once

#include "app/Layout.h"

namespace fo {
struct SettingsControls;
}  // namespace fo

namespace fo::layout {

// The tabs over the pages, in `place` under `parent`; every control's clicks go to `panel`, and
// `controls` receives the references.
void AddSettingsPages(GameObject& parent, Component& panel, SettingsControls& controls,
                      const Place& place);

}  // namespace fo::layout
