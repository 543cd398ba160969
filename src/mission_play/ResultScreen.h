// What both result panels do as they open, written once: the heads-up display and the minimap
// make way for the panel, and the panel's own sound plays when sounds are on.
#pragma once

namespace fo {

class Component;
class Scene;

// Hides the objects named "MainPanel" and "MiniMapCircle", each only when the scene has one.
void HideHeadsUpDisplay(const Scene& scene);
// Whether "Sound" reads "On"; a run without a preference store is silent.
bool SoundsOn(const Component& component);
// Plays the clip of the audio source on the component's own object, when sounds are on.
void PlayOwnSound(const Component& component);

}  // namespace fo
