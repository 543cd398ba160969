// fieldops --headless --campaign: the bot plays the whole campaign, missions 1 to 30 in order,
// on a scratch store, from the boot scene on and through the menus as a player goes (it clicks
// "Play" on the level selection and "Next" on the result), so that every unlock, reward and star
// is the game's own. One line per mission (won or failed, time left, kills, headshots, stars), a
// failed mission replayed up to kCampaignAttempts times in all, and a total; optionally a
// Markdown table of each mission's star 2 and star 3 terms against what the bot reached.
#pragma once

#include <string>

namespace fo {

class BotDriver;
class HeadlessRuntime;

inline constexpr int kCampaignAttempts = 3;

// Exit status: 0 when every mission was won, 1 otherwise (or when the table cannot be written).
int PlayCampaign(HeadlessRuntime& runtime, BotDriver& bot, const std::string& tablePath);

}  // namespace fo
