// Where the player's settings act outside the scenes: the window's wishes and the graphics
// quality (Application, which the window driver and the renderer follow), the key bindings and
// the look options (Input), and the interface's scale (every Canvas). Applied once at start and
// again after every change on a settings panel; what lives in a scene (the field of view, the
// captions, the enemy marks, the difficulty) is read there from the settings themselves.
#pragma once

#include <functional>
#include <string>

namespace fo {

struct Services;

void ApplySettings(Services& services);

// At start: checks the settings file, each problem going to `report` ("FILE:LINE: reason; the
// default … is used"), applies the settings, and has the window's own fullscreen switch (F11)
// kept in them.
void StartSettings(Services& services, const std::function<void(const std::string&)>& report);

}  // namespace fo
