// The bot as the engine runs it: one for the whole run, across scene loads. At the end of every
// frame, once the frame has been shown, it looks at the running scene and decides; its hands
// feed the game's input for the next frame, as a person's keys and mouse reach the game between
// frames (in a window, after the window's own events, so that while the bot plays its hands are
// the ones that count). In a running mission it plays (MissionBot); anywhere else it clicks its
// way into the next mission (FrontEndBot).
//
// Switched on, it plays from the next frame; switched off, it lets go at once of everything it
// held. What it is doing reads from scripts as the statics of the class "Bot": `Bot.playing`,
// `Bot.goal` ("hunt", "engage", "reload", "wait", "done"), `Bot.target` (the enemy's place in
// the group, -1 for none) and `Bot.state`, one readable line with its timers. `Bot.playOn`
// (true unless set) says whether it goes on from a result screen to the next mission (or plays
// a failed one again); false leaves the result on the screen, as a player who stops there.
#pragma once

#include <cstdint>
#include <string>

#include "bot/BotHands.h"
#include "bot/FrontEndBot.h"
#include "bot/MissionBot.h"
#include "platform/core/Engine.h"

namespace fo {

class Fields;
class ScriptRunner;

class BotDriver final : public EngineSystem {
 public:
  // Adds itself to the engine's systems; add it after the systems whose input it overrides (the
  // window's event poll).
  explicit BotDriver(Engine& engine);
  ~BotDriver() override;
  BotDriver(const BotDriver&) = delete;
  BotDriver& operator=(const BotDriver&) = delete;

  void SetPlaying(bool playing);
  bool playing() const { return playing_; }
  const MissionBot& mission() const { return mission_; }
  const FrontEndBot& frontEnd() const { return frontEnd_; }

  // EngineSystem.
  void EndFrame(Engine& engine) override;
  void SceneUnloading(Engine& engine, Scene& scene) override;

  // What scripts read.
  static inline bool statusPlaying = false;
  static inline std::string statusGoal = "wait";
  static inline int statusTarget = -1;
  static inline std::string statusState;
  static inline bool playOn = true;
  static void DescribeStatics(Fields& fields);

 private:
  void Publish(double now);

  Engine& engine_;
  BotHands hands_;
  MissionBot mission_;
  FrontEndBot frontEnd_;
  std::uint64_t sceneSerial_ = 0;
  bool playing_ = false;
};

// Makes "Bot" known to scripts (its statics). Calling it again is harmless.
void RegisterBotClasses();
// `bot on|off`.
void RegisterBotCommands(ScriptRunner& runner, BotDriver& bot);

}  // namespace fo
