// Builds the mission scene: its objects, components and layout.
#pragma once

namespace fo {

class Scene;

void BuildMissionScene(Scene& scene);

}  // namespace fo
