// The game's sounds, generated until recorded ones arrive: the button click, the objective's
// typing tick, a looping menu tune and a looping mission tune, the result screens' jingles and
// the count-up beep. The game knows clips by these names ("ButtonClick", "Beep").
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace fo {

std::shared_ptr<const AudioClip> MakeButtonClickClip();
std::shared_ptr<const AudioClip> MakeTypingClip();
// A few seconds of arpeggio, made to loop without a seam.
std::shared_ptr<const AudioClip> MakeMenuMusicClip();
// A darker, slower loop under a running mission ("MissionMusic").
std::shared_ptr<const AudioClip> MakeMissionMusicClip();
// The success panel's rising fanfare ("MissionComplete") and the fail panel's falling phrase
// ("MissionFailed").
std::shared_ptr<const AudioClip> MakeMissionCompleteClip();
std::shared_ptr<const AudioClip> MakeMissionFailedClip();
// The tick of each step of the reward count-up ("Beep"): short enough for one a frame.
std::shared_ptr<const AudioClip> MakeBeepClip();
// The player's firearm: a sharp crack of noise ("PlayerShot"), and the two clicks of a magazine
// going out and in ("Reload").
std::shared_ptr<const AudioClip> MakePlayerShotClip();
std::shared_ptr<const AudioClip> MakeReloadClip();

}  // namespace fo
