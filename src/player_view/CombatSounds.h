// The close-combat sounds, generated until recorded ones arrive: the knife's two slashes and its
// ready ring, a rifle butt's swing, and three explosions. The game knows clips by these names
// ("KnifeSlash1", "Explosion2").
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace fo {

std::vector<std::shared_ptr<const AudioClip>> MakeKnifeSlashClips();
std::shared_ptr<const AudioClip> MakeKnifeReadyClip();
std::shared_ptr<const AudioClip> MakeMeleeSwingClip();
std::vector<std::shared_ptr<const AudioClip>> MakeExplosionClips();

}  // namespace fo
