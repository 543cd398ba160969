// <AL/alext.h> for the web build, whose OpenAL (emscripten's, on the Web Audio API) ships only
// al.h and alc.h: the one extension constant the audio device uses, with OpenAL Soft's value.
// The device asks alIsExtensionPresent before it sets it.
#pragma once

#include <AL/al.h>

#ifndef AL_SOURCE_DISTANCE_MODEL
#define AL_SOURCE_DISTANCE_MODEL 0x200
#endif
