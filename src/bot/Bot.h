// The bot that plays Field Ops as a person does: with the named inputs a person has (keys, mouse
// and stick, through the game's input) and knowing what a person knows (his view, the heads-up
// display, the minimap), never through the automation's test commands.
//
//   BotDriver     the engine's side: on and off, once a frame, across scenes  (BotDriver.h)
//   MissionBot    a mission: hunt, engage, reload and take cover               (MissionBot.h)
//   FrontEndBot   the clicks between missions: "Play", "Next", "Replay"        (FrontEndBot.h)
//   BotSenses     what a player can know of the running mission                (BotSenses.h)
//   BotHands      the buttons and axes it holds                                (BotHands.h)
//   BotRoute      a walk along the navigation mesh's path                      (BotRoute.h)
//   BotCover      a spot the level hides from the enemies in sight             (BotCover.h)
#pragma once

#include "bot/BotCover.h"
#include "bot/BotDriver.h"
#include "bot/BotHands.h"
#include "bot/BotRoute.h"
#include "bot/BotSenses.h"
#include "bot/FrontEndBot.h"
#include "bot/MissionBot.h"
