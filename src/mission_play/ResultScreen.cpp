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

}  // namespace fo
