/*
 * Draws a frame's RenderList with OpenGL: static chunks, moving geometry, sky, shadows, debug
 * lines and camera pictures. Draw is the frame's path: it settles sun and look, refreshes the
 * static chunks, works out the views, batches and uploads the moving renderers per camera, makes
 * mipmaps, fills the shadow map and then runs DrawView for each camera. Batches ask LayerOf for
 * texture layers while they are built, so textures are uploaded before the passes that sample
 * them. The Begin functions set the GL state of the passes, and WarmUp runs the same ones on a
 * small target.
 */
#include "platform/render/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Core.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace fo {
namespace {

// The vertex layout is WorldBatch.h's WorldVertex.
constexpr const char* kWorldVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aMaterial;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
flat out vec3 vMaterial;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;
out vec4 vShadow;
#endif
void main() {
  vWorld = aPosition;
  vNormal = aNormal;
  vUv = aUv;
  vColor = aColor;
  vMaterial = vec3(aMaterial.x, aMaterial.y / 255.0, aMaterial.z);
#if SHADOW_TAPS > 0
  // Sampling the shadow a little off the surface, along its normal, keeps a lit face from
  // shadowing itself.
  vShadow = uShadowMatrix * vec4(aPosition + aNormal * uNormalOffset, 1.0);
#endif
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Smooth value noise, for the ground's slow variation and the sky's clouds.
constexpr const char* kNoiseFunctions = R"(
float Hash(vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x),
             mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
)";

// Light: a hemisphere of ambient light, brighter from above, and the sun, whose share the shadow
// map takes away (SHADOW_TAPS comparisons, each filtered over 2 x 2 texels by the sampler, so
// shadow edges are soft; none without shadows). A slow brightness noise over the world breaks
// up the repeats of large textured surfaces (SURFACE_NOISE octaves). Fog blends towards the
// horizon.
constexpr const char* kWorldFragmentShader = R"(
uniform sampler2DArray uTextures;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec3 vMaterial;
out vec4 fragColor;

#if SHADOW_TAPS > 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
in vec4 vShadow;
float Sunlit() {
  vec3 at = vShadow.xyz / vShadow.w;
  if (at.x <= 0.0 || at.x >= 1.0 || at.y <= 0.0 || at.y >= 1.0 || at.z >= 1.0) return 1.0;
#if SHADOW_TAPS >= 4
  float d = uShadowTexel * 0.75;
  float sum = texture(uShadowMap, vec3(at.xy + vec2(-d, -d), at.z));
  sum += texture(uShadowMap, vec3(at.xy + vec2(d, -d), at.z));
  sum += texture(uShadowMap, vec3(at.xy + vec2(-d, d), at.z));
  sum += texture(uShadowMap, vec3(at.xy + vec2(d, d), at.z));
  return sum * 0.25;
#else
  return texture(uShadowMap, at);
#endif
}
#endif
void main() {
  vec4 base = texture(uTextures, vec3(vUv, vMaterial.x)) * vColor;
#if SURFACE_NOISE > 0
  if (vMaterial.y > 0.0) {
#if SURFACE_NOISE >= 2
    float n = Noise(vWorld.xz / 23.0) * 0.65 + Noise(vWorld.xz / 5.0) * 0.35;
#else
    float n = Noise(vWorld.xz / 23.0);
#endif
    base.rgb *= mix(1.0, 0.7 + 0.6 * n, vMaterial.y);
  }
#endif
  vec3 colour = base.rgb;
  if (vMaterial.z < 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, uToSun);
    float sun = max(facing, 0.0);
#if SHADOW_TAPS > 0
    if (facing > 0.0) sun *= 1.0 - uShadowStrength * (1.0 - Sunlit());
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    colour = base.rgb * (ambient + uSunColor * sun);
  }
  float fog = clamp((length(vWorld - uEye) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
  if (uAdditive > 0.5) {
    fragColor = vec4(colour * base.a * (1.0 - fog), 1.0);
  } else {
    fragColor = vec4(mix(colour, uFogColor, fog), base.a);
  }
}
)";

// Reads the position alone, at the same location as in the world shader, so the shadow pass can
// draw from the same vertex arrays.
constexpr const char* kShadowVertexShader = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Empty because the shadow frame buffer has no colour attachment; depth is written without any
// help from the shader.
constexpr const char* kShadowFragmentShader = R"(
void main() {
}
)";

// One triangle over the view at the far plane: only what no geometry covers is sky.
constexpr const char* kSkyVertexShader = R"(
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The sky darkens from the horizon up, glows round the sun and carries a few slow clouds
// (CLOUD_LAYERS octaves of noise; none: a clear sky); below the horizon it is the haze of
// distant land. Both fragment stages follow kNoiseFunctions.
constexpr const char* kSkyFragmentShader = R"(
uniform mat4 uInverse;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 far = uInverse * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  float up = direction.y;
  vec3 colour;
  if (up >= 0.0) {
    colour = mix(uHorizon, uZenith, pow(up, 0.55));
#if CLOUD_LAYERS > 0
    vec2 spot = direction.xz / (up + 0.08) * 1.5;
#if CLOUD_LAYERS == 1
    float cloud = Noise(spot);
#elif CLOUD_LAYERS == 2
    float cloud = Noise(spot) * 0.65 + Noise(spot * 2.3) * 0.35;
#else
    float cloud = Noise(spot) * 0.55 + Noise(spot * 2.3) * 0.3 + Noise(spot * 5.1) * 0.15;
#endif
    cloud = smoothstep(0.55, 0.85, cloud) * smoothstep(0.0, 0.25, up);
    colour = mix(colour, vec3(0.97, 0.97, 0.98), cloud * 0.75);
#endif
  } else {
    colour = mix(uHorizon, uGround, 1.0 - exp(up * 12.0));
  }
  float glow = max(dot(direction, uToSun), 0.0);
  colour += uSunColor * (pow(glow, 900.0) * 3.0 + pow(glow, 10.0) * 0.18);
  fragColor = vec4(colour, 1.0);
}
)";

// Takes the layout set up in Initialise: three floats of position, then four colour bytes scaled
// to 0..1.
constexpr const char* kLineVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Neither light nor fog touches the lines; their alpha counts, as BeginLines turns blending on.
constexpr const char* kLineFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// Twelve bytes of position and four of packed colour. Initialise's attribute pointers, WarmUp's
// line and DrawDebugShapes all rely on this layout.
constexpr std::size_t kLineVertexBytes = 16;
constexpr int kWarmUpSize = 8;  // pixels across the warm-up's target

// The sun's defaults: high in the south-west, shining towards the north-east.
const Light& DefaultSun() {
  static const Light sun;
  return sun;
}
const Vec3 kDefaultSunDirection = glm::normalize(Vec3(0.42f, -0.78f, 0.46f));

// Stands in when a render list brings no settings. Being static, it outlives the pointer to it
// that Draw keeps in look_.
const RenderSettings& DefaultLook() {
  static const RenderSettings look;
  return look;
}

// Drops the alpha, as the uniforms these colours go to are vec3.
Vec3 Rgb(Vec4 colour) {
  return Vec3(colour);
}

// Bilinear, wrapping at the edges as the texture repeats; rows turned bottom-up, as GL counts.
void Resample(const Texture& texture, int size, std::vector<std::uint8_t>& out) {
  // The output is size x size RGBA whatever the source measures, because layers of one texture
  // array share their dimensions.
  out.resize(static_cast<std::size_t>(size) * size * 4);
  const int w = texture.width;
  const int h = texture.height;
  if (w == size && h == size) {
    // Sampled at its own texels: only the rows turn (the painted surfaces are all this size).
    const std::size_t row = static_cast<std::size_t>(size) * 4;
    for (int y = 0; y < size; ++y) {
      std::memcpy(&out[static_cast<std::size_t>(size - 1 - y) * row],
                  &texture.rgba[static_cast<std::size_t>(y) * row], row);
    }
    return;
  }
  for (int y = 0; y < size; ++y) {
    // Texel centres sit at half steps. Going from 2 rows to 4, row 0 samples at 0.5 * 2 / 4 - 0.5
    // = -0.25.
    const float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(h) / size - 0.5f;
    // Floor rather than a plain cast, which would round -0.25 up to 0: the floor gives row -1 and
    // a fraction of 0.75, so row 0 weighs three quarters and the wrapped last row one quarter.
    const int y0 = static_cast<int>(std::floor(sy));
    const float fy = sy - static_cast<float>(y0);
    for (int x = 0; x < size; ++x) {
      const float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(w) / size - 0.5f;
      const int x0 = static_cast<int>(std::floor(sx));
      const float fx = sx - static_cast<float>(x0);
      const auto texel = [&](int tx, int ty, int channel) {
        // The remainder of a negative number is negative in C++, hence the second step: with a
        // width of 2, -1 gives -1 + 2 = 1, the last column.
        tx = ((tx % w) + w) % w;
        ty = ((ty % h) + h) % h;
        return static_cast<float>(
            texture.rgba[(static_cast<std::size_t>(ty) * w + tx) * 4 + channel]);
      };
      std::uint8_t* target = &out[(static_cast<std::size_t>(size - 1 - y) * size + x) * 4];
      for (int c = 0; c < 4; ++c) {
        const float top = texel(x0, y0, c) * (1.0f - fx) + texel(x0 + 1, y0, c) * fx;
        const float bottom = texel(x0, y0 + 1, c) * (1.0f - fx) + texel(x0 + 1, y0 + 1, c) * fx;
        // The four weights add up to 1, so the rounded result stays within a byte.
        target[c] = static_cast<std::uint8_t>(std::lround(top * (1.0f - fy) + bottom * fy));
      }
    }
  }
}

}  // namespace

// Hands out a renderer only when Initialise succeeds in full. On failure the half-built one is
// destroyed here, which frees the GL objects made so far, and the error text says what went wrong.
std::unique_ptr<WorldRenderer> WorldRenderer::Create(Log& log, const GraphicsPreset& preset,
                                                     std::string& error) {
  std::unique_ptr<WorldRenderer> renderer(new WorldRenderer(log));
  if (!renderer->Initialise(preset, error)) return nullptr;
  return renderer;
}

// Compiles the world and sky programs with the preset's counts written in as defines, so choices
// such as the number of shadow taps are made by the shader's preprocessor and not while drawing.
// It leaves both programs set or, on failure, both 0.
bool WorldRenderer::BuildPrograms(const GraphicsPreset& preset, PresetPrograms& programs,
                                  std::string& error) {
  const std::string defines = "#define SHADOW_TAPS " + std::to_string(preset.shadowTaps) +
                              "\n#define SURFACE_NOISE " +
                              std::to_string(preset.surfaceNoiseLayers) +
                              "\n#define CLOUD_LAYERS " + std::to_string(preset.cloudLayers) + "\n";
  const std::string world_fragment = std::string(kNoiseFunctions) + kWorldFragmentShader;
  const std::string sky_fragment = std::string(kNoiseFunctions) + kSkyFragmentShader;
  programs.world = LinkProgram(kWorldVertexShader, world_fragment.c_str(), error, defines);
  if (programs.world == 0) return false;
  programs.sky = LinkProgram(kSkyVertexShader, sky_fragment.c_str(), error, defines);
  if (programs.sky == 0) {
    // SetPreset takes a non-zero world program to mean that the pair is built, so a world program
    // without its sky must not stay behind.
    glDeleteProgram(programs.world);
    programs.world = 0;
    return false;
  }
  const auto at = [](unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
  };
  const unsigned world = programs.world;
  // The order must follow the fields of the uniforms struct. A uniform that the defines removed
  // gets location -1, which glUniform calls ignore, so callers can set them all without asking
  // which exist.
  programs.worldUniforms = {at(world, "uViewProjection"), at(world, "uShadowMatrix"),
                            at(world, "uNormalOffset"),   at(world, "uEye"),
                            at(world, "uToSun"),          at(world, "uSunColor"),
                            at(world, "uAmbientSky"),     at(world, "uAmbientGround"),
                            at(world, "uFogColor"),       at(world, "uFog"),
                            at(world, "uShadowStrength"), at(world, "uShadowTexel"),
                            at(world, "uAdditive")};
  // glUniform writes to the program in use, so it has to be bound first. The texture units are
  // stored in the program and need setting just this once: 0 for the texture array, 1 for the
  // shadow map, as BeginOpaque binds them.
  glUseProgram(world);
  glUniform1i(at(world, "uTextures"), 0);
  glUniform1i(at(world, "uShadowMap"), 1);
  const unsigned sky = programs.sky;
  programs.skyUniforms = {at(sky, "uInverse"), at(sky, "uEye"),    at(sky, "uZenith"),
                          at(sky, "uHorizon"), at(sky, "uGround"), at(sky, "uToSun"),
                          at(sky, "uSunColor")};
  glUseProgram(0);
  return true;
}

// Makes what does not depend on the preset's quality, then leaves the rest to SetPreset. The order
// matters: the anisotropy limit is read before the texture array is first filtered, and the
// warm-up's target and triangle exist before SetPreset runs WarmUp.
bool WorldRenderer::Initialise(const GraphicsPreset& preset, std::string& error) {
  shadowProgram_ = LinkProgram(kShadowVertexShader, kShadowFragmentShader, error);
  if (shadowProgram_ == 0) return false;
  lineProgram_ = LinkProgram(kLineVertexShader, kLineFragmentShader, error);
  if (lineProgram_ == 0) return false;
  shadowViewProjection_ = glGetUniformLocation(shadowProgram_, "uViewProjection");
  lineViewProjection_ = glGetUniformLocation(lineProgram_, "uViewProjection");

  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  // Holds a null texture for good: LayerOf and ReleaseUnused start at 1, and GrowTextureArray
  // fills this layer with white itself.
  layers_.emplace_back();  // layer 0, plain white
  GrowTextureArray(16);

  glGenTextures(1, &shadowMap_);
  glGenFramebuffers(1, &shadowFramebuffer_);
  // At least one texel even when the preset has no shadows, since a texture without any could not
  // complete the frame buffer checked below.
  ResizeShadowMap(std::max(preset.shadowMapSize, 1));
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // A depth-only frame buffer: with no colour attachment, drawing to and reading from colour are
  // both switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map's frame buffer is incomplete";
    return false;
  }

  // Has no attributes: the sky shader derives its corners from gl_VertexID, yet a core profile
  // draws nothing without a vertex array bound.
  glGenVertexArrays(1, &skyVertexArray_);
  glGenVertexArrays(1, &lineVertexArray_);
  glGenBuffers(1, &lineVertexBuffer_);
  glBindVertexArray(lineVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVertexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kLineVertexBytes, nullptr);
  glEnableVertexAttribArray(1);
  // Normalised, so that bytes 0..255 arrive as 0..1; the colour starts right behind the 12 bytes
  // of position.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kLineVertexBytes,
                        reinterpret_cast<void*>(12));
  glBindVertexArray(0);

  // The warm-up's target: the formats of the frame and of camera pictures (colour RGBA8, depth
  // 24 bits with stencil), which the driver's code for a program depends on; and a triangle
  // over it in the layout of the world's vertices.
  if (!ResizeTarget(warmTarget_, kWarmUpSize, kWarmUpSize)) {
    error = "the warm-up's frame buffer is incomplete";
    return false;
  }
  Geometry triangle;
  // One triangle larger than the target: corners at -1 and 3 cover the whole -1..1 square. They
  // run counter-clockwise, so BeginOpaque's culling keeps it.
  for (const Vec2 corner : {Vec2(-1.0f, -1.0f), Vec2(3.0f, -1.0f), Vec2(-1.0f, 3.0f)}) {
    WorldVertex vertex;
    vertex.position = Vec3(corner, 0.5f);
    triangle.vertices.push_back(vertex);
  }
  triangle.indices = {0, 1, 2};
  Upload(warmTriangle_, triangle, false);

  // GL keeps an error until it is asked for, so one check here covers the calls above, and also
  // any error still pending from before them.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(status) + " while setting up the world renderer";
    return false;
  }
  return SetPreset(preset, error);
}

// Switches quality. Programs are built the first time a quality is asked for and kept after that,
// so presets sharing a quality must also share their shadow taps, noise layers and cloud layers.
// If building fails, the previous preset and programs stay active.
bool WorldRenderer::SetPreset(const GraphicsPreset& preset, std::string& error) {
  PresetPrograms& programs = programs_[static_cast<std::size_t>(preset.quality)];
  if (programs.world == 0 && !BuildPrograms(preset, programs, error)) return false;
  preset_ = preset;
  active_ = &programs;
  // A preset without shadows keeps the old map and its size; Draw turns shadows off by looking at
  // the preset itself.
  if (preset.shadowMapSize > 0) ResizeShadowMap(preset.shadowMapSize);
  // Reads preset_, so it has to follow the assignment above.
  SetTextureFiltering();
  WarmUp();
  return true;
}

// Gives the same texture object new storage, so its attachment to the shadow frame buffer holds.
// The old depths are lost, which does no harm because DrawShadowMap clears and redraws the map.
void WorldRenderer::ResizeShadowMap(int size) {
  if (size == shadowMapSize_) return;
  shadowMapSize_ = size;
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison mode is what sampler2DShadow needs. A lookup compares the fragment's depth with the
  // stored one and yields 1 where the fragment is no farther, which means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Sets what the preset decides about sampling. These settings belong to the texture object, so
// GrowTextureArray has to call this again for each new array.
void WorldRenderer::SetTextureFiltering() {
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                  preset_.blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  if (maxAnisotropy_ > 1.0f) {
    // GL rejects values below 1, and the upper bound is the driver's own limit.
    glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                    std::clamp(preset_.anisotropy, 1.0f, maxAnisotropy_));
  }
}

// Runs the passes once with a tiny triangle, using the same Begin functions as a real frame so
// that programs meet the same state. Work a driver puts off until a program is first drawn with
// then happens here and not during play. Needs active_ and preset_ to be set.
void WorldRenderer::WarmUp() {
  const WorldUniforms& world = active_->worldUniforms;
  const Mat4 identity(1.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, warmTarget_.framebuffer);
  glViewport(0, 0, kWarmUpSize, kWarmUpSize);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  BeginOpaque();
  glUniformMatrix4fv(world.viewProjection, 1, GL_FALSE, &identity[0][0]);
  glUniform1f(world.additive, 0.0f);
  DrawGeometry(warmTriangle_, 3);
  BeginSky();
  glUniformMatrix4fv(active_->skyUniforms.inverse, 1, GL_FALSE, &identity[0][0]);
  glBindVertexArray(skyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  BeginAlpha();
  DrawGeometry(warmTriangle_, 3);
  BeginAdditive();
  DrawGeometry(warmTriangle_, 3);
  BeginLines();
  glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, &identity[0][0]);
  glBindVertexArray(lineVertexArray_);
  // Two vertices in the line layout: x, y, z and a fourth float whose zero bits serve as the
  // packed colour.
  const float line[8] = {-1.0f, -1.0f, 0.5f, 0.0f, 1.0f, 1.0f, 0.5f, 0.0f};
  glBindBuffer(GL_ARRAY_BUFFER, lineVertexBuffer_);
  // The two vertices take 32 bytes. A larger buffer from earlier use keeps its size, so
  // lineCapacity_ goes on matching the store allocated below.
  if (lineCapacity_ < sizeof line) lineCapacity_ = 4096;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof line, line);
  glDrawArrays(GL_LINES, 0, 2);
  glDisable(GL_BLEND);
  // BeginLines switched the depth test off.
  glEnable(GL_DEPTH_TEST);
  if (preset_.shadowMapSize > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    // A small corner is enough. What it leaves in the map goes with the clear at the start of
    // DrawShadowMap.
    glViewport(0, 0, kWarmUpSize, kWarmUpSize);
    BeginShadowPass();
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &identity[0][0]);
    DrawGeometry(warmTriangle_, 3);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Waits until GL has carried out the draws, so that their cost is paid before this returns.
  glFinish();
  // The warm-up's draws must not show up in the frame statistics.
  stats_ = {};
}

// Also runs for a renderer whose Initialise stopped half way: GL ignores names of 0 when deleting,
// and FreeGeometry skips geometry that was never made. The context must still be current.
WorldRenderer::~WorldRenderer() {
  for (GpuChunk& chunk : chunks_)
    FreeGeometry(chunk.geometry);
  for (Slot& slot : slots_) {
    FreeGeometry(slot.opaque);
    FreeGeometry(slot.alpha);
    FreeGeometry(slot.additive);
  }
  for (Picture& picture : pictures_)
    FreeTarget(picture.target);
  FreeGeometry(warmTriangle_);
  FreeTarget(warmTarget_);
  glDeleteTextures(1, &textureArray_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteVertexArrays(1, &skyVertexArray_);
  glDeleteVertexArrays(1, &lineVertexArray_);
  glDeleteBuffers(1, &lineVertexBuffer_);
  for (const PresetPrograms& programs : programs_) {
    glDeleteProgram(programs.world);
    glDeleteProgram(programs.sky);
  }
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(lineProgram_);
}

// Creates the three GL objects and records WorldVertex's layout in the vertex array. The buffers
// have no storage until Upload gives them some.
void WorldRenderer::MakeGeometry(GpuGeometry& geometry) {
  glGenVertexArrays(1, &geometry.vertexArray);
  glGenBuffers(1, &geometry.vertexBuffer);
  glGenBuffers(1, &geometry.indexBuffer);
  glBindVertexArray(geometry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, geometry.vertexBuffer);
  // The index buffer's binding is stored in the vertex array, so this has to happen while that is
  // bound. Later, binding the vertex array alone brings the indices along.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, geometry.indexBuffer);
  constexpr GLsizei kStride = sizeof(WorldVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(WorldVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<void*>(offsetof(WorldVertex, color)));
  glEnableVertexAttribArray(4);
  // Layer, variation, unlit and spare as one attribute, not normalised: the shader needs the layer
  // as a whole number, 3 as 3.0, and divides the variation by 255 itself.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(WorldVertex, layer)));
  glBindVertexArray(0);
}

void WorldRenderer::FreeGeometry(GpuGeometry& geometry) {
  if (geometry.vertexArray == 0) return;
  glDeleteVertexArrays(1, &geometry.vertexArray);
  glDeleteBuffers(1, &geometry.vertexBuffer);
  glDeleteBuffers(1, &geometry.indexBuffer);
  // Back to zeros, so that freeing twice does nothing and a later Upload makes the objects anew.
  geometry = GpuGeometry{};
}

// Copies geometry to the GPU, making the GL objects on first use. Streamed is for data replaced
// each frame, otherwise the buffers are sized exactly.
void WorldRenderer::Upload(GpuGeometry& gpu, const Geometry& geometry, bool streamed) {
  gpu.indexCount = geometry.indices.size();
  // Old buffers stay as they are; the index count of 0 set above is what keeps DrawGeometry from
  // drawing them.
  if (geometry.indices.empty()) return;
  if (gpu.vertexArray == 0) MakeGeometry(gpu);
  const std::size_t vertex_bytes = geometry.vertices.size() * sizeof(WorldVertex);
  const std::size_t index_bytes = geometry.indices.size() * sizeof(std::uint32_t);
  const GLenum usage = streamed ? GL_STREAM_DRAW : GL_STATIC_DRAW;
  // Binding the vertex array also binds its index buffer, which the element array calls below
  // write to. The vertex buffer is not restored that way and needs its own bind.
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  // Streamed buffers get a fresh store each frame, so the driver need not wait for the last
  // frame's draws; they only grow.
  if (streamed) {
    // Twice the need when it no longer fits: 1000 vertices are 40000 bytes and reserve 80000, so a
    // later frame with 1500, or 60000 bytes, keeps that size.
    if (vertex_bytes > gpu.vertexCapacity) gpu.vertexCapacity = vertex_bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.vertexCapacity), nullptr, usage);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertex_bytes),
                    geometry.vertices.data());
    if (index_bytes > gpu.indexCapacity) gpu.indexCapacity = index_bytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gpu.indexCapacity), nullptr,
                 usage);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(index_bytes),
                    geometry.indices.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), geometry.vertices.data(),
                 usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes),
                 geometry.indices.data(), usage);
    gpu.vertexCapacity = vertex_bytes;
    gpu.indexCapacity = index_bytes;
  }
  glBindVertexArray(0);
}

// Brings the GPU's chunks in line with the static batch, index by index, reusing the GL objects of
// chunks that remain.
void WorldRenderer::UploadStaticBatch() {
  const std::vector<StaticChunk>& chunks = staticBatch_.chunks();
  // Surplus chunks give back their GL objects before their entries go.
  while (chunks_.size() > chunks.size()) {
    FreeGeometry(chunks_.back().geometry);
    chunks_.pop_back();
  }
  chunks_.resize(chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    Upload(chunks_[i].geometry, chunks[i].geometry, false);
    chunks_[i].shadowIndexCount = chunks[i].shadowIndexCount;
    chunks_[i].bounds = chunks[i].geometry.bounds;
    chunks_[i].layers = chunks[i].layers;
  }
  // Draw compares this with the batch's revision, so an unchanged batch is not uploaded again.
  uploadedRevision_ = staticBatch_.revision();
}

// Replaces the array with a larger one. The old contents go with the old object, so the layers are
// filled again from the textures that layers_ keeps; this is why a new texture must be entered
// there before the array grows.
void WorldRenderer::GrowTextureArray(int layers) {
  if (textureArray_ != 0) glDeleteTextures(1, &textureArray_);
  glGenTextures(1, &textureArray_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  // Every level from the start: the texture is complete, and so sampled the same way, before
  // its first mipmaps are made.
  for (int level = 0; level < kMipLevels; ++level) {
    // Halves from level to level and stops at 1, as GL has no level of size 0.
    const int size = std::max(kTextureSize >> level, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, size, size, layers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, kMipLevels - 1);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  SetTextureFiltering();
  layerCapacity_ = layers;
  // Layer 0 is plain white; the others are uploaded again from the textures they hold.
  const std::vector<std::uint8_t> white(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4,
                                        255);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, kTextureSize, kTextureSize, 1, GL_RGBA,
                  GL_UNSIGNED_BYTE, white.data());
  for (std::size_t layer = 1; layer < layers_.size(); ++layer) {
    // Layers freed by ReleaseUnused are null here and stay unfilled until LayerOf gives them away
    // again.
    if (layers_[layer]) UploadLayer(static_cast<int>(layer), *layers_[layer]);
  }
  mipmapsStale_ = true;
}

// Fills the largest level alone; the smaller ones keep their old content until MakeMipmaps runs,
// which the stale flag asks for. resampled_ is a buffer reused between calls.
void WorldRenderer::UploadLayer(int layer, const Texture& texture) {
  Resample(texture, kTextureSize, resampled_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, kTextureSize, kTextureSize, 1, GL_RGBA,
                  GL_UNSIGNED_BYTE, resampled_.data());
  mipmapsStale_ = true;
}

// Once for every layer uploaded since the last time: making them is a pass over the whole
// array, which a software rasteriser takes a good while over.
void WorldRenderer::MakeMipmaps() {
  if (!mipmapsStale_) return;
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  mipmapsStale_ = false;
  ++mipmapGenerations_;
}

// Called while batches are built, for each mesh appended, so the usual case is one map lookup. A
// texture is uploaded when first seen and afterwards known by its address, so later changes to its
// pixels are not picked up by calling this again.
std::uint8_t WorldRenderer::LayerOf(const std::shared_ptr<const Texture>& texture) {
  // A texture without size, or with fewer bytes than its size calls for, is drawn white; Resample
  // would otherwise read past its end.
  if (!texture || texture->width <= 0 || texture->height <= 0 ||
      texture->rgba.size() < static_cast<std::size_t>(texture->width) *
                                 static_cast<std::size_t>(texture->height) * 4) {
    return 0;
  }
  if (auto found = layerOf_.find(texture.get()); found != layerOf_.end()) return found->second;
  // Takes the lowest free layer, so gaps left by ReleaseUnused are filled before the list gets
  // longer.
  std::size_t layer = 1;
  while (layer < layers_.size() && layers_[layer])
    ++layer;
  // A vertex stores its layer in one byte, so 255 is the last that can be named.
  if (layer > 255) {
    log_.Write("render: no texture layer left for " + texture->name);
    return 0;
  }
  if (layer == layers_.size()) layers_.emplace_back();
  // Sharing ownership keeps the address used as the map's key from being taken by another texture
  // while the entry exists.
  layers_[layer] = texture;
  layerOf_.emplace(texture.get(), static_cast<std::uint8_t>(layer));
  // With room for 16, layers 0 to 15 fit and layer 16 doubles the array to 32. Growing uploads the
  // new texture along with the others, hence no separate upload in that case.
  if (static_cast<int>(layer) >= layerCapacity_) {
    GrowTextureArray(std::min(layerCapacity_ * 2, 256));
  } else {
    UploadLayer(static_cast<int>(layer), *texture);
  }
  return static_cast<std::uint8_t>(layer);
}

// Gives the scene's textures their layers ahead of drawing, so that the uploads, and any growth of
// the array, do not fall into a frame. Their mipmaps still wait for the next Draw.
void WorldRenderer::PrepareTextures(const Scene& scene) {
  for (const MeshRenderer* renderer : scene.FindComponents<MeshRenderer>(true)) {
    if (renderer->material) LayerOf(renderer->material->texture);
  }
}

// Drops textures and pictures that nobody but this renderer holds. The array keeps its size; freed
// layers and their vacant entries wait for LayerOf to reuse them.
void WorldRenderer::ReleaseUnused() {
  for (std::size_t layer = 1; layer < layers_.size(); ++layer) {
    // A count of 1 is the reference in layers_ itself.
    if (layers_[layer] && layers_[layer].use_count() == 1) {
      // The map entry goes first, while the pointer is still there to find it; left behind, it
      // could match a later texture at the same address.
      layerOf_.erase(layers_[layer].get());
      layers_[layer].reset();
    }
  }
  // Erasing moves the pictures behind it forward, so page numbers from PictureRegion do not hold
  // beyond this call.
  std::erase_if(pictures_, [](Picture& picture) {
    if (picture.texture.use_count() > 1) return false;
    FreeTarget(picture.target);
    return true;
  });
  staticBatch_.Clear();
}

// Finds the texture's picture or adds an empty one without a frame buffer. The reference lasts
// until pictures_ next changes, since adding may move the elements.
WorldRenderer::Picture& WorldRenderer::PictureFor(const std::shared_ptr<RenderTexture>& texture) {
  for (Picture& picture : pictures_) {
    if (picture.texture == texture) return picture;
  }
  Picture& picture = pictures_.emplace_back();
  picture.texture = texture;
  return picture;
}

// Where the UI finds a camera's picture: pages from kFirstPicturePage on stand for positions in
// pictures_, and PictureTexture turns them back into GL textures. Asking for an undrawn texture
// registers it but yields no region.
std::optional<AtlasRegion> WorldRenderer::PictureRegion(
    const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return std::nullopt;
  Picture& picture = PictureFor(texture);
  if (picture.target.framebuffer == 0) return std::nullopt;  // not drawn yet
  const auto index = static_cast<int>(&picture - pictures_.data());
  // GL keeps the picture's top row last.
  return AtlasRegion{kFirstPicturePage + index, Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f)};
}

// The reverse of PictureRegion's numbering; pages outside the current pictures give 0, which is no
// texture in GL.
unsigned WorldRenderer::PictureTexture(int page) const {
  const int index = page - kFirstPicturePage;
  if (index < 0 || index >= static_cast<int>(pictures_.size())) return 0;
  return pictures_[static_cast<std::size_t>(index)].target.color;
}

// Places the sun's orthographic view and derives the matrix and frustum that the later steps use.
// It has to run after the main view's eye and sun_ are set and before the batches, which test
// casters against shadowFrustum_.
void WorldRenderer::PrepareShadows(const View& main, const Camera& camera) {
  // A square of the ground around what the camera sees nearest, turned with the sun and moved
  // in whole texels, so that a still camera keeps still shadows and a turning one does not make
  // their edges crawl.
  const float radius = sun_.distance * 0.6f;
  const Vec3 centre = main.eye + camera.transform().forward() * (sun_.distance * 0.4f);
  const Vec3 direction = -sun_.toSun;
  // A view cannot be built when its up direction is parallel to its line of sight, so a sun almost
  // straight overhead takes another one.
  const Vec3 up = std::abs(direction.y) > 0.99f ? kForward : kUp;
  // Looks from the world's origin, not from the camera. The texel grid is thereby fixed for a
  // given sun direction, and the rounding below snaps to the same grid wherever the camera is.
  const Mat4 light_view = glm::lookAtLH(Vec3(0.0f), direction, up);
  Vec3 middle = Vec3(light_view * Vec4(centre, 1.0f));
  // The size of a texel in world units: 60 units over 2048 texels is about 0.03.
  shadowTexel_ = 2.0f * radius / static_cast<float>(shadowMapSize_);
  middle.x = std::floor(middle.x / shadowTexel_) * shadowTexel_;
  middle.y = std::floor(middle.y / shadowTexel_) * shadowTexel_;
  // The depth reaches 250 units either way, so that casters well outside the square's middle,
  // towards the sun, are still caught.
  const Mat4 projection = glm::orthoLH_NO(middle.x - radius, middle.x + radius, middle.y - radius,
                                          middle.y + radius, middle.z - 250.0f, middle.z + 250.0f);
  lightViewProjection_ = projection * light_view;
  shadowFrustum_ = Frustum::FromMatrix(lightViewProjection_);
  const Mat4 to_texture =
      glm::scale(glm::translate(Mat4(1.0f), Vec3(0.5f)), Vec3(0.5f));  // clip to 0..1
  shadowMatrix_ = to_texture * lightViewProjection_;
}

// Draws the first indexCount indices. Passing the shadow index count therefore draws the casters
// alone, as they come first; passing the full count draws everything.
void WorldRenderer::DrawGeometry(const GpuGeometry& geometry, std::size_t indexCount) {
  if (geometry.vertexArray == 0 || indexCount == 0) return;
  glBindVertexArray(geometry.vertexArray);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
  ++stats_.draws;
  stats_.triangles += indexCount / 3;
}

// Callers have to switch GL_POLYGON_OFFSET_FILL off afterwards, as no other pass does so, and set
// the light's matrix once the program is in use.
void WorldRenderer::BeginShadowPass() {
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // Both faces: thin level pieces cast from either side; the offset keeps lit faces clear.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadowProgram_);
}

// Sets the full state without relying on the pass before, since it follows the shadow pass, the
// lines or drawing done elsewhere.
void WorldRenderer::BeginOpaque() {
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glUseProgram(active_->world);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textureArray_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  // Unit 0 is left active because the functions that upload textures bind the array without
  // choosing a unit.
  glActiveTexture(GL_TEXTURE0);
}

// The sky lies exactly at the far plane, where the cleared depth is too, so the test must accept
// equal depths. It writes no depth of its own.
void WorldRenderer::BeginSky() {
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(active_->sky);
}

// Transparent surfaces are tested against depth but do not write it, so they never hide one
// another. The world program comes back after the sky and still holds the uniforms set for the
// opaque pass.
void WorldRenderer::BeginAlpha() {
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(active_->world);
  glUniform1f(active_->worldUniforms.additive, 0.0f);
}

// Changes only what differs from BeginAlpha, so it must directly follow it. The shader multiplies
// by alpha and fades with fog itself, which is why both blend factors are one.
void WorldRenderer::BeginAdditive() {
  glBlendFunc(GL_ONE, GL_ONE);
  glUniform1f(active_->worldUniforms.additive, 1.0f);
}

// With the depth test off, lines show through walls. The caller turns it on again and blending
// off.
void WorldRenderer::BeginLines() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(lineProgram_);
}

// Fills the map from the static chunks and the main camera's casters. The other cameras' views
// sample this same map.
void WorldRenderer::DrawShadowMap(const Slot& main) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowMapSize_, shadowMapSize_);
  // A clear obeys the depth mask, so writing has to be on before it.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  BeginShadowPass();
  glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, &lightViewProjection_[0][0]);
  for (const GpuChunk& chunk : chunks_) {
    // Culled against the sun's volume and not the camera's, since a chunk out of sight can still
    // throw a shadow into view.
    if (chunk.shadowIndexCount == 0 || !shadowFrustum_.Intersects(chunk.bounds)) continue;
    DrawGeometry(chunk.geometry, chunk.shadowIndexCount);
    ++stats_.chunksDrawn;
  }
  // The casters are the front part of the opaque list, as FrameBatch::Finish arranged it.
  DrawGeometry(main.opaque, main.batch.shadowIndexCount());
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// The inverse view projection lets the shader turn a screen position back into a direction from
// the eye. Runs after the opaque geometry, so covered pixels fail the depth test.
void WorldRenderer::DrawSky(const View& view, const Mat4& inverse) {
  BeginSky();
  const SkyUniforms& sky = active_->skyUniforms;
  glUniformMatrix4fv(sky.inverse, 1, GL_FALSE, &inverse[0][0]);
  glUniform3fv(sky.eye, 1, &view.eye[0]);
  const Vec3 zenith = Rgb(look_->skyZenith);
  const Vec3 horizon = Rgb(look_->skyHorizon);
  const Vec3 ground = Rgb(look_->skyGround);
  glUniform3fv(sky.zenith, 1, &zenith[0]);
  glUniform3fv(sky.horizon, 1, &horizon[0]);
  glUniform3fv(sky.ground, 1, &ground[0]);
  glUniform3fv(sky.toSun, 1, &sun_.toSun[0]);
  glUniform3fv(sky.sunColor, 1, &sun_.color[0]);
  glBindVertexArray(skyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draws;
}

// Writes the segments straight into bytes in the line layout, 32 for each: two vertices of 12
// bytes of position and 4 of colour.
void WorldRenderer::DrawDebugShapes(const View& view) {
  const std::span<const DebugSegment> segments = DebugDraw::Segments();
  if (segments.empty()) return;
  lineVertices_.resize(segments.size() * 2 * kLineVertexBytes);
  std::uint8_t* out = lineVertices_.data();
  for (const DebugSegment& segment : segments) {
    const std::uint32_t colour = PackColor(segment.color);
    for (const Vec3& point : {segment.from, segment.to}) {
      std::memcpy(out, &point[0], 12);
      std::memcpy(out + 12, &colour, 4);
      out += kLineVertexBytes;
    }
  }
  BeginLines();
  glUniformMatrix4fv(lineViewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
  glBindVertexArray(lineVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVertexBuffer_);
  // Grows to twice the need and does not shrink, like the streamed buffers in Upload; the store
  // itself is replaced at each call.
  if (lineVertices_.size() > lineCapacity_) lineCapacity_ = lineVertices_.size() * 2;
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(lineVertices_.size()),
                  lineVertices_.data());
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(segments.size() * 2));
  ++stats_.draws;
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

// Draws one camera's view into the given frame buffer: clear, opaque, sky, alpha, additive, then
// debug lines for the main camera. It expects the slot's view and uploads, the mipmaps and the
// shadow map to be ready.
void WorldRenderer::DrawView(const Camera& camera, const Slot& slot, bool main, unsigned target,
                             int width, int height) {
  const View& view = slot.view;
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, width, height);
  // The clears below would leave the depth untouched if an earlier pass had left writing off.
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClear::kSkybox:
      // The colour needs no clear, as the sky covers whatever the geometry leaves open.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::kSolidColor: {
      const Vec4 colour = camera.backgroundColor;
      glClearColor(colour.x, colour.y, colour.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::kDepth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClear::kNothing:
      break;
  }

  BeginOpaque();
  const WorldUniforms& world = active_->worldUniforms;
  glUniformMatrix4fv(world.viewProjection, 1, GL_FALSE, &view.viewProjection[0][0]);
  glUniformMatrix4fv(world.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
  // One and a half shadow texels in world units, so a coarser map moves its samples farther off
  // the surface.
  glUniform1f(world.normalOffset, shadowTexel_ * 1.5f);
  glUniform3fv(world.eye, 1, &view.eye[0]);
  glUniform3fv(world.toSun, 1, &sun_.toSun[0]);
  glUniform3fv(world.sunColor, 1, &sun_.color[0]);
  const Vec3 ambient_sky = Rgb(look_->ambientSky);
  const Vec3 ambient_ground = Rgb(look_->ambientGround);
  const Vec3 fog_colour = Rgb(look_->fogColor);
  glUniform3fv(world.ambientSky, 1, &ambient_sky[0]);
  glUniform3fv(world.ambientGround, 1, &ambient_ground[0]);
  glUniform3fv(world.fogColor, 1, &fog_colour[0]);
  // Kept above 0 because the next line divides by it, even when fog ends where it starts.
  const float fog_span = std::max(look_->fogEnd - look_->fogStart, 1e-3f);
  // Start, inverse span and switch: with fog from 50 to 150, a point 100 away gets (100 - 50) *
  // 0.01, or half fog.
  glUniform3f(world.fog, look_->fogStart, 1.0f / fog_span, look_->fog && view.fog ? 1.0f : 0.0f);
  glUniform1f(world.shadowStrength, sun_.shadows ? sun_.strength : 0.0f);
  // A texel as a fraction of the map, for spacing the shader's taps, unlike shadowTexel_, which is
  // in world units.
  glUniform1f(world.shadowTexel, 1.0f / static_cast<float>(shadowMapSize_));
  glUniform1f(world.additive, 0.0f);

  // Nearest chunks first, so that the depth test saves the shading of what they hide.
  visibleChunks_.clear();
  const auto mask = static_cast<std::uint32_t>(camera.cullingMask);
  for (std::size_t i = 0; i < chunks_.size(); ++i) {
    const GpuChunk& chunk = chunks_[i];
    // A chunk is kept if any of its layers is in the camera's mask.
    if ((chunk.layers & mask) == 0 || !view.frustum.Intersects(chunk.bounds)) continue;
    // Measured to the middle of the bounds, so the order is approximate. That affects the cost and
    // not the picture, as the depth test settles what is in front.
    visibleChunks_.emplace_back(glm::length(chunk.bounds.center() - view.eye), i);
  }
  // Insertion sort in place: distances 9, 4, 6 become 4, 9, 6 and then 4, 6, 9.
  for (std::size_t i = 1; i < visibleChunks_.size(); ++i) {
    for (std::size_t j = i; j > 0 && visibleChunks_[j].first < visibleChunks_[j - 1].first; --j)
      std::swap(visibleChunks_[j], visibleChunks_[j - 1]);
  }
  // The whole list this time, casters and the rest; casters taken only for their shadow fall
  // outside the view and are clipped.
  DrawGeometry(slot.opaque, slot.opaque.indexCount);
  for (const auto& [distance, index] : visibleChunks_) {
    DrawGeometry(chunks_[index].geometry, chunks_[index].geometry.indexCount);
    ++stats_.chunksDrawn;
  }

  // After the opaque geometry, so that hidden sky is not shaded, and before the blended passes,
  // which need it behind them.
  if (camera.clearFlags == CameraClear::kSkybox) DrawSky(view, glm::inverse(view.viewProjection));

  BeginAlpha();
  DrawGeometry(slot.alpha, slot.alpha.indexCount);
  BeginAdditive();
  DrawGeometry(slot.additive, slot.additive.indexCount);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  if (main) DrawDebugShapes(view);
  glBindVertexArray(0);
}

// Works in stages across all cameras: first every view, then the shadow volume, then the batches
// and uploads, and drawing last. Batches need the shadow volume, and a picture camera listed ahead
// of the main one still needs the finished shadow map.
void WorldRenderer::Draw(const RenderList& list, unsigned frame, int width, int height) {
  stats_ = {};
  look_ = list.settings != nullptr ? list.settings : &DefaultLook();
  const Light& light = list.sun != nullptr ? *list.sun : DefaultSun();
  // The default light supplies colour and strength, but its direction comes from the constant; a
  // transform is asked only of a light from the list.
  const Vec3 travel = list.sun != nullptr ? light.transform().forward() : kDefaultSunDirection;
  // Light travels away from the sun, so the direction is reversed; a zero direction cannot be
  // normalised and becomes straight up.
  sun_.toSun = glm::length(travel) > 0.0f ? -glm::normalize(travel) : kUp;
  sun_.color = Rgb(light.color) * light.intensity;
  sun_.shadows = light.shadows && light.shadowDistance > 0.0f && preset_.shadowMapSize > 0;
  sun_.strength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  sun_.distance = light.shadowDistance;

  // Building asks this renderer for layers, so it can upload textures and even replace the texture
  // array. That is why it comes well before MakeMipmaps.
  if (!staticBatch_.Matches(list.statics)) staticBatch_.Build(list.statics, *this);
  if (staticBatch_.revision() != uploadedRevision_) UploadStaticBatch();

  // The main camera: tagged so, or the first that draws into the frame.
  const Camera* main = nullptr;
  for (const Camera* camera : list.cameras) {
    if (camera->targetTexture) continue;
    // A tagged camera wins wherever it stands in the list, so the search goes on after the first
    // candidate and stops only here.
    if (camera->gameObject().CompareTag("MainCamera")) {
      main = camera;
      break;
    }
    if (main == nullptr) main = camera;
  }

  // Slots are not given up when there are fewer cameras, so their storage and GL buffers are there
  // when the cameras return.
  if (slots_.size() < list.cameras.size()) slots_.resize(list.cameras.size());
  // One past the last slot stands for no main camera, as when all of them draw into textures; the
  // test for shadows below relies on it.
  std::size_t main_slot = slots_.size();
  for (std::size_t i = 0; i < list.cameras.size(); ++i) {
    const Camera& camera = *list.cameras[i];
    // The height counts as at least 1, so that a frame of no height does not divide by zero.
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    if (camera.targetTexture) {
      aspect = static_cast<float>(camera.targetTexture->width) /
               static_cast<float>(std::max(camera.targetTexture->height, 1));
    }
    View& view = slots_[i].view;
    view.viewProjection = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
    view.frustum = Frustum::FromMatrix(view.viewProjection);
    view.eye = camera.transform().position();
    view.fog = !camera.orthographic;
    if (&camera == main) main_slot = i;
  }
  const bool shadows = sun_.shadows && main_slot < slots_.size();
  if (shadows) PrepareShadows(slots_[main_slot].view, *main);

  // The most opaque geometry a view could take: its batch then never grows in play.
  std::size_t opaque_vertices = 0;
  std::size_t opaque_indices = 0;
  for (const MeshRenderer* renderer : list.dynamics) {
    const Mesh* mesh = renderer->DrawnMesh();
    // No material counts as opaque, the same rule as in FrameBatch::Add; if the two differed, the
    // reserved room could fall short.
    if (mesh == nullptr ||
        (renderer->material != nullptr && renderer->material->blend != MaterialBlend::kOpaque)) {
      continue;
    }
    opaque_vertices += mesh->vertices.size();
    opaque_indices += mesh->indices.size();
  }
  for (std::size_t i = 0; i < list.cameras.size(); ++i) {
    const Camera& camera = *list.cameras[i];
    Slot& slot = slots_[i];
    slot.batch.Reserve(opaque_vertices, opaque_indices);
    slot.batch.Begin();
    // Casters are gathered for the main camera alone. In the other slots opaque geometry outside
    // the view is left out.
    const Frustum* shadow = shadows && i == main_slot ? &shadowFrustum_ : nullptr;
    for (const MeshRenderer* renderer : list.dynamics) {
      // The camera's layer mask applies to casters too, so a renderer the main camera does not
      // draw casts no shadow.
      if (camera.Draws(renderer->gameObject().layer()))
        slot.batch.Add(*renderer, slot.view.frustum, shadow, *this);
    }
    slot.batch.Finish();
    Upload(slot.opaque, slot.batch.opaque(), true);
    Upload(slot.alpha, slot.batch.alpha(), true);
    Upload(slot.additive, slot.batch.additive(), true);
  }
  MakeMipmaps();  // after the batches, which give layers to textures seen for the first time
  // Before the first DrawView, since all views sample the map, whatever their place in the list.
  if (shadows) DrawShadowMap(slots_[main_slot]);

  for (std::size_t i = 0; i < list.cameras.size(); ++i) {
    const Camera& camera = *list.cameras[i];
    if (camera.targetTexture) {
      Picture& picture = PictureFor(camera.targetTexture);
      const int w = std::max(camera.targetTexture->width, 1);
      // A texture needs at least one pixel each way to be drawn into.
      const int h = std::max(camera.targetTexture->height, 1);
      if (!ResizeTarget(picture.target, w, h)) log_.Write("render: a picture is incomplete");
      DrawView(camera, slots_[i], false, picture.target.framebuffer, w, h);
    } else {
      DrawView(camera, slots_[i], &camera == main, frame, width, height);
    }
  }
  // The last camera may have drawn into a picture, so the frame is bound again. Depth test and
  // culling are left off for what is drawn over it next.
  glBindFramebuffer(GL_FRAMEBUFFER, frame);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

}  // namespace fo
