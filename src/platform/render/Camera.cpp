/*
 * Turns a camera's fields and transform into projection and view matrices, computed afresh on each
 * call, and keeps the quads queued for the current frame. Both queueing and reading go through
 * CurrentQuads, which compares the engine's frame number with the stored one, so no separate
 * clearing step is needed. The clear mode goes to text and back through one table.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace fo {
namespace {
// Indexed by the enumerator's value, so the order must match CameraClear.
constexpr std::array<std::string_view, 4> kClearNames{"Skybox", "SolidColor", "Depth", "Nothing"};
}  // namespace

std::string FieldText(CameraClear clear) {
  return std::string(kClearNames[static_cast<std::size_t>(clear)]);
}

// Only an exact, case-sensitive match counts; otherwise clear keeps its old value.
bool ParseFieldText(CameraClear& clear, std::string_view text) {
  for (std::size_t i = 0; i < kClearNames.size(); ++i) {
    if (kClearNames[i] == text) {
      clear = static_cast<CameraClear>(i);
      return true;
    }
  }
  return false;
}

void Camera::Describe(Fields& fields) {
  fields("fieldOfView", fieldOfView);
  fields("nearClipPlane", nearClipPlane);
  fields("farClipPlane", farClipPlane);
  fields("depth", depth);
  fields("clearFlags", clearFlags);
  fields("backgroundColor", backgroundColor);
  fields("cullingMask", cullingMask);
  fields("orthographic", orthographic);
  fields("orthographicSize", orthographicSize);
}

Mat4 Camera::projectionMatrix(float aspect) const {
  aspect = std::max(aspect, 1e-4f);
  if (orthographic) {
    const float half_height = std::max(orthographicSize, 1e-4f);
    const float half_width = half_height * aspect;
    // Not clamped above zero: an orthographic view never divides by depth, so a near plane at or
    // behind the camera works.
    const float near_plane = nearClipPlane;
    const float far_plane = std::max(farClipPlane, near_plane + 1e-3f);
    return glm::orthoLH_NO(-half_width, half_width, -half_height, half_height, near_plane,
                           far_plane);
  }
  const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  const float near_plane = std::max(nearClipPlane, 1e-4f);
  // Far must stay beyond near, since the depth terms divide by their difference: near 100 with far
  // 50 gives far 100.1.
  const float far_plane = std::max(farClipPlane, near_plane * 1.001f);
  return glm::perspectiveLH_NO(fov, aspect, near_plane, far_plane);
}

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& node = transform();
  return glm::lookAtLH(node.position(), node.position() + node.forward(), node.up());
}

// Const, with mutable fields behind it, because a mere read must also drop an earlier frame's
// quads.
std::vector<ViewQuad>& Camera::CurrentQuads() const {
  const std::uint64_t frame = engine().clock().frame;
  if (frame != quadsFrame_) {
    quads_.clear();
    quadsFrame_ = frame;
  }
  return quads_;
}

void Camera::DrawQuad(const std::array<Vec3, 4>& corners, Vec4 color) {
  ViewQuad& quad = CurrentQuads().emplace_back();
  for (std::size_t i = 0; i < corners.size(); ++i)
    quad.corners[i] = Vec2(corners[i]);
  quad.color = color;
}

const std::vector<ViewQuad>& Camera::quadsThisFrame() const {
  return CurrentQuads();
}

}  // namespace fo
