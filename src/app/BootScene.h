// Builds the boot scene: its objects, components and layout.
#pragma once

namespace fo {

class Scene;

void BuildBootScene(Scene& scene);

}  // namespace fo
