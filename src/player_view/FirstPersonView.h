// What the player sees of himself and his fire: the firearm in his hands, drawn by a camera of
// its own over the world (so that it never sinks into a wall he stands against), its muzzle
// flash with each round, the marks where the rounds land, and the feedback drawn over the view
// (ViewFeedback.h): crosshair, hit marker, the glow of being hurt.
//
// The weapon camera rides on the main camera and draws only the first-person layer, which the
// main camera leaves out. The sights hold the firearm's sight line on the view's axis.
#pragma once

namespace fo {

class GameObject;
struct PlayerRig;

inline constexpr int kFirstPersonLayer = 30;

// Adds the weapon camera under the rig's camera, a model to each of the rig's firearms, the
// marks where rounds land (the scene's "ImpactMarks"), the feedback under `display` (the heads-up
// display's panel, which covers the view), and each firearm's report of its rounds to them.
void AddFirstPersonView(const PlayerRig& rig, GameObject& display);

}  // namespace fo
