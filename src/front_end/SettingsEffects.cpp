/*
 * Carries the stored settings over to the running application, the input and the canvases, passing
 * over the application or the input when it is null. StartSettings checks the file before it
 * applies it, and only then registers the fullscreen listener, which writes later changes back
 * into the same file. Without a settings file both functions do nothing, so the defaults of those
 * objects stand.
 */
#include "front_end/SettingsEffects.h"

#include "platform/app/Application.h"
#include "platform/config/SettingsFile.h"
#include "platform/core/Services.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "progress/GameSettings.h"

namespace fo {

void ApplySettings(Services& services) {
  if (services.settings == nullptr) return;
  const GameSettings settings(*services.settings);
  if (Application* app = services.app) {
    app->setGraphicsQualityWanted(settings.Quality());
    app->setFullscreenWanted(settings.Fullscreen());
    app->setVsyncWanted(settings.Vsync());
    app->setFrameCapWanted(settings.FrameCap());
  }
  if (Input* input = services.input) {
    const std::uint64_t before = input->bindings().version();
    settings.ReadBindings(input->bindings());
    // ReadBindings may leave the bindings as they were; the version taken before it tells, so an
    // unrelated settings change does not refresh them.
    if (input->bindings().version() != before) input->RefreshBindings();
    input->lookOptions = LookOptions{.mouseScale = settings.MouseSensitivity(),
                                     .invertMouseY = settings.InvertMouseY(),
                                     .stickScale = settings.GamepadSensitivity(),
                                     .invertStickY = settings.InvertGamepadY()};
  }
  Canvas::interfaceScale = settings.InterfaceScale();
}

void StartSettings(Services& services, const std::function<void(const std::string&)>& report) {
  if (services.settings == nullptr) return;
  GameSettings::Check(*services.settings, report);
  ApplySettings(services);
  if (Application* app = services.app) {
    // The listener keeps this bare pointer, so the settings file must live as long as the
    // application can call it.
    SettingsFile* file = services.settings;
    app->setFullscreenListener(
        [file](bool fullscreen) { GameSettings(*file).SetFullscreen(fullscreen); });
  }
}

}  // namespace fo
