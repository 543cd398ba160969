#include "npc/Soldier.h"

#include "platform/audio/Audio.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace fo {
namespace {

void PutOnLayer(GameObject& object, int layer) {
  object.setLayer(layer);
  for (std::size_t i = 0; i < object.childCount(); ++i)
    PutOnLayer(*object.child(i), layer);
}

GameObject& AddMesh(GameObject& parent, std::string name, Vec3 centre, Vec3 size,
                    std::shared_ptr<const Material> material) {
  GameObject& part = parent.AddChild(std::move(name));
  part.transform().setLocalPosition(centre);
  auto& mesh = part.AddComponent<SkinnedMeshRenderer>();
  mesh.size = size;
  mesh.material = std::move(material);
  return part;
}

void BuildModel(GameObject& enemy, const SoldierKit& kit,
                const std::shared_ptr<const Material>& uniform) {
  GameObject& model = enemy.AddChild("Model");
  model.AddChild("Armature");
  GameObject& body = model.AddChild("Body");
  AddMesh(body, "Head", {0.0f, 1.68f, 0.0f}, {0.24f, 0.28f, 0.24f}, kit.skin);
  AddMesh(body, "Webbing", {0.0f, 1.22f, 0.0f}, {0.54f, 0.22f, 0.34f}, kit.webbing);
  AddMesh(body, "Jacket", {0.0f, 1.25f, 0.0f}, {0.5f, 0.6f, 0.3f}, uniform);
  AddMesh(body, "Trousers", {0.0f, 0.5f, 0.0f}, {0.44f, 0.9f, 0.28f}, uniform);
  AddMesh(body, "Cap", {0.0f, 1.86f, 0.0f}, {0.27f, 0.1f, 0.27f}, uniform);
}

HitZone& AddZone(GameObject& enemy, std::string name, Vec3 centre, CharacterHealth& health,
                 float multiplier) {
  GameObject& object = enemy.AddChild(std::move(name));
  object.transform().setLocalPosition(centre);
  auto& zone = object.AddComponent<HitZone>();
  zone.health = health;
  zone.damageMultiplier = multiplier;
  return zone;
}

}  // namespace

SoldierKit MakeSoldierKit() {
  SoldierKit kit;
  kit.skin = MakeMaterial("Skin", {0.76f, 0.57f, 0.45f, 1.0f});
  kit.webbing = MakeMaterial("Webbing", {0.12f, 0.12f, 0.10f, 1.0f});
  kit.headShot = MakeToneClip("HeadShot", 0.25f, 1320.0f);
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
  enemy.AddComponent<NpcRoute>().waypointSet = settings.route;
  BuildModel(enemy, kit, settings.uniform);

  soldier.body = &AddZone(enemy, "BodyZone", {0.0f, 1.0f, 0.0f}, health, kit.bodyMultiplier);
  auto& trunk = soldier.body->gameObject().AddComponent<BoxCollider>();
  trunk.size = {0.5f, 1.6f, 0.35f};  // feet to shoulders
  trunk.center = {0.0f, -0.2f, 0.0f};
  HitZone& head = AddZone(enemy, "HeadZone", {0.0f, 1.7f, 0.0f}, health, kit.headMultiplier);
  head.gameObject().AddComponent<SphereCollider>().radius = 0.14f;
  head.headShotSound = kit.headShot;
  head.slowMotionChance = kit.headSlowMotionChance;
  head.slowMotionTime = kit.headSlowMotionTime;
  auto& voice = head.gameObject().AddComponent<AudioSource>();
  voice.spatialBlend = 1.0f;
  soldier.head = &head;
  PutOnLayer(enemy, kSoldierHitLayer);
  return soldier;
}

}  // namespace fo
