// What close combat adds to the player the rig built (PlayerRig.h): the screen fades and the
// mission's fade-in on the main camera. The mission scene's builder calls it once, after the rig.
#pragma once

namespace fo {

struct PlayerRig;
class Scene;

void BuildCloseCombat(Scene& scene, const PlayerRig& rig);

}  // namespace fo
