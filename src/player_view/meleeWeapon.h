// The close-range attack of a firearm: on the firearm's melee object, which the firearm shows and
// sends `melee` when the player strikes in close combat. Each accepted `melee` plays a random
// swing with its sound, and the striker's melee strike lands `firedelay` seconds later; a
// `melee` that comes during a swing is dropped. While the swing lasts, the firearm counts as
// striking in melee (WeaponHandler::meleeActive), as the enemies' health reads it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace fo {

class AudioSource;
class HitScanner;
class ModelAnimation;
class WeaponHandler;

class meleeWeapon : public Component {
 public:
  FO_COMPONENT(meleeWeapon)

  std::shared_ptr<const AudioClip> attackSound;
  Ref<AudioSource> myAudioSource;
  std::vector<std::string> attackAnims;  // clips of the clip player, by name; at least one
  Ref<GameObject> rayfirer;
  Ref<HitScanner> weaponfirer;
  Ref<ModelAnimation> myanimation;
  float firedelay = 0.2f;
  int swings = 0;  // swings started, for scripts

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnUpdate() override;
  bool OnMessage(const Message& message) override;

 private:
  Routine DelayedStrike();

  Ref<WeaponHandler> firearm_;
};

}  // namespace fo
