/*
 * Plays voices through a pool of OpenAL sources and runs a plain clock for a voice that got none.
 * StartVoice takes a source from the pool, binds the clip's buffer and enters the voice in the
 * table; Free puts the source back. Advance moves the clock voices on and removes the voices that
 * have ended, while the queries ask Ended themselves and so don't wait for that removal. Settings
 * reach a source through Apply, which also depends on whether there is a listener, so the voices
 * are applied again when one appears or goes.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if __has_include(<alsa/asoundlib.h>)
#include <alsa/asoundlib.h>
#define FIELDOPS_HAVE_ALSA 1
#endif

namespace fo {
namespace {

// In seconds. Clock time is a sum of float frame durations and can land a hair short of the clip's
// length; within this margin it counts as the end.
constexpr double kEndTolerance = 1e-6;

#ifdef FIELDOPS_HAVE_ALSA
// ALSA prints every failure to standard error itself; on a machine without a sound card that is
// a dozen lines for one ordinary fact.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Called before the device is opened, because opening is what sends the libraries looking for
// hardware and logging what they miss.
void SilenceSoundLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);  // unless the user asked for OpenAL Soft's own log
#ifdef FIELDOPS_HAVE_ALSA
  snd_lib_error_set_handler(&QuietAlsa);
#endif
}

}  // namespace

// On failure the half-built object is destroyed on return, and its destructor releases what
// Initialise had stored by then.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string& reason) {
  std::unique_ptr<OpenAlAudioDevice> device(new OpenAlAudioDevice());
  if (!device->Initialise(reason)) return nullptr;
  return device;
}

bool OpenAlAudioDevice::Initialise(std::string& reason) {
  SilenceSoundLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) {
    reason = "no sound output device";
    return false;
  }
  // Stored before a context is tried, so that the destructor closes the device if the next step
  // fails.
  device_ = device;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    reason = "the sound device refused a context";
    return false;
  }
  context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  deviceName_ = name != nullptr ? name : "OpenAL";
  // With the extension each source has a distance model of its own, which Apply sets from the
  // roll-off mode. Without it all sources follow the context's inverse model set below.
  sourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model") == AL_TRUE;
  if (sourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // Sources are made one at a time and the first error ends the loop, so a driver that grants
  // fewer leaves a smaller pool. Even an empty pool is no failure: voices then run on the clock.
  for (int i = 0; i < kSourceCount; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    freeSources_.push_back(source);
  }
  ClearListener();
  return true;
}

// Room for twice as many voices as there are sources: the rest are played by the clock alone.
OpenAlAudioDevice::OpenAlAudioDevice() : voices_(kSourceCount * 2) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  // The order matters. StopAll hands every source back to freeSources_, so the first loop reaches
  // them all; sources go before buffers because OpenAL won't delete a buffer still attached to
  // one; and both need the context, which goes after them and before the device.
  if (context_ != nullptr) {
    StopAll();
    for (ALuint source : freeSources_)
      alDeleteSources(1, &source);
    for (const Buffer& buffer : buffers_)
      alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
  }
  if (device_ != nullptr) alcCloseDevice(static_cast<ALCdevice*>(device_));
}

// Returns 0 when there is nothing to upload or the upload fails; StartVoice then leaves the voice
// without a source.
unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (clip->samples.empty() || clip->sampleRate <= 0) return 0;
  for (const Buffer& buffer : buffers_) {
    // The address alone is not enough: a new clip may sit where a dead one was, so an entry counts
    // only while its own clip lives.
    if (buffer.key == clip.get() && !buffer.clip.expired()) return buffer.buffer;
  }
  // A clip seen for the first time: drop the buffers of clips that are gone (nothing plays
  // them, since a voice keeps its clip alive).
  std::erase_if(buffers_, [](const Buffer& buffer) {
    if (!buffer.clip.expired()) return false;
    alDeleteBuffers(1, &buffer.buffer);
    return true;
  });
  // Clamping comes before scaling, so a sample beyond full scale is cut off instead of overflowing
  // a short: 1.5 becomes 32767, 0.5 becomes 16384 and -1 becomes -32767.
  samples_.resize(clip->samples.size());
  std::transform(clip->samples.begin(), clip->samples.end(), samples_.begin(), [](float sample) {
    return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
  });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, samples_.data(),
               static_cast<ALsizei>(samples_.size() * sizeof(short)), clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_.push_back(Buffer{clip.get(), clip, buffer});
  return buffer;
}

// Sources are reused, so both branches below set the relative flag, position and roll-off factor;
// otherwise a flat voice could inherit the place of a positional one.
void OpenAlAudioDevice::Apply(const Voice& voice) const {
  if (voice.source == 0) return;
  const VoiceSettings& settings = voice.settings;
  const ALuint source = voice.source;
  const bool positional = settings.spatialBlend >= 0.5f;
  // Muted by gain and not stopped, so the voice keeps its course and is heard mid-clip once a
  // listener appears.
  const float gain = positional && !hasListener_ ? 0.0f : std::max(settings.volume, 0.0f);
  alSourcef(source, AL_GAIN, gain);
  alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.0f));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  if (positional) {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, settings.position.x, settings.position.y, -settings.position.z);
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    // Not below the reference distance of 1. With a maximum of 21, a voice 11 units away has gain
    // 1 - 10/20 = 0.5 in the linear model; in the inverse model the gain is 1/distance, so 0.25 at
    // 4 units.
    alSourcef(source, AL_MAX_DISTANCE, std::max(settings.maxDistance, 1.0f));
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    if (sourceDistanceModel_) {
      alSourcei(source, AL_DISTANCE_MODEL,
                settings.rolloffMode == RolloffMode::kLinear ? AL_LINEAR_DISTANCE_CLAMPED
                                                             : AL_INVERSE_DISTANCE_CLAMPED);
    }
  } else {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  }
}

VoiceId OpenAlAudioDevice::StartVoice(const std::shared_ptr<const AudioClip>& clip,
                                      const VoiceSettings& settings) {
  Voice voice;
  voice.clip = clip;
  voice.settings = settings;
  const unsigned buffer = BufferFor(clip);
  if (buffer != 0 && !freeSources_.empty()) {
    voice.source = freeSources_.back();
    freeSources_.pop_back();
    // Buffer and settings are in place before play, so the first samples already have the right
    // gain and pitch.
    alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(voice);
    if (suspended_) {
      alSourcePause(voice.source);
    } else {
      alSourcePlay(voice.source);
    }
  }
  return voices_.Add(std::move(voice));
}

// A paused voice never counts as ended. A clip of length 0 on the clock ends at once unless it
// loops; a looping source needs no test here, as OpenAL keeps it in the playing state.
bool OpenAlAudioDevice::Ended(const Voice& voice) const {
  if (voice.paused) return false;
  if (voice.source == 0) {
    return !voice.settings.loop && voice.time >= voice.clip->length - kEndTolerance;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED || state == AL_INITIAL;
}

// OpenAL refuses to change the buffer of a source that is playing or paused, so the stop comes
// first. Detaching lets BufferFor delete the buffer later, and the zeroed source makes a second
// call harmless. The voice stays in the table, so callers remove it straight after.
void OpenAlAudioDevice::Free(Voice& voice) {
  if (voice.source == 0) return;
  alSourceStop(voice.source);
  alSourcei(voice.source, AL_BUFFER, 0);
  freeSources_.push_back(voice.source);
  voice.source = 0;
}

void OpenAlAudioDevice::Stop(VoiceId id) {
  Voice* voice = voices_.Find(id);
  if (voice == nullptr) return;
  Free(*voice);
  voices_.Remove(id);
}

void OpenAlAudioDevice::SetPaused(VoiceId id, bool paused) {
  Voice* voice = voices_.Find(id);
  // An unchanged flag must return here, since alSourcePlay on a playing source starts it over.
  if (voice == nullptr || voice->paused == paused || Ended(*voice)) return;
  voice->paused = paused;
  // While suspended only the flag changes; Suspend(false) then starts just the voices that are not
  // paused.
  if (voice->source == 0 || suspended_) return;
  if (paused) {
    alSourcePause(voice->source);
  } else {
    alSourcePlay(voice->source);
  }
}

void OpenAlAudioDevice::Update(VoiceId id, const VoiceSettings& settings) {
  if (Voice* voice = voices_.Find(id)) {
    voice->settings = settings;
    Apply(*voice);
  }
}

bool OpenAlAudioDevice::IsActive(VoiceId id) const {
  const Voice* voice = voices_.Find(id);
  return voice != nullptr && !Ended(*voice);
}

bool OpenAlAudioDevice::IsPaused(VoiceId id) const {
  const Voice* voice = voices_.Find(id);
  return voice != nullptr && voice->paused && !Ended(*voice);
}

float OpenAlAudioDevice::TimeOf(VoiceId id) const {
  const Voice* voice = voices_.Find(id);
  if (voice == nullptr || Ended(*voice)) return 0.0f;
  if (voice->source == 0) return static_cast<float>(voice->time);
  ALfloat seconds = 0.0f;
  alGetSourcef(voice->source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioDevice::StopAll() {
  for (Voice& voice : voices_.voices())
    Free(voice);
  voices_.Clear();
}

std::size_t OpenAlAudioDevice::activeVoiceCount() const {
  const std::vector<Voice>& playing = voices_.voices();
  return static_cast<std::size_t>(std::count_if(
      playing.begin(), playing.end(), [this](const Voice& voice) { return !Ended(voice); }));
}

void OpenAlAudioDevice::SetListener(const ListenerPose& pose) {
  const Vec3 forward = pose.rotation * kForward;
  const Vec3 up = pose.rotation * kUp;
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListener3f(AL_POSITION, pose.position.x, pose.position.y, -pose.position.z);
  alListenerfv(AL_ORIENTATION, orientation);
  // Only the first pose after a time without a listener needs this, to lift the mute on positional
  // voices; later poses just move the listener.
  if (!hasListener_) {
    hasListener_ = true;
    for (const Voice& voice : voices_.voices())
      Apply(voice);
  }
}

void OpenAlAudioDevice::ClearListener() {
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  hasListener_ = false;
  for (const Voice& voice : voices_.voices())
    Apply(voice);
}

void OpenAlAudioDevice::Advance(float unscaledSeconds) {
  if (suspended_) return;
  for (Voice& voice : voices_.voices()) {
    if (voice.source != 0 || voice.paused || unscaledSeconds <= 0.0f) continue;
    voice.time += static_cast<double>(unscaledSeconds) * std::max(voice.settings.pitch, 0.0f);
    const double length = voice.clip->length;
    // The wrap keeps the overshoot: at length 2, a time of 2.3 goes on at 0.3. The test for a
    // length above 0 keeps fmod from dividing by zero.
    if (voice.settings.loop && length > 0.0 && voice.time >= length - kEndTolerance) {
      voice.time = std::fmod(voice.time, length);
    }
  }
  // Judged once, before the source goes: a voice without a source reads its end from the clock,
  // which never ran for one the source played.
  voices_.RemoveIf([this](Voice& voice) {
    if (!Ended(voice)) return false;
    Free(voice);
    return true;
  });
}

void OpenAlAudioDevice::Suspend(bool suspended) {
  // A repeated resume must not reach the loop, where playing sources would start over.
  if (suspended == suspended_) return;
  suspended_ = suspended;
  for (const Voice& voice : voices_.voices()) {
    if (voice.source == 0 || voice.paused) continue;
    if (suspended) {
      alSourcePause(voice.source);
    } else {
      alSourcePlay(voice.source);
    }
  }
}

}  // namespace fo
