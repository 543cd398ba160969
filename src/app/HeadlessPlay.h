// A run of the game without a window and without a script: a headless mission 1, printed once a
// second as a player would watch it (countdown, kills, health) with the result at the end.
//
// No bot plays yet, so the runner itself kills an enemy every few seconds through the real
// damage path and says so. Such a run is not the player's game: it plays on a scratch preference
// store and leaves the saved progress (and the chosen mission) alone.
#pragma once

namespace fo {

class HeadlessRuntime;

// It plays the mission scene whatever --scene says. seconds < 0: until the result is in (or the
// countdown could have run out).
int PlayHeadless(HeadlessRuntime& runtime, double seconds);

}  // namespace fo
