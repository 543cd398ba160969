/*
 * Gives a ScriptRunner three commands that work the rewarded-video service and check its count of
 * shown videos and the settings. A handler returns an empty string when it succeeds and otherwise
 * the text of what went wrong. The handlers keep a reference to the runner's engine and look the
 * service up when the command runs, so the engine must outlive them.
 */
#include "app/FrontEndAutomation.h"

#include <string>

#include "platform/ads/AdsService.h"
#include "platform/automation/Automation.h"
#include "platform/config/SettingsFile.h"
#include "platform/core/Core.h"
#include "progress/GameSettings.h"

namespace fo {
namespace {

std::string Ads(AdsService& ads, const ScriptCommand& command) {
  const std::string& action = command.args[0];
  if (action == "ready") {
    // The exact word "yes" makes a video ready; another word makes it not ready.
    ads.SetRewardedVideoReady(command.args[1] == "yes");
    return {};
  }
  // Both calls tell whether a video was being shown, so with none on screen the command fails.
  const bool done = action == "finish" ? ads.FinishVideo() : ads.CloseVideo();
  return done ? std::string{} : "ads " + action + ": no rewarded video is being shown";
}

std::string ExpectAdsShown(const AdsService& ads, const ScriptCommand& command) {
  const long wanted = *ParseInt(command.args[0]);
  const long actual = static_cast<long>(ads.videosShown());
  return actual == wanted ? std::string{}
                          : "expected " + std::to_string(wanted) + " rewarded videos shown, got " +
                                std::to_string(actual);
}

// The value as the game reads it: the settings file's, else the default.
std::string ExpectSetting(const SettingsFile& file, const ScriptCommand& command) {
  const std::string& key = command.args[0];
  std::string actual;
  // The file is asked first, so a key it holds is compared even when DefaultText does not know it.
  if (auto given = file.Get(key)) {
    actual.assign(*given);
  } else if (auto fallback = GameSettings::DefaultText(key)) {
    actual = *fallback;
  } else {
    return "expect-setting: \"" + key + "\" is not a setting of this game";
  }
  // The comparison is of text: "0.5" and "0.50" are different values here.
  if (actual == command.args[1]) return {};
  return "expected setting " + key + " \"" + command.args[1] + "\", got \"" + actual + "\"";
}

}  // namespace

void RegisterFrontEndCommands(ScriptRunner& runner) {
  Engine& engine = runner.engine();
  runner.RegisterCommand("ads", [&engine](const ScriptCommand& command) -> std::string {
    AdsService* ads = engine.services().ads;
    return ads != nullptr ? Ads(*ads, command) : "this run has no advertising service";
  });
  runner.RegisterCommand("expect-ads-shown",
                         [&engine](const ScriptCommand& command) -> std::string {
                           const AdsService* ads = engine.services().ads;
                           return ads != nullptr ? ExpectAdsShown(*ads, command)
                                                 : "this run has no advertising service";
                         });
  runner.RegisterCommand("expect-setting", [&engine](const ScriptCommand& command) -> std::string {
    const SettingsFile* file = engine.services().settings;
    return file != nullptr ? ExpectSetting(*file, command) : "this run has no settings";
  });
}

}  // namespace fo
