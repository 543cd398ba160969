/*
 * Runs the bot from the engine's end-of-frame call. While switched on, EndFrame keeps the hands on
 * the engine's current input, begins the mission bot afresh when the scene's serial changes, lets
 * it think, steps the front-end bot between missions and copies the outcome into the statics. The
 * remembered serial ties this together: putting it back to 0 makes the next EndFrame start over.
 */
#include "bot/BotDriver.h"

#include "platform/automation/Automation.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Core.h"

namespace fo {
namespace {

// Room for the state line, so that writing it each frame never reaches the heap.
constexpr std::size_t kStateRoom = 256;

}  // namespace

BotDriver::BotDriver(Engine& engine) : engine_(engine) {
  hands_.setInput(engine.services().input);
  statusState.reserve(kStateRoom);
  engine_.AddSystem(*this);
}

BotDriver::~BotDriver() {
  // Lets go of held controls while the engine and its input can still be reached.
  SetPlaying(false);
  engine_.RemoveSystem(*this);
}

void BotDriver::SetPlaying(bool playing) {
  if (playing == playing_) return;
  playing_ = playing;
  statusPlaying = playing;
  if (!playing) {
    hands_.ReleaseAll();
    mission_.End();
    sceneSerial_ = 0;
    statusGoal = "wait";
    statusTarget = -1;
    statusState.clear();
  }
  frontEnd_.Reset();
}

void BotDriver::SceneUnloading(Engine&, Scene&) {
  mission_.End();
  sceneSerial_ = 0;
}

void BotDriver::EndFrame(Engine& engine) {
  if (!playing_) return;
  Scene* scene = engine.scene();
  if (scene == nullptr) return;
  if (engine.services().input != hands_.input()) hands_.setInput(engine.services().input);
  if (scene->serial() != sceneSerial_) {
    sceneSerial_ = scene->serial();
    // Buttons held for the old scene must not carry over into the new one.
    hands_.ReleaseAll();
    mission_.Begin(*scene);
    frontEnd_.Reset();
  }
  const Clock& clock = engine.clock();
  if (mission_.playing()) {
    mission_.Think(clock.time, clock.unscaledDeltaTime, clock.timeScale, hands_);
  }
  // With playOn false, a mission that is over but still has mission_.playing() true gets no step;
  // without such a mission the front end is stepped whatever playOn says.
  const bool between = !mission_.playing() || !mission_.senses().missionRunning();
  if (between && (playOn || !mission_.playing())) frontEnd_.Step(*scene, clock.unscaledTime);
  Publish(clock.time);
}

void BotDriver::Publish(double now) {
  statusGoal = BotGoalName(mission_.goal());
  statusTarget = mission_.target();
  if (mission_.playing()) {
    mission_.StateLine(now, statusState);
  } else {
    statusState.assign("between missions");
  }
}

void BotDriver::DescribeStatics(Fields& fields) {
  fields("playing", statusPlaying);
  fields("goal", statusGoal);
  fields("target", statusTarget);
  fields("state", statusState);
  fields("playOn", playOn);
}

void RegisterBotClasses() {
  if (ComponentRegistry::Instance().Find("Bot") != nullptr) return;
  ComponentClass bot;
  bot.name = "Bot";
  bot.describeStatics = &BotDriver::DescribeStatics;
  ComponentRegistry::Instance().Register(bot);
}

void RegisterBotCommands(ScriptRunner& runner, BotDriver& bot) {
  // The command keeps this pointer, so the driver must outlive its use. Any argument but "on"
  // switches off.
  BotDriver* driver = &bot;
  runner.RegisterCommand("bot", [driver](const ScriptCommand& command) {
    driver->SetPlaying(command.args[0] == "on");
    return std::string{};
  });
}

}  // namespace fo
