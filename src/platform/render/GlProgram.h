// Shader programs for the GL renderers (the interface and the world): compiled with the version
// line of the context at hand, OpenGL 3.3 core or OpenGL ES 3.0, so one source serves both, and
// with the caller's #define lines after it (the graphics preset's choices). Needs a current
// context.
#pragma once

#include <string>

namespace fo {

// The program made of the two stages, or 0 with the compiler's or linker's message in `error`.
// `defines` (whole lines) go into both stages.
unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error,
                     const std::string& defines = {});

}  // namespace fo
