// What the player sees of himself and his fire: the firearm in his hands, drawn by a camera of
// its own over the world (so that it never sinks into a wall he stands against), and the
// feedback drawn over the view (ViewFeedback.h).
//
// The weapon camera rides on the main camera and draws only the first-person layer, which the
// main camera leaves out.
#pragma once

namespace fo {

class GameObject;
class ViewFeedback;
struct PlayerRig;

inline constexpr int kFirstPersonLayer = 30;

// Adds the weapon camera under the rig's camera, a model to each of the rig's firearms, and the
// marks where rounds land (the scene's "ImpactMarks").
void AddFirstPersonView(const PlayerRig& rig);
// Adds the crosshair, hit marker and hurt glows over the view, under `display` (the heads-up
// display's panel, which covers the view).
ViewFeedback& AddViewFeedback(const PlayerRig& rig, GameObject& display);

}  // namespace fo
