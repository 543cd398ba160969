// Runs of the game without a window and without a script. Without a scene either, the demo: a
// headless mission 1, printed once a second as a player would watch it (countdown, kills,
// health), ending a second after the result. With a scene, that scene runs as it would in a
// window, until the game quits or the time is up.
//
// The bot plays the demo, through the inputs a person has; each line shows what it is doing.
// The demo is not the player's game: it plays on a scratch preference store and leaves the saved
// progress (and the chosen mission) alone.
#pragma once

#include <string>

namespace fo {

class BotDriver;
class HeadlessRuntime;

// The demo, played by `bot`; it ends a second after the result, or after `seconds` when that
// comes first (seconds < 0: no such limit). Its first line says so.
int PlayHeadless(HeadlessRuntime& runtime, BotDriver& bot, double seconds);

// Runs scene `scene` (named `name`) until the game quits, or for `seconds` (< 0: no limit).
// Returns 0, or 1 after a line on standard error when a change of progress could not be saved.
int RunHeadlessScene(HeadlessRuntime& runtime, int scene, const std::string& name, double seconds);

}  // namespace fo
