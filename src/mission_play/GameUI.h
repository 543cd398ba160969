// The heads-up display of a mission: the ammunition, target, health and countdown labels, the
// health bar, the reward pop-up and the "Pause" button, and the input flags the on-screen
// controls set for the player's input. The back key ("Back": Escape, a phone's back key, a
// gamepad's Start) pauses a running mission as the "Pause" button does, and so does losing the
// focus (the window's, a phone's home key, a browser tab put away): the game comes back paused.
//
// The target and countdown labels are the mission's state, not a picture of it: the director
// and the result screens parse them back, so this class is their only writer and their formats
// ("3/5", "1:07", "38%") hold from the first frame on.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/kit/InputState.h"
#include "platform/ui/Button.h"

namespace fo {

class LevelManager;
class PlayerArsenal;
class PlayerVitals;
class Text;
class WeaponSwitcher;

class GameUI : public Component, public ClickHandler {
 public:
  FO_COMPONENT(GameUI)

  Ref<Text> bullets;
  Ref<Text> targets;
  Ref<Text> healthText;
  Ref<GameObject> healthImage;
  Ref<Text> time;
  int minutes = 0;
  int seconds = 0;
  Ref<GameObject> pause;
  Ref<Text> reward;
  Ref<PlayerVitals> playerVitals;
  Ref<LevelManager> levelManager;
  Ref<PlayerArsenal> playerArsenal;
  // The second set (the knife): while one of its weapons is out the ammunition label says how
  // many grenades are left ("3 GRENADES"). May be empty.
  Ref<WeaponSwitcher> weaponSwitcher;

  // Set by the on-screen controls, read by the player's input every frame; they outlive the
  // scene, as a held control does.
  static inline bool doFire = false;
  static inline bool doZoom = false;
  static inline bool switchWeapon = false;
  static inline bool doCrouch = false;
  static inline bool doJump = false;
  static inline bool doSprint = false;

  static void DescribeStatics(Fields& fields);
  void Describe(Fields& fields) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnClick(GameObject& control) override;
  void OnApplicationPause(bool paused) override;

  // One more kill: the first number of the target label rises by one. Bound to every enemy's
  // death event by the scene.
  void TargetsCounter();
  // Shows the reward pop-up and hides it again 0.5 s of game time later.
  void ShowTargetReward();

  void OnFire(bool value) { doFire = value; }
  void OnWeapon(bool value) { switchWeapon = value; }
  void OnJump(bool value) { doJump = value; }
  void OnCrouch(bool value) { doCrouch = value; }
  void OnZoom() { doZoom = !doZoom; }
  void OnSprint() { doSprint = !doSprint; }

  // Where the player's input finds the flags.
  static TouchControlFlags InputFlags();
  // The countdown's start text for a mission ("2:00" … "16:00"); empty outside 1..30.
  static std::string_view LevelTimeText(int levelId);
  // What the countdown label reads once the time is up.
  static constexpr std::string_view kCountdownOver = "0:00";

 private:
  void LevelTargets(int levelId);
  void PlayerHealth();
  void LevelTime(int levelId);
  void BulletsCounter();
  void UpdateTime();
  Routine WaitForAnimation(float waitTime);
  void Pause();
  void PauseOnBack();
  bool Running() const;

  std::string scratch_;  // the part of the target label kept while it is rewritten
  // Whether the pause panel was up at the last update: a back press that the pause panel took
  // to resume, earlier in the same frame, is not a new pause.
  bool pauseShownBefore_ = false;
};

}  // namespace fo
