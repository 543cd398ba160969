// The panels over the mission's display, each hidden until shown: the pause panel, the success
// and fail panels and the rating prompt that stands over both.
#pragma once

namespace fo {

class GameObject;
class GameUI;
class Scene;

struct MissionPanels {
  GameObject* pause = nullptr;
  GameObject* success = nullptr;
  GameObject* fail = nullptr;
};

MissionPanels BuildMissionPanels(Scene& scene, GameUI& ui);

}  // namespace fo
