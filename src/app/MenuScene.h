// Builds the menu scene: its objects, components and layout.
#pragma once

namespace fo {

class Scene;

void BuildMenuScene(Scene& scene);

}  // namespace fo
