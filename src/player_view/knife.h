// The knife of the player's second weapon set. Held fire slashes (a random slash of the current
// grip, its sound, and the striker's melee strike 0.3 s after the slash starts); held aim
// switches between the two grips; the model eases between its rest, running and retracted poses;
// both cameras are kept at the knife's field of view; and the grenade key throws a grenade
// through the grenade thrower, while the knife is pulled back out of the way.
//
// One animation at a time: a slash, a grip switch, a draw or a put-away each block the others,
// and a grenade, until it ends. The weapon switch tells the knife `doNormal` when it has drawn
// it and `doRetract` when it puts it away.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace fo {

class AimDownSights;
class AudioSource;
class BodyController;
class Camera;
class HitScanner;
class ModelAnimation;
class WeaponSwitcher;

class knife : public Component {
 public:
  FO_COMPONENT(knife)

  Vec3 normalposition{0.0f};
  float speed = 2.0f;
  Ref<GameObject> player;
  Ref<AudioSource> myAudioSource;
  Ref<AudioSource> fireAudioSource;
  std::vector<std::shared_ptr<const AudioClip>> fireSounds;
  std::shared_ptr<const AudioClip> readySound;
  std::vector<std::string> fireAnimsA;  // clips of the model's clip player, by name
  std::vector<std::string> fireAnimsB;
  std::string hideA;
  std::string hideB;
  std::string readytoA;
  std::string switchA;
  std::string switchB;
  float normalFOV = 65.0f;
  float weaponnormalFOV = 32.0f;
  bool isA = true;
  float inaccuracy = 0.02f;
  float force = 500.0f;
  float damage = 50.0f;
  float range = 2.0f;
  Vec3 retractPos{0.0f};
  bool retract = false;
  Ref<GameObject> rayfirer;
  Ref<GameObject> grenadethrower;
  Vec3 wantedrotation{0.0f};
  float runXrotation = 20.0f;
  float runYrotation = 0.0f;
  Vec3 runposition{0.0f};
  Ref<HitScanner> weaponfirer;
  Ref<WeaponSwitcher> inventory;
  Ref<Camera> weaponcamera;
  Ref<BodyController> bodyController;
  Ref<ModelAnimation> myanimation;

  // Where the hip field of view comes from when set (the player's choice), instead of normalFOV.
  Ref<AimDownSights> sights;
  // The on-screen fire control, which slashes as "Fire1" does (touch screens have no "Fire1");
  // may be null.
  const bool* fireControl = nullptr;
  int slashes = 0;  // slashes started, for scripts

  static constexpr float kStrikeDelay = 0.3f;
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  void Describe(Fields& fields) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  bool OnMessage(const Message& message) override;

  void Draw();
  void SwitchGrip();
  void Slash();

 private:
  void KeepFieldsOfView(float dt) const;
  bool WantsGrenade() const;
  void Pose(float dt);
  Routine DelayedStrike();
  Routine ThrowGrenade();
  bool Held(std::string_view name) const;

  Ref<Camera> mainCamera_;
};

}  // namespace fo
