// A soldier's sounds, made in code at the scene's start and shared by every soldier: footsteps
// (short dull thuds), the gunshot (a sharp crack with a boom under it: never to be taken for a
// step), and the voice: alerts, taunts, and a friend's answers to orders and its jokes, as
// barked syllables of a male voice. Clips are known by name ("SoldierShot", "SoldierStep1", …).
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fo {

struct SoldierSounds {
  using Clip = std::shared_ptr<const AudioClip>;
  std::vector<Clip> footSteps;
  Clip shot;
  std::vector<Clip> alerts;
  std::vector<Clip> taunts;
  Clip stay1, stay2;
  Clip follow1, follow2;
  Clip moveTo1, moveTo2;
  Clip joke1, joke2;
};

SoldierSounds MakeSoldierSounds();

}  // namespace fo
