// The web build's <epoxy/gl.h>: the renderer's calls are OpenGL ES 3.0 (WebGL 2), which
// emscripten links directly; the three questions the renderer asks libepoxy on the desktop are
// answered for that context. Only on the include path of the web build (cmake/Web.cmake).
#pragma once

#include <GLES3/gl3.h>
// After it: the anisotropic filtering constants.
#include <GLES2/gl2ext.h>
#include <string.h>

static inline int epoxy_is_desktop_gl(void) {
  return 0;
}

static inline int epoxy_gl_version(void) {
  return 30;
}

static inline int epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* extension = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
    if (extension != NULL && strcmp(extension, name) == 0) return 1;
  }
  return 0;
}
