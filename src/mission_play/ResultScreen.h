// What both result panels do, written once: as they open, the heads-up display and the minimap
// make way for the panel and the panel's own sound plays when sounds are on; once they are done,
// the game freezes, after the rating prompt while the player has not rated the game.
#pragma once

#include "platform/core/Object.h"

namespace fo {

class Component;
class GameObject;
class Scene;

// Hides the objects named "MainPanel" and "MiniMapCircle", each only when the scene has one.
void HideHeadsUpDisplay(const Scene& scene);
// Whether "Sound" reads "On"; a run without a preference store is silent.
bool SoundsOn(const Component& component);
// Plays the clip of the audio source on the component's own object, when sounds are on.
void PlayOwnSound(const Component& component);
// Freezes the game at once once the player has rated it. Otherwise the panel's routine
// "ShowRateUS" waits `delay` seconds of game time, freezes the game, sets `opened`, shows
// `rateUs` and hides the panel. `opened` and `rateUs` are the panel's own fields.
void FreezeOrOfferRating(Component& panel, float delay, bool& opened,
                         const Ref<GameObject>& rateUs);

}  // namespace fo
