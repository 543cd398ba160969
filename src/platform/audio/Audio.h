// The audio model: clips, positional sources, the listener and the device they play through.
// Headless runs use SilentAudioDevice, which plays nothing but keeps time and counts plays;
// an OpenAL device plugs in behind the same AudioDevice interface.
//
//   AudioClip, MakeClip, MakeToneClip   named clips, with or without samples     (AudioClip.h)
//   AudioSource    clip, volume, pitch, 3D settings; Play, PlayOneShot, Pause,
//                  UnPause, Stop, isPlaying, time                                (AudioSource.h)
//   AudioListener  the ears, on the camera                                       (AudioListener.h)
//   AudioDevice    the service: voices, listener, play counts                    (AudioDevice.h)
//   SilentAudioDevice  the headless device (SilentAudioDevice.h) AudioSystem    advances the device
//   once a frame by unscaled time             (AudioSystem.h)
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioDevice.h"

namespace fo {

// Makes AudioSource and AudioListener known by name to scene data and automation scripts.
// Call once at start-up; calling again is harmless.
void RegisterAudioClasses();

}  // namespace fo
