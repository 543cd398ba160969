// An explosion, on the object made where something blows up; it does its whole work once, when
// the object starts: turns the object, plays one of its sounds, pushes every rigid body whose
// collider lies within `radius` away from its centre, sends "Damage" with `damage` up from every
// collider in range (a character with several colliders there takes one per collider), and has
// the object removed `waitTime` seconds later.
//
// The sound is never the first clip of the list: each blast plays one of the others at random
// and swaps it to the front, so no clip is heard twice running when there are three or more.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class AudioSource;
class Collider;

class explosionForce : public Component {
 public:
  FO_COMPONENT(explosionForce)

  float radius = 5.0f;
  float power = 200.0f;
  float waitTime = 5.0f;
  float damage = 150.0f;
  Ref<AudioSource> myaudio;
  std::vector<std::shared_ptr<const AudioClip>> explodeSounds;  // at least two
  Vec3 myrotation{0.0f};
  // Who set the blast off, when known (the player's grenade): its hits are his, which never
  // makes a kill by them a headshot, as no explosion's is.
  Ref<GameObject> instigator;

  static constexpr float kUpwardsModifier = 3.0f;

  void Describe(Fields& fields) override;
  void OnStart() override;

 private:
  void PlaySound();
  void Blast();

  std::vector<Collider*> inRange_;
};

}  // namespace fo
