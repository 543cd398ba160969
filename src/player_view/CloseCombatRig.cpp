/*
 * Adds the player's close combat to a rig that already exists, and makes the function that creates
 * explosions. BuildCloseCombat attaches components to the rig's objects, hangs new child objects
 * below them and links the parts by pointers; the helpers above it each make one piece. The knife
 * and the butt strokes share one HitScanner under the camera, and the boxes share one set of
 * materials. Order matters: the striker and the thrower come before the knife, which points at
 * both, and the third-person setup comes after them because it looks up their models by child
 * name.
 */
#include "player_view/CloseCombatRig.h"

#include <memory>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/ModelAnimation.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/kit/PlayerMotor.h"
#include "platform/kit2/Kit2.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "player_view/AutoFireHandler.h"
#include "player_view/CameraControl.h"
#include "player_view/CloseCombat.h"
#include "player_view/CombatSounds.h"
#include "player_view/FirstPersonView.h"
#include "player_view/PlayerRig.h"

namespace fo {
namespace {

// The striker looks along the view and must not strike the player's own body.
constexpr LayerMask kStrikeMask = kDefaultRaycastLayers & ~LayerBit(kPlayerLayer);

// The size goes to the renderer and the transform's scale is left alone. The part is returned so
// that a caller can go on changing it, as MakeExplosions does when it turns its boxes into
// spheres.
GameObject& AddBox(GameObject& parent, std::string name, const Vec3& at, const Vec3& size,
                   std::shared_ptr<const Material> material) {
  GameObject& part = parent.AddChild(std::move(name));
  part.transform().setLocalPosition(at);
  auto& renderer = part.AddComponent<MeshRenderer>();
  renderer.size = size;
  renderer.material = std::move(material);
  return part;
}

// A clip of (time, position, angles) keys.
ModelClip Clip(std::string name, std::initializer_list<ModelKey> keys) {
  ModelClip clip;
  clip.name = std::move(name);
  clip.keys = keys;
  // The length is the last key's time, so the keys must be given in rising time order and the list
  // must not be empty: back() on an empty list is undefined. HideA, with keys at 0 and 0.3, lasts
  // 0.3 s.
  clip.length = clip.keys.back().time;
  return clip;
}

// The knife's run and retracted positions are worked out from this one in BuildKnife, so changing
// it shifts all three together.
constexpr Vec3 kKnifeRest{0.04f, -0.1f, 0.2f};

// Grip A holds the blade forward, grip B reversed along the forearm.
constexpr Vec3 kGripA{0.0f};
// Half a turn about z from grip A; the switch clips pass through 90 degrees on the way.
constexpr Vec3 kGripB{0.0f, 0.0f, 180.0f};
// The draw starts from this pose and both put-aways end in it, whichever grip the knife was in.
constexpr Vec3 kPutAway{0.0f, -0.35f, -0.1f};
constexpr Vec3 kPutAwayAngles{60.0f, 0.0f, 0.0f};

// Each clip begins and ends in a pose shared with the clips that can follow it: the A slashes
// return to grip A, SlashB1 to grip B, and a switch ends where the other grip's clips start. A
// changed end key would make the model jump at the next clip. The one draw, ReadyA, ends in grip
// A.
void AddKnifeClips(ModelAnimation& clips) {
  const Vec3 rest{0.0f};
  clips.AddClip(Clip("ReadyA", {{0.0f, kPutAway, kPutAwayAngles}, {0.4f, rest, kGripA}}));
  clips.AddClip(Clip("HideA", {{0.0f, rest, kGripA}, {0.3f, kPutAway, kPutAwayAngles}}));
  clips.AddClip(Clip("HideB", {{0.0f, rest, kGripB}, {0.3f, kPutAway, kPutAwayAngles}}));
  clips.AddClip(Clip("SwitchB", {{0.0f, rest, kGripA},
                                 {0.18f, Vec3(0.0f, -0.08f, 0.0f), Vec3(0.0f, 0.0f, 90.0f)},
                                 {0.35f, rest, kGripB}}));
  clips.AddClip(Clip("SwitchA", {{0.0f, rest, kGripB},
                                 {0.18f, Vec3(0.0f, -0.08f, 0.0f), Vec3(0.0f, 0.0f, 90.0f)},
                                 {0.35f, rest, kGripA}}));
  // A sweep from right to left: drawn back to x 0.14 by 0.12 s, then across to -0.22 by 0.3 s,
  // which is 0.36 in 0.18 s, and 0.2 s to recover.
  clips.AddClip(Clip("SlashA1", {{0.0f, rest, kGripA},
                                 {0.12f, Vec3(0.14f, 0.06f, -0.05f), Vec3(0.0f, -40.0f, 30.0f)},
                                 {0.3f, Vec3(-0.22f, -0.05f, 0.18f), Vec3(10.0f, 50.0f, -40.0f)},
                                 {0.5f, rest, kGripA}}));
  // A thrust rather than a sweep: x stays at 0 while z goes from -0.08 to 0.28.
  clips.AddClip(Clip("SlashA2", {{0.0f, rest, kGripA},
                                 {0.1f, Vec3(0.0f, 0.0f, -0.08f), Vec3(-5.0f, 0.0f, 0.0f)},
                                 {0.28f, Vec3(0.0f, 0.03f, 0.28f), Vec3(5.0f, 0.0f, 0.0f)},
                                 {0.45f, rest, kGripA}}));
  // A downward stab, y 0.15 to -0.1. The 180 degree roll is repeated in each key; without it the
  // blade would turn out of the reversed grip in mid-stroke.
  clips.AddClip(Clip("SlashB1", {{0.0f, rest, kGripB},
                                 {0.12f, Vec3(0.05f, 0.15f, -0.05f), Vec3(-30.0f, 0.0f, 180.0f)},
                                 {0.3f, Vec3(-0.05f, -0.1f, 0.22f), Vec3(40.0f, 0.0f, 180.0f)},
                                 {0.5f, rest, kGripB}}));
}

// The grip's two slashes (grip B has one), the draw, the put-away and the grip switches.
void SetKnifeClipNames(knife& blade) {
  // Clips are found by these strings, so each must match a name given in AddKnifeClips exactly;
  // the compiler can't catch a mismatch.
  blade.fireAnimsA = {"SlashA1", "SlashA2"};
  blade.fireAnimsB = {"SlashB1"};
  blade.hideA = "HideA";
  blade.hideB = "HideB";
  blade.readytoA = "ReadyA";
  blade.switchA = "SwitchA";
  blade.switchB = "SwitchB";
}

// The materials are held by shared pointers that the renderers copy, so they live on after the
// CombatLooks in BuildCloseCombat goes out of scope.
struct CombatLooks {
  std::shared_ptr<const Material> steel = MakeMaterial("Steel", {0.72f, 0.74f, 0.78f, 1.0f});
  std::shared_ptr<const Material> grip = MakeMaterial("Knife Grip", {0.12f, 0.11f, 0.1f, 1.0f});
  std::shared_ptr<const Material> skin = MakeMaterial("Glove", {0.2f, 0.19f, 0.16f, 1.0f});
  std::shared_ptr<const Material> grenade = MakeMaterial("Grenade", {0.28f, 0.33f, 0.2f, 1.0f});
  std::shared_ptr<const Material> blood = MakeMaterial("Blood", {0.45f, 0.02f, 0.02f, 0.9f});
  std::shared_ptr<const Material> mark = MakeMaterial("Melee Mark", {0.1f, 0.09f, 0.08f, 0.8f});
};

// The node is a child of the camera with no offset of its own, so it turns with the view. Settings
// changed here affect the knife and the butt strokes alike.
HitScanner& BuildStriker(GameObject& camera, GameObject& body, const CombatLooks& looks) {
  GameObject& node = camera.AddChild("Striker");
  auto& striker = node.AddComponent<HitScanner>();
  striker.owner = &body;
  striker.layerMask = kStrikeMask;
  striker.blood.material = looks.blood;
  striker.meleeMark.material = looks.mark;
  return striker;
}

// The throw: 0.8 s, the hand swung up to the release at 0.3 s and back.
std::shared_ptr<const AnimatorController> ThrowAnimations() {
  auto controller = std::make_shared<AnimatorController>();
  MotionClip swing;
  swing.name = "Throw";
  swing.length = 0.8f;
  swing.loop = false;
  swing.curves.push_back({"Swing", {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.8f, 0.0f}}});
  controller->clips.push_back(std::move(swing));
  // The second value is an index into the clips: Idle has none (-1), the throw plays clip 0. No
  // transitions are added, so the controller doesn't lead from Idle to the throw by itself; that
  // state has to be started by name.
  controller->states.push_back({"Idle", -1, 1.0f});
  controller->states.push_back({std::string(GrenadeThrower::kThrowState), 0, 1.0f});
  return controller;
}

GrenadeThrower& BuildGrenadeThrower(GameObject& camera, GameObject& body, WeaponSwitcher& switcher,
                                    const CombatLooks& looks, const ExplosionMaker& explosions) {
  GameObject& object = camera.AddChild("GrenadeThrower");
  object.transform().setLocalPosition({-0.2f, -0.2f, 0.5f});
  object.AddComponent<Animator>().controller = ThrowAnimations();
  // BuildCloseCombat and SetUpThirdPerson find this child by the name "Hand" and use the result,
  // so the name must stay in step with them.
  GameObject& hand = object.AddChild("Hand");
  AddBox(hand, "Glove", Vec3(0.0f, 0.0f, -0.05f), Vec3(0.09f, 0.09f, 0.16f), looks.skin);
  AddBox(hand, "Grenade", Vec3(0.0f, 0.06f, 0.04f), Vec3(0.09f, 0.11f, 0.09f), looks.grenade);
  auto& thrower = object.AddComponent<GrenadeThrower>();
  thrower.inventory = switcher;
  thrower.owner = &body;
  thrower.hand = &hand;
  thrower.grenadeMaterial = looks.grenade;
  thrower.explosion = explosions;
  // Switched off last, when the animator, the hand and the thrower's links are all in place.
  object.SetActive(false);
  return thrower;
}

knife& BuildKnife(GameObject& holder, const PlayerRig& rig, HitScanner& striker,
                  GameObject& thrower, const CombatLooks& looks,
                  const CloseCombatSettings& settings) {
  GameObject& object = holder.AddChild("Knife");
  GameObject& model = object.AddChild("Blade");
  AddBox(model, "Edge", Vec3(0.0f, 0.0f, 0.12f), Vec3(0.025f, 0.012f, 0.2f), looks.steel);
  AddBox(model, "Handle", Vec3(0.0f, 0.0f, -0.03f), Vec3(0.035f, 0.035f, 0.11f), looks.grip);
  AddBox(model, "Glove", Vec3(0.0f, -0.01f, -0.04f), Vec3(0.07f, 0.08f, 0.1f), looks.skin);
  auto& clips = object.AddComponent<ModelAnimation>();
  // The clips move the Blade child, not the Knife object, so their keys are small offsets around
  // zero and don't depend on where the knife is held.
  clips.target = &model;
  AddKnifeClips(clips);
  auto& ready = object.AddComponent<AudioSource>();
  auto& slashes = object.AddComponent<AudioSource>();
  auto& blade = object.AddComponent<knife>();
  blade.player = rig.body;
  blade.myAudioSource = ready;
  blade.fireAudioSource = slashes;
  blade.fireSounds = MakeKnifeSlashClips();
  blade.readySound = MakeKnifeReadyClip();
  SetKnifeClipNames(blade);
  // Held low and out at arm's length from the holder at the hip; lower still at a run, and
  // pulled back down out of sight while the off hand throws.
  blade.normalposition = kKnifeRest;
  blade.runposition = kKnifeRest + Vec3(0.04f, -0.06f, -0.04f);
  // Worked out, the run position is (0.08, -0.16, 0.16) and this one (0.12, -0.45, 0.1), against a
  // rest of (0.04, -0.1, 0.2).
  blade.retractPos = kKnifeRest + Vec3(0.08f, -0.35f, -0.1f);
  blade.rayfirer = &striker.gameObject();
  blade.grenadethrower = &thrower;
  // A pointer to a flag owned elsewhere, null unless the caller sets it; the flag must outlive the
  // knife.
  blade.fireControl = settings.fireControl;
  return blade;
}

// The rifle butt driven forward and back; the firearm's own place is where it starts and ends.
void BuildButtStroke(GameObject& firearm, HitScanner& striker,
                     const std::shared_ptr<const AudioClip>& swing) {
  GameObject& object = firearm.AddChild("Melee");
  // The clip moves the firearm itself, the parent of this object, so its keys must hold full local
  // positions and angles rather than offsets. They are taken once, here: the firearm must already
  // be in its place, and moving it later would leave the stroke starting and ending at the old
  // one.
  const Vec3 rest = firearm.transform().localPosition();
  const Vec3 angles = EulerAngles(firearm.transform().localRotation());
  auto& clips = object.AddComponent<ModelAnimation>();
  clips.target = &firearm;
  clips.AddClip(Clip(
      "ButtStroke", {{0.0f, rest, angles},
                     {0.12f, rest + Vec3(-0.1f, 0.05f, -0.12f), angles + Vec3(-10.0f, 35.0f, 0.0f)},
                     {0.24f, rest + Vec3(0.04f, 0.02f, 0.28f), angles + Vec3(-5.0f, -15.0f, 0.0f)},
                     {0.5f, rest, angles}}));
  auto& sound = object.AddComponent<AudioSource>();
  auto& melee = object.AddComponent<meleeWeapon>();
  melee.attackSound = swing;
  melee.myAudioSource = sound;
  melee.attackAnims = {"ButtStroke"};
  melee.rayfirer = &striker.gameObject();
}

// The avatar's strides: standing, walking and running, as the soldiers' figures take them.
std::shared_ptr<const AnimatorController> AvatarAnimations() {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters.push_back({std::string(PlayerAvatar::kAnimState), false, 0});
  // The order is the meaning: a stride's place in this list is its state index and also the value
  // of the avatar's state parameter that selects it, so 0 is Idle, 1 Walk and 2 Run.
  const std::pair<const char*, float> strides[] = {{"Idle", 1.0f}, {"Walk", 0.9f}, {"Run", 0.66f}};
  for (const auto& [name, length] : strides) {
    controller->clips.push_back({name, length, true, {}});
    // The clip just added is the last one, so its index is the size less one: for Walk the size is
    // 2 and the index 1.
    controller->states.push_back({name, static_cast<int>(controller->clips.size()) - 1, 1.0f});
  }
  // One transition for each stride, with no particular state as its source (-1), so three cover a
  // change between any two. The bound must match the number of strides above.
  for (int state = 0; state < 3; ++state) {
    StateTransition to;
    to.from = -1;
    to.to = state;
    to.conditions.push_back({std::string(PlayerAvatar::kAnimState), ConditionMode::kEquals, state});
    to.blendDuration = 0.15f;
    controller->transitions.push_back(std::move(to));
  }
  return controller;
}

// The player as others see him in third person: the figure the scene's builder gives, moved by
// the avatar's strides.
GameObject& BuildAvatarModel(GameObject& body, PlayerAvatar& avatar,
                             const CloseCombatSettings& settings) {
  GameObject& holder = body.AddChild("Avatar");
  auto& strides = holder.AddComponent<Animator>();
  strides.controller = AvatarAnimations();
  avatar.animator = strides;
  // The animator is already on the holder when the figure is built. With no builder set, the
  // holder stays empty but still exists, so the avatar's model is never null.
  if (settings.avatarFigure) settings.avatarFigure(holder);
  holder.SetActive(false);  // first person to begin with
  return holder;
}

// Everything the player holds in view, drawn by the weapon camera on its own layer.
void PutOnLayer(GameObject& object, int layer) {
  // Set object by object down the tree; a child added after this call is not covered.
  object.setLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i)
    PutOnLayer(*object.child(i), layer);
}

// The third-person camera sits over the right shoulder, looks at the player from the height of
// his eyes and is stopped by level geometry (layer 0) only.
void SetUpThirdPerson(const PlayerRig& rig, const CloseCombat& combat,
                      const CloseCombatSettings& settings) {
  auto& avatar = rig.body->AddComponent<PlayerAvatar>();
  // These are the models alone, not the objects that carry the scripts. Blade and thrower must
  // already be filled in.
  avatar.firstPersonModels.emplace_back(combat.blade->gameObject().FindChild("Blade"));
  avatar.firstPersonModels.emplace_back(combat.thrower->gameObject().FindChild("Hand"));
  for (GameObject* firearm : rig.firearms)
    avatar.firstPersonModels.emplace_back(firearm->FindChild("Model"));
  avatar.model = &BuildAvatarModel(*rig.body, avatar, settings);
  avatar.look = rig.look;
  CameraControl& view = *rig.cameraControl;
  view.playerAvatar = avatar;
  view.offset = Vec2(-0.45f, rig.motor->standingEyeHeight);
  // Starts equal to the offset, so the two agree from the beginning.
  view.offsetAmt = view.offset;
  view.fpZoomHeadHeight = rig.motor->standingEyeHeight;
  view.clipMask = static_cast<int>(LayerBit(0));
}

}  // namespace

ExplosionMaker MakeExplosions() {
  // Sounds and materials are made once and captured by the returned function, so each blast shares
  // them and the function stays usable after this one returns.
  auto sounds =
      std::make_shared<const std::vector<std::shared_ptr<const AudioClip>>>(MakeExplosionClips());
  auto fire = std::make_shared<Material>();
  fire->name = "Fireball";
  fire->color = {0.75f, 0.33f, 0.08f, 1.0f};
  fire->blend = MaterialBlend::kAdditive;
  fire->unlit = true;
  auto smoke = std::make_shared<Material>();
  smoke->name = "Smoke";
  smoke->color = {0.22f, 0.21f, 0.2f, 0.6f};
  smoke->blend = MaterialBlend::kAlpha;
  const std::shared_ptr<const Material> flash = fire;
  const std::shared_ptr<const Material> cloud = smoke;
  return [sounds, flash, cloud](Scene& scene, const Vec3& position, GameObject* cause) {
    GameObject& blast = scene.CreateObject("Explosion");
    blast.SetActive(false);  // put together whole before it starts
    blast.transform().setPosition(position);
    auto& audio = blast.AddComponent<AudioSource>();
    audio.spatialBlend = 1.0f;
    audio.maxDistance = 200.0f;
    auto& force = blast.AddComponent<explosionForce>();
    force.explodeSounds = *sounds;
    force.instigator = cause;
    // A flash that is gone in a third of a second, and the smoke it leaves for a little longer.
    AddBox(blast, "Fireball", Vec3(0.0f, 0.8f, 0.0f), Vec3(3.0f), flash)
        .GetComponent<MeshRenderer>()
        ->mesh = MeshShape::kSphere;
    AddBox(blast, "Smoke", Vec3(0.0f, 1.2f, 0.0f), Vec3(3.6f), cloud)
        .GetComponent<MeshRenderer>()
        ->mesh = MeshShape::kSphere;
    blast.SetActive(true);
    // The indices follow the order of adding: child 0 is the fireball, child 1 the smoke. A part
    // added before them would shift both.
    scene.Remove(*blast.child(0), 0.35f);
    scene.Remove(*blast.child(1), 1.5f);
  };
}

// Apart from the weapon camera, the rig's objects are used without a null test, so body, camera,
// input, arsenal, weapon holder, motor and camera control must all be set.
CloseCombat BuildCloseCombat(Scene& /*scene*/, const PlayerRig& rig,
                             const CloseCombatSettings& settings) {
  const CombatLooks looks;
  const ExplosionMaker explosions = MakeExplosions();
  GameObject& body = *rig.body;
  GameObject& camera = *rig.camera;
  CloseCombat combat;
  combat.body = &body.AddComponent<BodyController>();

  auto& switcher = body.AddComponent<WeaponSwitcher>();
  combat.switcher = &switcher;
  switcher.arsenal = rig.arsenal;
  switcher.inputState = rig.input;
  rig.arsenal->inputState = nullptr;  // the switch takes over the arsenal's input

  HitScanner& striker = BuildStriker(camera, body, looks);
  combat.thrower = &BuildGrenadeThrower(camera, body, switcher, looks, explosions);
  switcher.grenadeThrower = &combat.thrower->gameObject();
  combat.blade =
      &BuildKnife(*rig.weaponHolder, rig, striker, combat.thrower->gameObject(), looks, settings);
  switcher.weapons.emplace_back(&combat.blade->gameObject());
  // Just the visible models change layer; the Knife and GrenadeThrower objects above them keep
  // theirs.
  PutOnLayer(*combat.blade->gameObject().FindChild("Blade"), kFirstPersonLayer);
  PutOnLayer(*combat.thrower->gameObject().FindChild("Hand"), kFirstPersonLayer);
  const auto swing = MakeMeleeSwingClip();
  for (GameObject* firearm : rig.firearms)
    BuildButtStroke(*firearm, striker, swing);

  auto& aim = body.AddComponent<AutoFireHandler>();
  combat.autoFire = &aim;
  aim.playerNode = rig.camera;
  // The arsenal's first weapon at the time of building, or null when it has none.
  aim.weaponHandler = rig.arsenal->weapons.empty() ? nullptr : rig.arsenal->weapons.front().get();
  aim.rayMask = kStrikeMask;
  // The input is given the address of the handler's flag, not a copy, so it sees later changes;
  // the handler must live as long as the input uses it.
  rig.input->autoFire = &aim.autoFire;

  SetUpThirdPerson(rig, combat, settings);
  // The weapon camera (FirstPersonView.h) draws the knife as it draws the firearms, and keeps
  // their field of view while the knife is out; it carries the second fade.
  GameObject* weapon_view = camera.FindChild("WeaponCamera");
  if (Camera* weapon_camera =
          weapon_view != nullptr ? weapon_view->GetComponent<Camera>() : nullptr) {
    combat.blade->weaponcamera = weapon_camera;
    // The field of view is read now and kept as the normal one, so the camera must not be zoomed
    // at this point. Without a weapon camera both fields keep their defaults.
    combat.blade->weaponnormalFOV = weapon_camera->fieldOfView;
  }
  combat.blade->sights = rig.sights;
  // If there is no weapon camera, the second fade goes on the main camera beside this one.
  camera.AddComponent<CameraFading1::CameraFade1>();
  (weapon_view != nullptr ? *weapon_view : camera).AddComponent<CameraFading2::CameraFade2>();
  camera.AddComponent<MissionFadeIn>();
  // Plain pointers to components that belong to their game objects; they are valid as long as
  // those objects are.
  return combat;
}

}  // namespace fo
