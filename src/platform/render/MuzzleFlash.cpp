#include "platform/render/MuzzleFlash.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>

#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"

namespace fo {
namespace {

// Three crossed quads along +z (seen from the side) and a star facing along it (seen from the
// front), in a unit box from the muzzle forward.
std::shared_ptr<const Mesh> BurstMesh() {
  static const auto mesh = [] {
    auto burst = std::make_shared<Mesh>();
    burst->name = "Muzzle flash";
    const auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
      const auto first = static_cast<std::uint32_t>(burst->vertices.size());
      burst->vertices.push_back({a, normal, {0.0f, 0.0f}});
      burst->vertices.push_back({b, normal, {1.0f, 0.0f}});
      burst->vertices.push_back({c, normal, {1.0f, 1.0f}});
      burst->vertices.push_back({d, normal, {0.0f, 1.0f}});
      burst->indices.insert(burst->indices.end(),
                            {first, first + 1, first + 2, first, first + 2, first + 3});
    };
    for (int i = 0; i < 3; ++i) {
      const float angle = glm::pi<float>() * static_cast<float>(i) / 3.0f;
      const Vec3 side(std::cos(angle) * 0.5f, std::sin(angle) * 0.5f, 0.0f);
      const Vec3 normal = glm::normalize(Vec3(-side.y, side.x, 0.0f));
      quad(-side, side, side + kForward, -side + kForward, normal);
    }
    quad({-0.35f, -0.35f, 0.05f}, {0.35f, -0.35f, 0.05f}, {0.35f, 0.35f, 0.05f},
         {-0.35f, 0.35f, 0.05f}, -kForward);
    burst->RecomputeBounds();
    return burst;
  }();
  return mesh;
}

// A hot core fading out, with a few spikes, on transparency.
std::shared_ptr<const Texture> BurstTexture() {
  static const auto texture =
      std::make_shared<const Texture>(PaintTexture("Muzzle flash", 64, [](Vec2 at) {
        const float angle = std::atan2(at.y, at.x);
        const float spikes = 0.55f + 0.45f * std::pow(std::abs(std::cos(angle * 3.0f)), 6.0f);
        const float glow = std::clamp(1.0f - glm::length(at) / spikes, 0.0f, 1.0f);
        return Vec4(1.0f, 1.0f, 1.0f, glow * glow);
      }));
  return texture;
}

}  // namespace

void MuzzleFlash::Describe(Fields& fields) {
  fields("duration", duration);
  fields("size", size);
  fields("color", color);
  fields("lastFlashTime", lastFlashTime);
}

void MuzzleFlash::OnCreate() {
  GameObject& holder = gameObject().AddChild("Flash");
  holder.setLayer(gameObject().layer());
  burst_ = &holder.AddComponent<MeshRenderer>();
  // Switched on and off by its renderer, not by showing its object: showing or hiding an object
  // rebuilds the scene's frame lists, too dear for every round of a fight.
  burst_->setEnabled(false);
  burst_->mesh = MeshShape::kCustom;
  burst_->customMesh = BurstMesh();
  burst_->castShadows = false;
  burst_->size = Vec3(size * 0.6f, size * 0.6f, size);
  auto material = std::make_shared<Material>();
  material->name = "Muzzle flash";
  material->color = color;
  material->texture = BurstTexture();
  material->blend = MaterialBlend::kAdditive;
  material->unlit = true;
  burst_->material = std::move(material);
}

void MuzzleFlash::Flash() {
  lastFlashTime = static_cast<float>(engine().clock().time);
  Wake();
  if (burst_ == nullptr) return;
  // A different turn and reach each shot, from the shot count: repeatable runs stay so.
  ++flashes_;
  const float turn = static_cast<float>((flashes_ * 47) % 360);
  const float reach = size * (0.8f + 0.1f * static_cast<float>(flashes_ % 5));
  burst_->transform().setLocalRotation(glm::angleAxis(glm::radians(turn), kForward));
  burst_->size = Vec3(reach * 0.6f, reach * 0.6f, reach);
  burst_->setEnabled(true);
}

bool MuzzleFlash::showing() const {
  return static_cast<float>(engine().clock().time) - lastFlashTime < duration;
}

void MuzzleFlash::OnUpdate() {
  if (showing()) return;
  if (burst_ != nullptr) burst_->setEnabled(false);
  Doze();
}

}  // namespace fo
