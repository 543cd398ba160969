// Debug shapes in world space for the current frame: lines and wire spheres in a colour, drawn
// over the world (not hidden by what stands in front) in window and offscreen runs. Anyone may
// queue shapes from an update or a routine; they show in this frame's picture and are gone at
// the next frame's start, so nothing piles up in a run that draws nothing.
//
//   DebugDraw::enabled = true;                       // off by default: calls then cost nothing
//   DebugDraw::Line(eye, target, {1, 1, 0, 1});      // yellow
//   DebugDraw::Sphere(position, 0.2f, {1, 0, 0, 1}); // red, three rings about its axes
//
// Main thread only. Keeps its storage, so a steady frame of shapes allocates nothing.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector.h"

namespace fo {

struct DebugSegment {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Vec4 color{1.0f};
};

class DebugDraw {
 public:
  static inline bool enabled = false;
  static constexpr int kSphereSegments = 24;  // per ring

  static void Line(Vec3 from, Vec3 to, Vec4 color);
  static void Sphere(Vec3 centre, float radius, Vec4 color);

  // This frame's shapes as segments, for the renderer.
  static std::span<const DebugSegment> Segments();
  // Forgets the shapes queued so far (the frame's start).
  static void Clear();
};

// Clears the debug shapes as each frame begins; the runtimes add one to their engine.
class DebugDrawFrames final : public EngineSystem {
 public:
  void BeginFrame(Engine&) override { DebugDraw::Clear(); }
};

}  // namespace fo
