// The boot scene: the loading screen that counts to 100% and hands over to the menu scene, and
// the run's one rewarded-video bridge (built here because this scene is loaded once a run).
#include "app/BootScene.h"

#include "app/FrontEndLayout.h"
#include "front_end/GameConfig.h"
#include "front_end/Loading.h"
#include "rewards/_AdsManager.h"

namespace fo {

// The screen is the scene's first canvas, "Canvas": its background, then the title.
void BuildBootScene(Scene& scene) {
  GameObject& screen = layout::AddScreen(scene, "Canvas", 0);
  layout::AddLabel(screen, "Title", "FIELD OPS",
                   layout::Place::Centered({0.0f, -160.0f}, {1400.0f, 200.0f}), 150,
                   layout::colours::kGold);
  layout::AddLabel(screen, "Tagline", "30 MISSIONS. ONE SOLDIER.",
                   layout::Place::Centered({0.0f, -30.0f}, {1200.0f, 80.0f}), 44,
                   layout::colours::kMuted);
  Loading& loading = screen.AddComponent<Loading>();
  layout::AddLoadingCounter(screen, loading, "LOADING", "TAP TO PLAY");

  _AdsManager& ads = scene.CreateObject("AdsManager").AddComponent<_AdsManager>();
  ads.appKey = InstalledGameConfig().appKey;
  layout::AddSaveNotice(scene);
}

}  // namespace fo
