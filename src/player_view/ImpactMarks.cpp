/*
 * Shows where rounds land, using a ring of marks built once and then moved about. OnCreate makes
 * each mark with a hidden hole and two puffs, all holes sharing one material, mesh and texture.
 * Mark then takes the next slot, places and turns it on the surface, and shows either the hole
 * with dust or the blood alone. The count of marks made picks both the slot and the hole's turn.
 */
#include "player_view/ImpactMarks.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <string>

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MuzzleFlash.h"

namespace fo {
namespace {

// A dark hole with a torn, lighter rim fading into the surface, on transparency.
std::shared_ptr<const Texture> HoleTexture() {
  static const auto texture =
      std::make_shared<const Texture>(PaintTexture("Bullet hole", 64, [](Vec2 at) {
        const float reach = glm::length(at);
        const float angle = std::atan2(at.y, at.x);
        // The two waves keep the rim between 0.37 and 0.73, always beyond the hole's 0.28, so the
        // division below never meets zero.
        const float torn = 0.55f + 0.12f * std::sin(angle * 7.0f) + 0.06f * std::sin(angle * 13.0f);
        if (reach < 0.28f) return Vec4(Vec3(0.04f), 1.0f);  // the hole
        if (reach < torn) {
          return Vec4(Vec3(0.22f + 0.25f * (reach - 0.28f) / (torn - 0.28f)), 0.85f);  // scorched
        }
        // Starts at the grey and opacity the scorched ring ends with, so no seam shows, and fades
        // out 0.2125 beyond the rim.
        return Vec4(Vec3(0.47f), 0.85f - (reach - torn) * 4.0f);
      }));
  return texture;
}

std::shared_ptr<const Mesh> QuadMesh() {
  static const auto quad = [] {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    // Facing -z: the mark's object looks along the surface's normal into it.
    const Vec3 normal = -kForward;
    // One unit across, so the renderer's size is the hole's width in metres.
    mesh->vertices = {{{-0.5f, -0.5f, 0.0f}, normal, {0.0f, 0.0f}},
                      {{0.5f, -0.5f, 0.0f}, normal, {1.0f, 0.0f}},
                      {{0.5f, 0.5f, 0.0f}, normal, {1.0f, 1.0f}},
                      {{-0.5f, 0.5f, 0.0f}, normal, {0.0f, 1.0f}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    mesh->RecomputeBounds();
    return mesh;
  }();
  return quad;
}

MuzzleFlash& AddPuff(GameObject& parent, std::string name, Vec4 colour, float size) {
  GameObject& object = parent.AddChild(std::move(name));
  auto& puff = object.AddComponent<MuzzleFlash>();
  puff.color = colour;
  puff.size = size;
  puff.duration = 0.09f;
  return puff;
}

}  // namespace

void ImpactMarks::Describe(Fields& fields) {
  fields("holeSize", holeSize);
  fields("marksMade", marksMade_);
}

void ImpactMarks::OnCreate() {
  auto material = std::make_shared<Material>();
  material->name = "Bullet hole";
  material->texture = HoleTexture();
  material->blend = MaterialBlend::kAlpha;
  std::shared_ptr<const Material> look = std::move(material);
  slots_.resize(kMarks);
  for (int i = 0; i < kMarks; ++i) {
    // Every mark is shown, and so made whole, from the start: only its hole waits hidden, so
    // that a mark's first use makes nothing.
    GameObject& mark = gameObject().AddChild("Mark " + std::to_string(i + 1));
    Slot& slot = slots_[static_cast<std::size_t>(i)];
    GameObject& hole = mark.AddChild("Hole");
    hole.SetActive(false);
    auto& renderer = hole.AddComponent<MeshRenderer>();
    renderer.mesh = MeshShape::kCustom;
    renderer.customMesh = QuadMesh();
    renderer.material = look;
    renderer.castShadows = false;
    slot.hole = &hole;
    slot.dust = &AddPuff(mark, "Dust", {0.55f, 0.5f, 0.42f, 0.7f}, 0.35f);
    slot.blood = &AddPuff(mark, "Blood", {0.55f, 0.04f, 0.03f, 0.9f}, 0.3f);
  }
}

void ImpactMarks::Mark(Vec3 point, Vec3 normal, bool flesh) {
  // Before OnCreate has filled the slots there is nothing to place.
  if (slots_.empty()) return;
  // Slots go round in order: with 48 marks made, the next index is 48 % 48 = 0, the oldest.
  const Slot& slot = slots_[static_cast<std::size_t>(marksMade_ % kMarks)];
  ++marksMade_;
  GameObject& mark = *slot.hole->parent();
  // A normal too short to normalize counts as facing up, which keeps NaN out of the rotation.
  const Vec3 out = glm::length(normal) > 1e-5f ? glm::normalize(normal) : kUp;
  // The mark looks into the surface; the puffs come out of it.
  mark.transform().setPosition(point + out * 0.01f);
  mark.transform().setRotation(glm::rotation(kForward, -out));
  // Hiding matters as much as showing: a reused slot may still show its old hole, which would
  // otherwise move onto the body.
  slot.hole->SetActive(!flesh);
  // Turns each hole differently so that neighbours don't look alike: 73 degrees for the first, 146
  // for the second, 365 % 360 = 5 for the fifth.
  const float turn = static_cast<float>((marksMade_ * 73) % 360);
  slot.hole->transform().setLocalRotation(glm::angleAxis(glm::radians(turn), kForward));
  // Read at each mark, so a changed holeSize applies from the next round on.
  slot.hole->GetComponent<MeshRenderer>()->size = Vec3(holeSize);
  // The mark's forward points into the surface, so half a turn points the puffs out of it.
  for (MuzzleFlash* puff : {slot.dust, slot.blood})
    puff->transform().setLocalRotation(glm::rotation(kForward, -kForward));
  (flesh ? slot.blood : slot.dust)->Flash();
}

}  // namespace fo
