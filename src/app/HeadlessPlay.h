// A run of the game without a window and without a script: it plays from the given scene and
// prints what a player would be watching, once a second.
#pragma once

namespace fo {

class HeadlessRuntime;

int PlayHeadless(HeadlessRuntime& runtime, int first_scene, double seconds);

}  // namespace fo
