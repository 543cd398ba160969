#include "mission_play/ResultScreen.h"

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "progress/Progress.h"

namespace fo {

void HideHeadsUpDisplay(const Scene& scene) {
  for (std::string_view name : {"MiniMapCircle", "MainPanel"}) {
    if (GameObject* object = scene.Find(name)) object->SetActive(false);
  }
}

bool SoundsOn(const Component& component) {
  PreferenceStore* prefs = component.services().prefs;
  return prefs != nullptr && Progress(*prefs).SoundOn();
}

void PlayOwnSound(const Component& component) {
  if (!SoundsOn(component)) return;
  if (auto* source = component.gameObject().GetComponent<AudioSource>()) source->Play();
}

namespace {

// The references are the panel's fields: the panel owns the routine, which stops with it.
// Hiding the panel stops its routines, so that comes last.
Routine ShowRateUS(Component& panel, float delay, bool& opened, const Ref<GameObject>& rateUs) {
  co_await Wait(delay);
  panel.engine().setTimeScale(0.0f);
  opened = true;
  if (rateUs) rateUs->SetActive(true);
  panel.gameObject().SetActive(false);
}

}  // namespace

void FreezeOrOfferRating(Component& panel, float delay, bool& opened,
                         const Ref<GameObject>& rateUs) {
  PreferenceStore* prefs = panel.services().prefs;
  if (prefs != nullptr && Progress(*prefs).RateUs() == 0) {
    panel.Start(ShowRateUS(panel, delay, opened, rateUs), "ShowRateUS");
  } else {
    panel.engine().setTimeScale(0.0f);
  }
}

}  // namespace fo
