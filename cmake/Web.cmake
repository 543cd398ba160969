# The web build (emscripten, `scripts/web`): the same sources and folders as the desktop, with
# the libraries found where this build has them. SDL2, Bullet, Recast/Detour, SQLite and
# GoogleTest come from FIELDOPS_WEB_DEPS (scripts/web-deps builds them from Debian's sources);
# the header-only libraries (nlohmann-json, CLI11, glm, stb) from Debian's own headers, each
# folder alone, never /usr/include as a whole; OpenAL is emscripten's (-lopenal); GL is
# WebGL 2 through emscripten's OpenGL ES 3.0 headers, behind a small <epoxy/gl.h> of ours.

set(FIELDOPS_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web (scripts/web-deps)")
if(NOT IS_DIRECTORY "${FIELDOPS_WEB_DEPS}/lib")
  message(FATAL_ERROR "FIELDOPS_WEB_DEPS must name the prefix scripts/web-deps printed")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${FIELDOPS_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${FIELDOPS_WEB_DEPS}")
list(PREPEND CMAKE_MODULE_PATH "${PROJECT_SOURCE_DIR}/cmake/web")

# Debian's header-only libraries, one folder each.
set(FIELDOPS_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${FIELDOPS_HOST_HEADERS}")
foreach(folder nlohmann CLI glm stb)
  if(NOT EXISTS "${FIELDOPS_HOST_HEADERS}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${FIELDOPS_HOST_HEADERS}/${folder}" SYMBOLIC)
  endif()
endforeach()
foreach(package nlohmann_json CLI11 glm)
  set(${package}_DIR "${PROJECT_SOURCE_DIR}/cmake/web/packages")
endforeach()
# Ours, not emscripten's own port (which would be fetched, and its cache is read-only here).
set(SDL2_DIR "${FIELDOPS_WEB_DEPS}/lib/cmake/SDL2" CACHE PATH "" FORCE)

# pkg-config: Bullet's own file from the prefix, and ours for the GL header and RE2.
file(WRITE "${CMAKE_BINARY_DIR}/pkgconfig/epoxy.pc"
     "Name: epoxy\nDescription: OpenGL ES 3.0 as WebGL 2\nVersion: 1.5\n"
     "Cflags: -I${PROJECT_SOURCE_DIR}/src/platform/render/gles\nLibs:\n")
# RE2's own build writes no pkg-config file.
file(WRITE "${CMAKE_BINARY_DIR}/pkgconfig/re2.pc"
     "Name: re2\nDescription: RE2\nVersion: 20220601\n"
     "Cflags: -I${FIELDOPS_WEB_DEPS}/include\nLibs: -L${FIELDOPS_WEB_DEPS}/lib -lre2\n")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_BINARY_DIR}/pkgconfig:${FIELDOPS_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)

# What libc++ 13 lacks (<coroutine>, floating-point to_chars, ranges::equal), and exceptions:
# the loaders report bad files by catching them.
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/src/platform/compat" "${FIELDOPS_HOST_HEADERS}")
# The experimental coroutine traits are all that libc++ 13 has; its clang warns that they go.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
                    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/compat/LibraryGaps.h>")
add_link_options(-fexceptions)

# Tests run under Node, reading the source tree's files as they are.
find_program(FIELDOPS_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${FIELDOPS_NODE};--no-experimental-fetch" CACHE STRING "" FORCE)
set(FIELDOPS_NODE_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node
    -sEXIT_RUNTIME=1)
