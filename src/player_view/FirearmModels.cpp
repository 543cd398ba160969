#include "player_view/FirearmModels.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"
#include "player_view/FirearmShape.h"

namespace fo {
namespace {

// The shop picture's layout (Art.cpp): the body's centre line and where the body starts.
constexpr float kLine = 56.0f;
constexpr float kBodyStart = 70.0f;
// The grip's top, in picture pixels: the model's origin.
constexpr Vec2 kGripTop{kBodyStart + 26.0f, kLine + 10.0f};
constexpr float kMetresPerPixel = 0.0029f;
constexpr float kWidth = 0.034f;  // the receiver's width; the rest in proportion

const Quat kAlongZ = glm::angleAxis(glm::radians(90.0f), kRight);  // cylinders point ahead

// A picture point as a model point: right in the picture is ahead, down in it is down.
Vec3 FromPicture(Vec2 point) {
  return Vec3(0.0f, -(point.y - kGripTop.y), point.x - kGripTop.x) * kMetresPerPixel;
}

std::shared_ptr<const Material> Paint(std::string name, Vec4 colour) {
  return MakeMaterial(std::move(name), colour);
}

struct Looks {
  std::shared_ptr<const Material> steel = Paint("Gun Steel", {0.16f, 0.17f, 0.19f, 1.0f});
  std::shared_ptr<const Material> steelLight =
      Paint("Gun Steel Light", {0.34f, 0.36f, 0.39f, 1.0f});
  std::shared_ptr<const Material> glove = Paint("Glove", {0.12f, 0.11f, 0.1f, 1.0f});
  std::shared_ptr<const Material> sleeve = Paint("Sleeve", {0.30f, 0.31f, 0.22f, 1.0f});
  std::shared_ptr<const Material> lens = Paint("Lens", {0.1f, 0.16f, 0.25f, 1.0f});
};

const Looks& SharedLooks() {
  static const Looks looks;
  return looks;
}

class ModelBuilder {
 public:
  ModelBuilder(GameObject& root, int layer) : root_(root), layer_(layer) {}

  MeshRenderer& Part(std::string name, MeshShape shape, Vec3 at, Vec3 size,
                     std::shared_ptr<const Material> material, Quat turn = IdentityRotation()) {
    GameObject& part = root_.AddChild(std::move(name));
    part.setLayer(layer_);
    part.transform().setLocalPosition(at);
    part.transform().setLocalRotation(turn);
    auto& renderer = part.AddComponent<MeshRenderer>();
    renderer.mesh = shape;
    renderer.size = size;
    renderer.material = std::move(material);
    renderer.castShadows = false;
    return renderer;
  }

  // An outline from the picture, as a slab `width` wide.
  void Outline(std::string name, const std::vector<Vec2>& picture, float width,
               std::shared_ptr<const Material> material) {
    std::vector<Vec2> outline;
    for (Vec2 point : picture) {
      const Vec3 at = FromPicture(point);
      outline.emplace_back(at.z, at.y);
    }
    // Extruded along z, the outline lies in x-y: turn it so that its x runs ahead.
    Mesh mesh;
    Append(mesh, MakeExtrudedMesh(outline, width),
           glm::rotate(Mat4(1.0f), glm::radians(-90.0f), kUp));
    MeshRenderer& renderer =
        Part(std::move(name), MeshShape::kCustom, Vec3(0.0f), Vec3(1.0f), std::move(material));
    renderer.customMesh = std::make_shared<const Mesh>(std::move(mesh));
  }

  // A box of the picture: its centre and half extents in pixels.
  void Bar(std::string name, Vec2 centre, Vec2 half, float width,
           std::shared_ptr<const Material> material) {
    Part(std::move(name), MeshShape::kBox, FromPicture(centre),
         Vec3(width, half.y * 2.0f * kMetresPerPixel, half.x * 2.0f * kMetresPerPixel),
         std::move(material));
  }

  // A round bar of the picture along its length.
  void Tube(std::string name, Vec2 centre, float half_length, float radius,
            std::shared_ptr<const Material> material) {
    const float diameter = radius * 2.0f * kMetresPerPixel;
    Part(std::move(name), MeshShape::kCylinder, FromPicture(centre),
         Vec3(diameter, half_length * 2.0f * kMetresPerPixel, diameter), std::move(material),
         kAlongZ);
  }

 private:
  GameObject& root_;
  int layer_;
};

// A gloved hand round a point, the forearm's sleeve reaching back from it towards `elbow`.
void Arm(ModelBuilder& model, std::string name, Vec3 hand, Vec3 elbow) {
  const Looks& looks = SharedLooks();
  model.Part(name + "Hand", MeshShape::kBox, hand, {0.085f, 0.095f, 0.11f}, looks.glove);
  const Vec3 along = elbow - hand;
  const float length = glm::length(along);
  const Quat turn = glm::rotation(kUp, along / length);
  model.Part(name + "Sleeve", MeshShape::kCapsule, hand + along * 0.5f,
             {0.085f, length + 0.08f, 0.085f}, looks.sleeve, turn);
}

}  // namespace

MuzzleFlash& AddFirearmModel(GameObject& firearm, int number, int layer) {
  const FirearmShape& gun = FirearmShapeOf(number);
  const Looks& looks = SharedLooks();
  GameObject& root = firearm.AddChild("Model");
  root.setLayer(layer);
  // The sight line (the scope's axis, or the line over the iron sights) along the object's
  // origin, whichever firearm it is.
  const float sight_line = gun.scope ? kLine - 25.0f : kLine - 19.5f;
  root.transform().setLocalPosition(-FromPicture({kGripTop.x, sight_line}) *
                                    Vec3(0.0f, 1.0f, 0.0f));
  ModelBuilder model(root, layer);
  const auto accent = Paint("Accent", gun.accent);
  const float y = kLine;
  const float body_end = kBodyStart + gun.body;
  const float middle = (kBodyStart + body_end) * 0.5f;

  model.Outline("Stock",
                {{10.0f, y - 8.0f},
                 {kBodyStart, y - 12.0f},
                 {kBodyStart, y + 10.0f},
                 {24.0f, y + 28.0f},
                 {10.0f, y + 28.0f}},
                kWidth * 0.8f, looks.steel);
  model.Bar("Receiver", {middle, y}, {gun.body * 0.5f, 13.0f}, kWidth, looks.steelLight);
  model.Tube("Barrel", {body_end + gun.barrel * 0.5f, y - 4.0f}, gun.barrel * 0.5f, 4.0f,
             looks.steel);
  model.Tube("MuzzleDevice", {body_end + gun.barrel - 5.0f, y - 4.0f}, 5.0f, 5.5f, looks.steel);
  model.Outline("Grip",
                {{kBodyStart + 18.0f, y + 10.0f},
                 {kBodyStart + 34.0f, y + 10.0f},
                 {kBodyStart + 26.0f, y + 44.0f},
                 {kBodyStart + 10.0f, y + 44.0f}},
                kWidth * 0.85f, looks.steel);
  if (gun.drum) {
    const float diameter = 44.0f * kMetresPerPixel;
    model.Part("Drum", MeshShape::kCylinder, FromPicture({kBodyStart + 62.0f, y + 30.0f}),
               {diameter, kWidth * 1.7f, diameter}, looks.steel,
               glm::angleAxis(glm::radians(90.0f), kForward));
  } else if (gun.magazine > 0.0f) {
    model.Outline("Magazine",
                  {{kBodyStart + 50.0f, y + 10.0f},
                   {kBodyStart + 68.0f, y + 10.0f},
                   {kBodyStart + 74.0f, y + 10.0f + gun.magazine},
                   {kBodyStart + 56.0f, y + 10.0f + gun.magazine}},
                  kWidth * 0.75f, looks.steel);
  } else {
    model.Tube("Tube", {body_end + gun.barrel * 0.35f, y + 8.0f}, gun.barrel * 0.35f, 4.0f,
               looks.steelLight);
  }
  if (gun.scope) {
    model.Tube("Scope", {middle + 6.0f, y - 25.0f}, 34.0f, 7.0f, looks.steel);
    model.Tube("Lens", {middle + 40.5f, y - 25.0f}, 0.6f, 6.0f, looks.lens);
    model.Bar("ScopeMountRear", {kBodyStart + 30.0f, y - 15.0f}, {2.5f, 3.0f}, kWidth * 0.5f,
              looks.steel);
    model.Bar("ScopeMountFront", {body_end - 20.0f, y - 15.0f}, {2.5f, 3.0f}, kWidth * 0.5f,
              looks.steel);
  } else {
    // Iron sights: a rear notch on the body and a post at the barrel's end.
    model.Bar("RearSight", {kBodyStart + 16.0f, y - 16.0f}, {4.0f, 3.0f}, kWidth * 0.6f,
              looks.steel);
    model.Bar("FrontSight", {body_end + gun.barrel - 14.0f, y - 12.0f}, {1.5f, 5.0f},
              kWidth * 0.15f, looks.steel);
  }
  // The stripe on both sides of the body.
  for (const float side : {-1.0f, 1.0f}) {
    model.Part(side < 0.0f ? "AccentLeft" : "AccentRight", MeshShape::kBox,
               FromPicture({middle, y - 2.0f}) + Vec3(side * kWidth * 0.5f, 0.0f, 0.0f),
               {0.004f, 5.0f * kMetresPerPixel, gun.body * 0.6f * kMetresPerPixel}, accent);
  }

  // The right hand round the grip; the left one under the front of the body or the tube,
  // each sleeve reaching back and down out of the view.
  const Vec3 grip = FromPicture({kBodyStart + 24.0f, y + 26.0f});
  const Vec3 support = FromPicture(
      {gun.magazine > 0.0f || gun.drum ? body_end - 12.0f : body_end + gun.barrel * 0.3f,
       y + 16.0f});
  Arm(model, "Right", grip, grip + Vec3(0.06f, -0.2f, -0.28f));
  Arm(model, "Left", support + Vec3(-0.01f, -0.01f, 0.0f), support + Vec3(-0.2f, -0.22f, -0.2f));

  GameObject& muzzle = root.AddChild("Muzzle");
  muzzle.setLayer(layer);
  muzzle.transform().setLocalPosition(FromPicture({body_end + gun.barrel + 2.0f, y - 4.0f}));
  auto& flash = muzzle.AddComponent<MuzzleFlash>();
  flash.size = 0.28f;
  return flash;
}

}  // namespace fo
