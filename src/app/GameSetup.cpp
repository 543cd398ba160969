#include "app/GameSetup.h"

#include "app/Layout.h"
#include "platform/audio/Audio.h"
#include "platform/automation/Automation.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "progress/Progress.h"

namespace fo {
namespace {

// A scene with its title over an empty canvas, until the scene's own layout exists.
void BuildTitledScene(Scene& scene, const char* title) {
  GameObject& canvas = layout::AddCanvas(scene, "Canvas");
  layout::AddPanel(canvas, "Background", layout::Place::Fill(), layout::colours::kPanel);
  layout::AddLabel(canvas, "Title", title,
                   layout::Place::Centered({0.0f, -80.0f}, {1200.0f, 160.0f}), 120,
                   layout::colours::kGold);
}

}  // namespace

void RegisterGameClasses() {
  RegisterUiClasses();
  RegisterAudioClasses();
}

void AddGameScenes(Engine& engine) {
  engine.AddScene("boot", [](Scene& scene) { BuildTitledScene(scene, "FIELD OPS"); });
  engine.AddScene("menu", [](Scene& scene) { BuildTitledScene(scene, "MAIN MENU"); });
  engine.AddScene("mission", [](Scene& scene) { BuildTitledScene(scene, "MISSION"); });
}

void RegisterGameCommands(ScriptRunner& runner) {
  runner.setPreferenceDefaults(
      [](PrefType, std::string_view key) { return ProgressDefaultText(key); });
}

}  // namespace fo
