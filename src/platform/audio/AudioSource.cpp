/*
 * Turns calls on a source into voices on the run's shared audio device and keeps those voices
 * matched to the source's fields and position. Play and PlayOneShot start voices, remember their
 * ids and wake the component; the late update then drops ended ids, sends fresh settings for the
 * rest, and dozes once none remain. The device owns the voices, so the source holds only ids, and
 * an id whose voice has ended is harmless to pass back.
 */
#include "platform/audio/AudioSource.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Services.h"

namespace fo {

void AudioSource::Describe(Fields& fields) {
  fields("clip", clip);
  fields("volume", volume);
  fields("pitch", pitch);
  fields("spatialBlend", spatialBlend);
  fields("dopplerLevel", dopplerLevel);
  fields("bypassEffects", bypassEffects);
  fields("bypassListenerEffects", bypassListenerEffects);
  fields("bypassReverbZones", bypassReverbZones);
  fields("maxDistance", maxDistance);
  fields("rolloffMode", rolloffMode);
  fields("playOnCreate", playOnCreate);
  fields("loop", loop);
  fields("mute", mute);
}

AudioDevice* AudioSource::device() const {
  return services().audio;
}

// Volume is a plain product, not clamped here: 0.8 with a scale of 0.5 gives 0.4. Mute sends 0
// instead of stopping the voice, so its time runs on and unmuting is heard from the next late
// update.
VoiceSettings AudioSource::SettingsFor(float volumeScale, bool loops) const {
  VoiceSettings settings;
  settings.volume = mute ? 0.0f : volume * volumeScale;
  settings.pitch = pitch;
  settings.spatialBlend = spatialBlend;
  settings.dopplerLevel = dopplerLevel;
  settings.maxDistance = maxDistance;
  settings.rolloffMode = rolloffMode;
  settings.loop = loops;
  settings.bypassEffects = bypassEffects;
  settings.bypassListenerEffects = bypassListenerEffects;
  settings.bypassReverbZones = bypassReverbZones;
  settings.position = transform().position();
  return settings;
}

void AudioSource::Play() {
  AudioDevice* audio = device();
  if (audio == nullptr || !clip || !isActiveAndEnabled()) return;
  audio->Stop(clipVoice_);
  for (const OneShot& shot : oneShots_)
    audio->SetPaused(shot.voice, false);
  // The id is stored before the observer is told, so an observer that asks the source for
  // isPlaying or time gets the new voice.
  clipVoice_ = audio->Play(clip, SettingsFor(1.0f, loop));
  Wake();
  if (PlayObserver* observer = audio->playObserver()) observer->Started(*this, *clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  AudioDevice* audio = device();
  if (audio == nullptr || !oneShot || !isActiveAndEnabled()) return;
  const VoiceId voice = audio->Play(oneShot, SettingsFor(volumeScale, false));
  // Ended one-shots go before the new one is added, so several plays within a frame reuse the
  // reserved room: eight entries with two ended become seven.
  std::erase_if(oneShots_, [audio](const OneShot& shot) { return !audio->IsActive(shot.voice); });
  oneShots_.push_back({voice, volumeScale});
  Wake();
  if (PlayObserver* observer = audio->playObserver()) observer->Started(*this, *oneShot);
}

void AudioSource::Pause() {
  AudioDevice* audio = device();
  if (audio == nullptr) return;
  audio->SetPaused(clipVoice_, true);
  for (const OneShot& shot : oneShots_)
    audio->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
  AudioDevice* audio = device();
  if (audio == nullptr) return;
  audio->SetPaused(clipVoice_, false);
  for (const OneShot& shot : oneShots_)
    audio->SetPaused(shot.voice, false);
}

void AudioSource::Stop() {
  if (AudioDevice* audio = device()) {
    audio->Stop(clipVoice_);
    for (const OneShot& shot : oneShots_)
      audio->Stop(shot.voice);
  }
  // Forgotten even without a device, so no old id outlives a stop.
  clipVoice_ = kNoVoice;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  const AudioDevice* audio = device();
  return audio != nullptr && audio->IsActive(clipVoice_) && !audio->IsPaused(clipVoice_);
}

float AudioSource::time() const {
  const AudioDevice* audio = device();
  return audio != nullptr ? audio->TimeOf(clipVoice_) : 0.0f;
}

void AudioSource::OnEnable() {
  // Room for the one-shots that overlap on a busy source (a gun's rounds, footsteps), kept.
  if (oneShots_.capacity() < kKeptOneShots) oneShots_.reserve(kKeptOneShots);
  // Only the first enabling counts: setting playOnCreate later, or hiding and showing the object,
  // does not start the clip.
  const bool first = !enabledBefore_;
  enabledBefore_ = true;
  if (first && playOnCreate) Play();
}

// A source that has fallen silent (most of a fight's, most frames) dozes until it plays again, so
// that the frame's walk passes it by without reading it.
void AudioSource::OnLateUpdate() {
  AudioDevice* audio = device();
  if (audio != nullptr) {
    if (!audio->IsActive(clipVoice_)) clipVoice_ = kNoVoice;
    std::erase_if(oneShots_, [audio](const OneShot& shot) { return !audio->IsActive(shot.voice); });
  }
  // Paused voices still count as active, so a paused source stays awake and keeps following its
  // object.
  if (audio == nullptr || (clipVoice_ == kNoVoice && oneShots_.empty())) {
    Doze();
    return;
  }
  if (clipVoice_ != kNoVoice) audio->Update(clipVoice_, SettingsFor(1.0f, loop));
  for (const OneShot& shot : oneShots_) {
    // The stored scale is applied anew to the current volume, so a change of volume or mute also
    // reaches one-shots already playing.
    audio->Update(shot.voice, SettingsFor(shot.volumeScale, false));
  }
}

}  // namespace fo
