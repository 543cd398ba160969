/*
 * Assembles one soldier's model under the enemy object: a skeleton of plain bones, drawn pieces
 * tied to those bones, and a rifle ending in a muzzle flash. BuildSoldierFigure runs the whole
 * job, calling Bone for joints, Piece for the skinned body and Part for rigid objects. The meshes
 * Piece draws are built once and shared between soldiers, while materials come from the caller's
 * look. Finally the bones' transforms and the flash go to a SoldierPose, which moves them in its
 * late update, so the offsets set here must agree with the lengths it assumes.
 */
#include "npc/SoldierFigure.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "npc/SoldierPose.h"
#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"

namespace fo {
namespace {

// Unit shapes every soldier shares, kept low in triangles: a soldier is drawn as often as
// there are soldiers in view.
struct Shapes {
  // Limbs at their own size (a capsule's round ends do not survive stretching).
  std::shared_ptr<const Mesh> sleeve = Share(MakeCapsuleMesh(0.055f, 0.35f, 8, 2));
  std::shared_ptr<const Mesh> cuff = Share(MakeCapsuleMesh(0.048f, 0.31f, 8, 2));
  // Longer than the 0.43 m from hip to knee, so the cloth overlaps the shin's at the joint and no
  // gap opens when the knee bends.
  std::shared_ptr<const Mesh> thigh = Share(MakeCapsuleMesh(0.083f, 0.5f, 8, 2));
  std::shared_ptr<const Mesh> shin = Share(MakeCapsuleMesh(0.065f, 0.46f, 8, 2));
  std::shared_ptr<const Mesh> torso = Share(MakeCylinderMesh(0.42f, 0.5f, 1.0f, 10));
  std::shared_ptr<const Mesh> head = Share(Head());
  std::shared_ptr<const Mesh> helmet = Share(Helmet());
  std::shared_ptr<const Mesh> rod = Share(MakeCylinderMesh(0.5f, 0.5f, 1.0f, 8));

  // Const, because one mesh serves many soldiers and a change for one would show on them all.
  static std::shared_ptr<const Mesh> Share(Mesh mesh) {
    return std::make_shared<const Mesh>(std::move(mesh));
  }
  // A head on its neck, in a unit box: the neck is the lower third.
  static Mesh Head() {
    Mesh head;
    // The scale applies before the shift, so the sphere reaches from 0.1 - 0.4 = -0.3 up to 0.5,
    // and the neck's top at -0.075 ends inside it without a seam.
    Append(head, MakeSphereMesh(0.5f, 10, 6),
           glm::scale(glm::translate(Mat4(1.0f), Vec3(0.0f, 0.1f, 0.0f)), Vec3(1.0f, 0.8f, 1.0f)));
    Append(head, MakeCylinderMesh(0.3f, 0.3f, 0.45f, 8),
           glm::translate(Mat4(1.0f), Vec3(0.0f, -0.3f, -0.05f)));
    return head;
  }
  // A dome over a brim: the top half of a sphere on a flat, wider disc.
  static Mesh Helmet() {
    Mesh dome = MakeSphereMesh(0.5f, 10, 6);
    Mesh helmet;
    Append(helmet, dome, glm::scale(Mat4(1.0f), Vec3(1.0f, 0.85f, 1.0f)));
    // The brim's radius of 0.56 against the dome's 0.5 makes it stand out by 0.06 of the width,
    // about 16 mm on a helmet 0.27 m wide.
    Append(helmet, MakeCylinderMesh(0.56f, 0.56f, 0.06f, 10),
           glm::translate(Mat4(1.0f), Vec3(0.0f, -0.05f, 0.0f)));
    return helmet;
  }
};

// Built on the first call and kept until the program ends; later soldiers reuse the same meshes.
const Shapes& SharedShapes() {
  static const Shapes shapes;
  return shapes;
}

GameObject& Bone(GameObject& parent, std::string name, Vec3 at) {
  GameObject& bone = parent.AddChild(std::move(name));
  bone.transform().setLocalPosition(at);
  return bone;
}

// A dressed piece: a child of the body, drawn at `bone`, offset by `at`.
void Piece(GameObject& body, std::string name, GameObject& bone,
           const std::shared_ptr<const Mesh>& mesh, Vec3 at, Vec3 size,
           const std::shared_ptr<const Material>& material, Quat turn = IdentityRotation()) {
  // The order of calls is the order of the body's children, and the director picks out the uniform
  // by that position.
  GameObject& piece = body.AddChild(std::move(name));
  piece.transform().setLocalPosition(at);
  piece.transform().setLocalRotation(turn);
  auto& renderer = piece.AddComponent<SkinnedMeshRenderer>();
  renderer.mesh = MeshShape::kCustom;
  renderer.customMesh = mesh;
  renderer.size = size;
  renderer.material = material;
  renderer.bone = &bone;
}

// A part that hangs from a bone as its own object (hands, boots, the rifle's pieces).
void Part(GameObject& bone, std::string name, MeshShape shape, Vec3 at, Vec3 size,
          const std::shared_ptr<const Material>& material, Quat turn = IdentityRotation()) {
  GameObject& part = bone.AddChild(std::move(name));
  part.transform().setLocalPosition(at);
  part.transform().setLocalRotation(turn);
  auto& renderer = part.AddComponent<MeshRenderer>();
  renderer.mesh = shape;
  renderer.size = size;
  renderer.material = material;
}

// The rifle, its grip at the origin and its muzzle along +z: stock, receiver, magazine,
// handguard, barrel and sights.
MuzzleFlash& BuildRifle(GameObject& mount, const std::shared_ptr<const Material>& metal) {
  // A cylinder's length is the middle number of its size, so the handguard's 0.2 runs along the
  // barrel after this turn.
  const Quat along = glm::angleAxis(glm::radians(90.0f), kRight);  // cylinders along z
  Part(mount, "Stock", MeshShape::kBox, {0.0f, -0.005f, -0.2f}, {0.045f, 0.09f, 0.26f}, metal);
  Part(mount, "Receiver", MeshShape::kBox, {0.0f, 0.02f, 0.06f}, {0.05f, 0.075f, 0.3f}, metal);
  Part(mount, "Grip", MeshShape::kBox, {0.0f, -0.05f, -0.005f}, {0.035f, 0.09f, 0.04f}, metal,
       glm::angleAxis(glm::radians(-15.0f), kRight));
  Part(mount, "Magazine", MeshShape::kBox, {0.0f, -0.055f, 0.13f}, {0.03f, 0.13f, 0.06f}, metal,
       glm::angleAxis(glm::radians(12.0f), kRight));
  Part(mount, "Handguard", MeshShape::kCylinder, {0.0f, 0.02f, 0.26f}, {0.05f, 0.2f, 0.05f}, metal,
       along);
  Part(mount, "Barrel", MeshShape::kCylinder, {0.0f, 0.025f, 0.47f}, {0.018f, 0.24f, 0.018f}, metal,
       along);
  Part(mount, "Sight", MeshShape::kBox, {0.0f, 0.07f, 0.04f}, {0.025f, 0.03f, 0.08f}, metal);
  GameObject& muzzle = mount.AddChild("Muzzle");
  muzzle.transform().setLocalPosition({0.0f, 0.025f, 0.6f});
  auto& flash = muzzle.AddComponent<MuzzleFlash>();
  flash.size = 0.35f;
  return flash;
}

}  // namespace

// The returned pointers refer to objects and components under the enemy and own nothing. The enemy
// needs its Animator and CharacterHealth on itself or a parent, since the pose looks upwards for
// both.
SoldierFigure BuildSoldierFigure(GameObject& enemy, const SoldierLook& look) {
  const Shapes& shapes = SharedShapes();
  SoldierFigure figure;
  GameObject& model = enemy.AddChild("Model");
  figure.model = &model;
  // Armature before Body: these two calls fix the child positions 0 and 1 that the director looks
  // up.
  GameObject& armature = model.AddChild("Armature");
  GameObject& body = model.AddChild("Body");

  // The skeleton, standing, every bone hanging along -y at rest.
  GameObject& hips = Bone(armature, "Hips", {0.0f, 0.95f, 0.0f});
  GameObject& chest = Bone(hips, "Chest", {0.0f, 0.26f, 0.0f});
  GameObject& head = Bone(chest, "Head", {0.0f, 0.31f, 0.01f});
  figure.head = &head;
  // Index 0 is left and 1 is right, the same order SoldierPose uses for its stance, knees and
  // arms.
  std::array<GameObject*, 2> upper_arms{};
  std::array<GameObject*, 2> forearms{};
  std::array<GameObject*, 2> thighs{};
  std::array<GameObject*, 2> shins{};
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -1.0f : 1.0f;
    const std::string name = side == 0 ? "Left" : "Right";
    GameObject& upper = Bone(chest, name + "UpperArm", {0.19f * x, 0.2f, 0.0f});
    // This 0.3 and the hand's 0.31 below are SoldierPose's kUpperArm and kForearm. If they differ,
    // its elbow calculation no longer puts the hands on the rifle.
    GameObject& lower = Bone(upper, name + "Forearm", {0.0f, -0.3f, 0.0f});
    Part(lower, name + "Hand", MeshShape::kBox, {0.0f, -0.31f, 0.0f}, {0.06f, 0.1f, 0.09f},
         look.skin);
    GameObject& thigh = Bone(hips, name + "Thigh", {0.1f * x, -0.05f, 0.0f});
    GameObject& shin = Bone(thigh, name + "Shin", {0.0f, -0.43f, 0.0f});
    // Not handed to the pose, so the foot keeps its rest angle and turns with the shin.
    GameObject& foot = Bone(shin, name + "Foot", {0.0f, -0.41f, 0.0f});
    Part(foot, name + "Boot", MeshShape::kBox, {0.0f, -0.02f, 0.045f}, {0.11f, 0.1f, 0.27f},
         look.boots);
    upper_arms[static_cast<std::size_t>(side)] = &upper;
    forearms[static_cast<std::size_t>(side)] = &lower;
    thighs[static_cast<std::size_t>(side)] = &thigh;
    shins[static_cast<std::size_t>(side)] = &shin;
  }
  // Hung from the chest and not from a hand: the pose places the rifle first, then bends both arms
  // to reach it. This offset lasts until the pose first writes its own.
  GameObject& rifle = Bone(chest, "Rifle", {0.07f, -0.02f, 0.3f});
  Part(hips, "Belt", MeshShape::kCylinder, {0.0f, 0.06f, 0.0f}, {0.35f, 0.06f, 0.25f},
       look.webbing);

  // The dressed body: head and webbing first, then what the uniform covers.
  Piece(body, "Head", head, shapes.head, {0.0f, 0.06f, 0.0f}, {0.2f, 0.3f, 0.22f}, look.skin);
  // Deeper than the jacket, 0.27 against 0.24, and set 0.012 forward, so it shows in front of the
  // cloth.
  Piece(body, "Webbing", chest, shapes.torso, {0.0f, 0.06f, 0.012f}, {0.39f, 0.3f, 0.27f},
        look.webbing);
  Piece(body, "Jacket", chest, shapes.torso, {0.0f, 0.01f, 0.0f}, {0.38f, 0.5f, 0.24f},
        look.uniform);
  // Turned upside down so that the same end of the tapered shape meets the jacket's at the waist.
  // The jacket's bottom is at 0.97 m and the trousers' top at 1.04 m, and that overlap hides the
  // join.
  Piece(body, "Trousers", hips, shapes.torso, {0.0f, -0.02f, 0.0f}, {0.34f, 0.22f, 0.23f},
        look.uniform, glm::angleAxis(glm::radians(180.0f), kRight));
  for (int side = 0; side < 2; ++side) {
    const std::string name = side == 0 ? "Left" : "Right";
    const auto s = static_cast<std::size_t>(side);
    Piece(body, name + "Sleeve", *upper_arms[s], shapes.sleeve, {0.0f, -0.145f, 0.0f}, Vec3(1.0f),
          look.uniform);
    Piece(body, name + "Cuff", *forearms[s], shapes.cuff, {0.0f, -0.135f, 0.0f}, Vec3(1.0f),
          look.uniform);
    Piece(body, name + "Thigh", *thighs[s], shapes.thigh, {0.0f, -0.21f, 0.0f}, Vec3(1.0f),
          look.uniform);
    Piece(body, name + "Shin", *shins[s], shapes.shin, {0.0f, -0.2f, 0.0f}, Vec3(1.0f),
          look.uniform);
  }
  // Carried by the head's bone, so it nods with the head, yet placed after the webbing so that it
  // wears the uniform.
  Piece(body, "Helmet", head, shapes.helmet, {0.0f, 0.15f, -0.005f}, {0.27f, 0.24f, 0.29f},
        look.uniform);

  figure.muzzle = &BuildRifle(rifle, look.gunMetal);
  SoldierPose& pose = model.AddComponent<SoldierPose>();
  pose.bones.armature = &armature.transform();
  pose.bones.hips = &hips.transform();
  pose.bones.chest = &chest.transform();
  pose.bones.head = &head.transform();
  for (std::size_t side = 0; side < 2; ++side) {
    pose.bones.upperArms[side] = &upper_arms[side]->transform();
    pose.bones.forearms[side] = &forearms[side]->transform();
    pose.bones.thighs[side] = &thighs[side]->transform();
    pose.bones.shins[side] = &shins[side]->transform();
  }
  pose.bones.rifle = &rifle.transform();
  // The pose reads the time of the last flash from here to kick the rifle back with each shot.
  pose.muzzle = figure.muzzle;
  figure.pose = &pose;
  return figure;
}

}  // namespace fo
