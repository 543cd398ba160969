// Puts the game into an engine: the component classes by name, the three scenes in their
// build order (boot, menu, mission), and the game's automation commands.
#pragma once

namespace fo {

class Engine;
class ScriptRunner;

void RegisterGameClasses();
void AddGameScenes(Engine& engine);
void RegisterGameCommands(ScriptRunner& runner);

}  // namespace fo
