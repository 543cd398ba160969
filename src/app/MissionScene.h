// Builds the mission scene, the one scene that serves all 30 missions: the level from the mission
// map, the player and the camera rig, the heads-up display with its touch controls, the pause and
// result panels, and the director with the 30 enemy groups (their enemies hidden until the
// director wakes the chosen mission's) and the 30 spawn points.
#pragma once

namespace fo {

class Scene;
struct LevelData;

// From the game's mission map (MissionMap()).
void BuildMissionScene(Scene& scene);
void BuildMissionSceneFrom(Scene& scene, const LevelData& level);

}  // namespace fo
