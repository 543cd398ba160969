// A frame buffer the renderer draws into: an RGBA8 colour texture (sampled as a picture, clamped
// at its edges) and a 24-bit depth buffer with stencil. The frame, the world below full render
// scale and the cameras' pictures all take these formats: a driver's code for a program depends
// on the formats it draws into, so one set is compiled once for all of them. Needs a current
// OpenGL 3.3 core or OpenGL ES 3.0 context.
#pragma once

namespace fo {

struct GlTarget {
  unsigned framebuffer = 0;
  unsigned color = 0;
  unsigned depth = 0;
  int width = 0;
  int height = 0;
};

// Makes the target width × height (at least 1 × 1), creating it on first use; nothing when it
// has that size already. False when the driver finds the frame buffer incomplete.
bool ResizeTarget(GlTarget& target, int width, int height);
// Deletes what it holds; an empty target stays empty.
void FreeTarget(GlTarget& target);

}  // namespace fo
