/*
 * Collects debug shapes in one process-wide queue, with spheres broken into line segments so that
 * a reader handles a single kind of shape.
 */
#include "platform/render/DebugDraw.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace fo {
namespace {

std::vector<DebugSegment>& Queue() {
  static std::vector<DebugSegment> segments;
  return segments;
}

}  // namespace

void DebugDraw::Line(Vec3 from, Vec3 to, Vec4 color) {
  if (!enabled) return;
  Queue().push_back({from, to, color});
}

void DebugDraw::Sphere(Vec3 centre, float radius, Vec4 color) {
  if (!enabled) return;
  // A ring in each of the three planes through the centre.
  constexpr int kRings[3][2] = {{0, 1}, {1, 2}, {2, 0}};
  // Each ring starts at angle 0 on its first axis and closes with a full turn at the last step: 3
  // rings of 24 make 72 segments.
  for (const auto& axes : kRings) {
    Vec3 previous = centre;
    previous[axes[0]] += radius;
    for (int i = 1; i <= kSphereSegments; ++i) {
      const float angle =
          glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kSphereSegments);
      Vec3 point = centre;
      point[axes[0]] += radius * std::cos(angle);
      point[axes[1]] += radius * std::sin(angle);
      Queue().push_back({previous, point, color});
      previous = point;
    }
  }
}

// The span views the queue itself, so a later Line, Sphere or Clear may invalidate it.
std::span<const DebugSegment> DebugDraw::Segments() {
  return Queue();
}

void DebugDraw::Clear() {
  Queue().clear();
}

}  // namespace fo
