// What the player sees of himself and his fire: the firearm in his hands, drawn by a camera of
// its own over the world (so that it never sinks into a wall he stands against), and the
// feedback drawn over the view (ViewOverlay.h).
//
// The weapon camera rides on the main camera and draws only the first-person layer, which the
// main camera leaves out.
#pragma once

namespace fo {

struct PlayerRig;

inline constexpr int kFirstPersonLayer = 30;

// Adds the weapon camera under the rig's camera and a model to each of the rig's firearms.
void AddFirstPersonView(const PlayerRig& rig);

}  // namespace fo
