// Puts the game into an engine: the component classes by name, the three scenes in their
// build order (boot, menu, mission), and the game's automation commands.
#pragma once

namespace fo {

class Engine;
class PreferenceStore;
class ScriptRunner;

void RegisterGameClasses();
void AddGameScenes(Engine& engine);
void RegisterGameCommands(ScriptRunner& runner);

// Chooses mission n (1..30) as the level selection does: its terms for the mission scene, and
// "LevelId" in the store. False, with nothing changed, for a number that is no mission.
bool ChooseMission(int mission, PreferenceStore& prefs);

}  // namespace fo
