// The front end's sounds, generated until recorded ones arrive: the button click, the objective's
// typing tick and a looping menu tune. The game knows clips by these names ("ButtonClick").
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace fo {

std::shared_ptr<const AudioClip> MakeButtonClickClip();
std::shared_ptr<const AudioClip> MakeTypingClip();
// A few seconds of arpeggio, made to loop without a seam.
std::shared_ptr<const AudioClip> MakeMenuMusicClip();

}  // namespace fo
