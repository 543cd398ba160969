// The mission's heads-up display: the labels the director reads (targets, time, health), the
// ammunition, the health bar, the pause button, the touch controls and the minimap's place
// ("MiniMapCircle"), all under "MainPanel" but the minimap.
#pragma once

namespace fo {

class GameUI;
class Scene;
struct PlayerRig;

GameUI& BuildHud(Scene& scene, const PlayerRig& rig);

}  // namespace fo
