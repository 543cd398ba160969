/*
 * Allocates, reallocates and deletes the GL objects behind a GlTarget, with a nonzero framebuffer
 * name as the one sign that all three objects exist.
 */
#include "platform/render/GlTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace fo {

bool ResizeTarget(GlTarget& target, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Returning early binds nothing, whereas a real resize leaves the target's frame buffer, texture
  // and renderbuffer bound, so callers must bind what they need either way.
  if (target.framebuffer != 0 && width == target.width && height == target.height) return true;
  if (target.framebuffer == 0) {
    glGenFramebuffers(1, &target.framebuffer);
    glGenTextures(1, &target.color);
    glGenRenderbuffers(1, &target.depth);
  }
  // A resize gives the same names new storage, so the colour texture's name stays valid but its
  // old picture is lost.
  target.width = width;
  target.height = height;
  glBindTexture(GL_TEXTURE_2D, target.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and GL's default minifying filter expects mipmaps, without which the
  // texture would be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            target.depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FreeTarget(GlTarget& target) {
  if (target.framebuffer == 0) return;
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteTextures(1, &target.color);
  glDeleteRenderbuffers(1, &target.depth);
  // Zeroing the names lets a later ResizeTarget create the objects afresh.
  target = GlTarget{};
}

}  // namespace fo
