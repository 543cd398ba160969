#include "npc/Soldier.h"

#include "npc/AI.h"
#include "npc/SoldierAnimations.h"
#include "npc/SoldierFigure.h"
#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/minimap/MiniMapDisplay.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"

namespace fo {
namespace {

void PutOnLayer(GameObject& object, int layer) {
  object.setLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i)
    PutOnLayer(*object.child(i), layer);
}

HitZone& AddZone(GameObject& parent, std::string name, Vec3 centre, CharacterHealth& health,
                 float multiplier) {
  GameObject& object = parent.AddChild(std::move(name));
  object.transform().setLocalPosition(centre);
  auto& zone = object.AddComponent<HitZone>();
  zone.health = health;
  zone.damageMultiplier = multiplier;
  return zone;
}

// The rifle at the shoulder: rounds leave from here and the shot is heard from here; the figure's
// muzzle flashes with each.
NpcWeapon& AddGun(GameObject& enemy, const SoldierKit& kit, MuzzleFlash* flash) {
  GameObject& gun = enemy.AddChild("Gun");
  gun.transform().setLocalPosition({0.22f, 1.45f, 0.45f});
  auto& report = gun.AddComponent<AudioSource>();
  report.spatialBlend = 1.0f;
  report.maxDistance = 120.0f;
  report.rolloffMode = RolloffMode::kLinear;
  auto& weapon = gun.AddComponent<NpcWeapon>();
  weapon.shotSound = kit.sounds.shot;
  if (flash != nullptr) {
    Ref<MuzzleFlash> muzzle(flash);
    weapon.AddShotListener([muzzle](const Vec3&, const Vec3&) {
      if (muzzle) muzzle->Flash();
    });
  }
  return weapon;
}

void GiveVoice(AI& brain, const SoldierSounds& sounds) {
  brain.footSteps = sounds.footSteps;
  brain.tauntSnds = sounds.taunts;
  brain.alertSnds = sounds.alerts;
  brain.stayFx1 = sounds.stay1;
  brain.stayFx2 = sounds.stay2;
  brain.followFx1 = sounds.follow1;
  brain.followFx2 = sounds.follow2;
  brain.moveToFx1 = sounds.moveTo1;
  brain.moveToFx2 = sounds.moveTo2;
  brain.jokeFx = sounds.joke1;
  brain.jokeFx2 = sounds.joke2;
}

}  // namespace

SoldierKit MakeSoldierKit() {
  SoldierKit kit;
  kit.skin = MakeMaterial("Skin", {0.76f, 0.57f, 0.45f, 1.0f});
  kit.webbing = MakeMaterial("Webbing", {0.23f, 0.21f, 0.15f, 1.0f});
  kit.boots = MakeMaterial("Boots", {0.08f, 0.07f, 0.06f, 1.0f});
  kit.gunMetal = MakeMaterial("Gun Metal", {0.11f, 0.115f, 0.12f, 1.0f});
  kit.headShot = MakeToneClip("HeadShot", 0.25f, 1320.0f);
  kit.animations = MakeSoldierController();
  kit.sounds = MakeSoldierSounds();
  return kit;
}

Soldier BuildSoldier(GameObject& group, const SoldierSettings& settings, const SoldierKit& kit) {
  Soldier soldier;
  GameObject& enemy = group.AddChild(settings.name);
  enemy.SetActive(false);
  soldier.object = &enemy;
  auto& health = enemy.AddComponent<CharacterHealth>();
  health.hitPoints = health.maxHitPoints = settings.hitPoints;
  soldier.health = &health;
  enemy.AddComponent<NavAgent>();
  enemy.AddComponent<Animator>().controller = kit.animations;
  if (!settings.friendly) {
    // Marked on the minimap while alive.
    Ref<MiniMapIcon> icon(enemy.AddComponent<MiniMapIcon>());
    health.AddDeathListener([icon] {
      if (icon) icon->setEnabled(false);
    });
  }
  const SoldierFigure figure =
      BuildSoldierFigure(enemy, {kit.skin, kit.webbing, kit.boots, kit.gunMetal, settings.uniform});

  // The zones lie where the figure is drawn: the body from the feet to the shoulders, and the
  // head on the head's bone, so that it follows every pose and a round at the head that is
  // drawn is a round at the head.
  soldier.body = &AddZone(enemy, "BodyZone", {0.0f, 1.0f, 0.0f}, health, kit.bodyMultiplier);
  auto& trunk = soldier.body->gameObject().AddComponent<BoxCollider>();
  trunk.size = {0.5f, 1.46f, 0.35f};
  trunk.center = {0.0f, -0.27f, 0.0f};
  HitZone& head =
      AddZone(*figure.head, "HeadZone", {0.0f, 0.07f, 0.0f}, health, kit.headMultiplier);
  head.gameObject().AddComponent<SphereCollider>().radius = 0.15f;
  head.headShotSound = kit.headShot;
  head.slowMotionChance = kit.headSlowMotionChance;
  head.slowMotionTime = kit.headSlowMotionTime;
  auto& voice = head.gameObject().AddComponent<AudioSource>();
  voice.spatialBlend = 1.0f;
  soldier.head = &head;
  soldier.weapon = &AddGun(enemy, kit, figure.muzzle);

  auto& brain = enemy.AddComponent<AI>();
  brain.waypointSet = settings.route;
  brain.eyeHeight = kSoldierEyeHeight;
  // In the perception overlay, which is off in play: the debug drawing switch shows it.
  brain.drawDebugGizmos = true;
  GiveVoice(brain, kit.sounds);
  health.brain = brain;
  soldier.brain = &brain;
  PutOnLayer(enemy, settings.friendly ? kFriendHitLayer : kSoldierHitLayer);
  return soldier;
}

}  // namespace fo
