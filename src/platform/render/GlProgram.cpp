/*
 * Builds a program from two shader bodies: each stage is compiled behind a version prefix and the
 * caller's defines, then both are linked. A failure at any step returns 0 with the driver's log in
 * `error`, after deleting the GL objects made so far, so a caller has nothing to free.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

namespace fo {
namespace {

// ES asks for a precision on every sampler type it offers besides the plain 2D one.
std::string ShaderPrefix() {
  return epoxy_is_desktop_gl() ? "#version 330 core\n"
                               : "#version 300 es\nprecision highp float;\n"
                                 "precision highp sampler2DArray;\n"
                                 "precision highp sampler2DShadow;\n";
}

unsigned CompileShader(GLenum kind, const char* body, const std::string& defines,
                       std::string& error) {
  // GLSL wants the #version line before anything else, so the prefix goes first and the bodies
  // carry none.
  const std::string source = ShaderPrefix() + defines + body;
  const char* text = source.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char message[1024] = {};
  glGetShaderInfoLog(shader, sizeof message, nullptr, message);
  error = std::string("shader compilation failed: ") + message;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error,
                     const std::string& defines) {
  const unsigned vs = CompileShader(GL_VERTEX_SHADER, vertex, defines, error);
  if (vs == 0) return 0;
  const unsigned fs = CompileShader(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it: GL keeps it until the program goes. That lets these
  // two calls serve the success and the failure path alike.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char message[1024] = {};
  glGetProgramInfoLog(program, sizeof message, nullptr, message);
  error = std::string("shader linking failed: ") + message;
  glDeleteProgram(program);
  return 0;
}

}  // namespace fo
