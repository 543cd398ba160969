/*
 * Draws each frame into an offscreen target and then copies it to the window or back to memory.
 * DrawWorld comes first, because it sizes that target and gathers the camera list that
 * DrawOverlays reads; DrawOverlays lays camera quads and the interface on top as one batch, and
 * Present or ReadFrame takes the result. Sprites and glyphs reach the atlas pages through Upload
 * when first asked for and are remembered by address, failures included. Everything here needs the
 * GL context to be current.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Core.h"
#include "platform/render/GlProgram.h"

namespace fo {
namespace {

// Two floats of position, two of uv, four colour bytes and one float of shade: 8 + 8 + 4 + 4.
static_assert(sizeof(UiVertex) == 24, "the vertex layout below expects 24 bytes");

// Positions come in frame pixels with y down, and the shader flips y for GL. In an 800 × 600
// viewport the point (400, 150) lands at (0, 0.5) in clip space.
constexpr const char* kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShade;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColor;
out float vShade;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShade = aShade;
  gl_Position = vec4(aPosition.x / uViewport.x * 2.0 - 1.0,
                     1.0 - aPosition.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Pictures are tinted; distance glyphs are cut at the outline with a band of about one screen
// pixel, whatever the size they are drawn at; discs are pictures cut to the circle their quad
// holds (a camera's whole picture, whose coordinates run 0..1).
constexpr const char* kUiFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in float vShade;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uAtlas, vUv);
  if (vShade > 1.5) {
    float reach = length(vUv - vec2(0.5)) * 2.0;
    float band = max(fwidth(reach), 1.0 / 512.0);
    fragColor = texel * vColor * vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(1.0 - band, 1.0, reach));
  } else if (vShade > 0.5) {
    float distance = texel.a;
    float band = max(fwidth(distance) * 0.7, 1.0 / 255.0);
    float coverage = smoothstep(0.5 - band, 0.5 + band, distance);
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
  } else {
    fragColor = texel * vColor;
  }
}
)";

// A white disc with a soft rim, for slider knobs.
std::vector<std::uint8_t> KnobPixels(int size) {
  // Colour is white even outside the disc and only alpha varies, so filtering at the rim never
  // mixes in a dark colour.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
  const float radius = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius;
      const float dy = static_cast<float>(y) + 0.5f - radius;
      // Alpha falls from full to none over the last pixel before the rim. At size 64 the radius is
      // 32; pixel (63, 32) has its centre about 31.504 away, so its coverage is 0.496 and its
      // alpha 126.
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return rgba;
}

}  // namespace

// When Initialise fails, the half-built renderer is destroyed on return, so the destructor also
// has to cope with a setup that stopped midway.
std::unique_ptr<GlRenderer> GlRenderer::Create(Log& log, GraphicsQuality wish, std::string& error) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(log));
  if (!renderer->Initialise(wish, error)) return nullptr;
  return renderer;
}

bool GlRenderer::Initialise(GraphicsQuality wish, std::string& error) {
  const int version = epoxy_gl_version();
  const bool desktop = epoxy_is_desktop_gl();
  // epoxy packs the version as major times ten plus minor: 3.3 is 33, and the message below takes
  // it apart again.
  if ((desktop && version < 33) || (!desktop && version < 30)) {
    error = "OpenGL 3.3 or OpenGL ES 3.0 is needed, this context offers " +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    return false;
  }
  rendererName_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  description_ =
      std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " + rendererName_;
  uiProgram_ = LinkProgram(kUiVertexShader, kUiFragmentShader, error);
  if (uiProgram_ == 0) return false;
  log_.Write("render: " + description_);
  // wish_ keeps what was asked for, while the world gets the preset chosen for this renderer's
  // name. LogQuality reads both, so it has to wait until world_ exists.
  wish_ = wish;
  world_ = WorldRenderer::Create(log_, PresetForRenderer(wish, rendererName_), error);
  if (!world_) return false;
  LogQuality();
  uiViewport_ = glGetUniformLocation(uiProgram_, "uViewport");
  glUseProgram(uiProgram_);
  // The sampler stays on texture unit 0, the unit that DrawBatch makes active before it binds
  // pages. The program must be in use for this call to reach it.
  glUniform1i(glGetUniformLocation(uiProgram_, "uAtlas"), 0);

  glGenVertexArrays(1, &uiVertexArray_);
  glGenBuffers(1, &uiVertexBuffer_);
  glGenBuffers(1, &uiIndexBuffer_);
  glBindVertexArray(uiVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  // The vertex array records this index buffer binding. DrawBatch relies on that: it binds only
  // the vertex array, then draws from and refills the index buffer. Unbinding the index buffer
  // while the array is bound would lose it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer_);
  constexpr GLsizei kStride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised, so colour bytes 0..255 reach the shader as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<void*>(offsetof(UiVertex, shade)));
  glBindVertexArray(0);

  // Opaque white leaves a tint as it is (texel times colour gives the colour), so plain coloured
  // shapes can share the picture path of the shader.
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  const std::vector<std::uint8_t> knob = KnobPixels(64);
  const auto white_region = Upload(white.data(), 4, 4);
  const auto knob_region = Upload(knob.data(), 64, 64);
  if (!white_region || !knob_region) {
    error = "no room for the atlas's first pictures";
    return false;
  }
  white_ = *white_region;
  knob_ = *knob_region;

  // A missing font does not fail the setup: font_ stays null, the loop below is skipped and
  // DrawOverlays hands the null on to the batch.
  std::string font_error;
  font_ = Font::LoadDefault(font_error);
  if (!font_) log_.Write("render: labels are not drawn: " + font_error);
  // Printable ASCII goes onto the atlas at once: labels that count (a countdown, the kills) then
  // never meet a glyph for the first time in the middle of play, which would allocate.
  for (char32_t c = U' '; font_ && c <= U'~'; ++c)
    GlyphRegion(font_->Find(c));
  // GL holds an error until it is read, so one check here speaks for the calls before it.
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(status) + " while setting up the renderer";
    return false;
  }
  return true;
}

// Handles are freed through GL, so the renderer must be destroyed before its context.
GlRenderer::~GlRenderer() {
  FreeTarget(frame_);
  FreeTarget(worldTarget_);
  if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
  glDeleteBuffers(1, &uiVertexBuffer_);
  glDeleteBuffers(1, &uiIndexBuffer_);
  glDeleteVertexArrays(1, &uiVertexArray_);
  glDeleteProgram(uiProgram_);
  world_.reset();
}

// Numbers below kFirstPicturePage are atlas pages, created on demand up to the one asked for;
// higher ones are the world renderer's camera pictures. Creating a page changes the current
// texture binding, so callers bind the returned texture afterwards.
unsigned GlRenderer::PageTexture(int page) {
  if (page >= WorldRenderer::kFirstPicturePage) return world_->PictureTexture(page);
  while (static_cast<int>(pages_.size()) <= page) {
    // Zeroed, so that the space between pictures is transparent.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize * 4, 0);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    // The default minifying filter expects mipmaps. With level 0 alone the texture would count as
    // incomplete and not sample properly, so the filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(texture);
  }
  return pages_[static_cast<std::size_t>(page)];
}

std::optional<AtlasRegion> GlRenderer::Upload(const std::uint8_t* rgba, int width, int height) {
  // Each picture gets a one-pixel border that repeats its edge, so that linear filtering at the
  // edge blends with itself and not with a neighbour. A 64 × 64 picture therefore takes a 66 × 66
  // place.
  const int padded_width = width + 2;
  const int padded_height = height + 2;
  const std::optional<AtlasSlot> slot = packer_.Place(padded_width, padded_height);
  if (!slot) return std::nullopt;
  staging_.resize(static_cast<std::size_t>(padded_width) * padded_height * 4);
  for (int y = 0; y < padded_height; ++y) {
    // For a height of 4, the padded rows 0 to 5 read source rows 0, 0, 1, 2, 3, 3. A height or
    // width below 1 would break the clamp, so callers refuse empty pictures first.
    const int source_y = std::clamp(y - 1, 0, height - 1);
    for (int x = 0; x < padded_width; ++x) {
      const int source_x = std::clamp(x - 1, 0, width - 1);
      std::memcpy(&staging_[(static_cast<std::size_t>(y) * padded_width + x) * 4],
                  &rgba[(static_cast<std::size_t>(source_y) * width + source_x) * 4], 4);
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, PageTexture(slot->page));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, slot->x, slot->y, padded_width, padded_height, GL_RGBA,
                  GL_UNSIGNED_BYTE, staging_.data());
  const float page = static_cast<float>(kPageSize);
  // The region leaves the border out: a picture 64 wide in a slot at x = 66 spans page pixels 67
  // to 131, divided by the page size.
  return AtlasRegion{
      slot->page, Vec2(static_cast<float>(slot->x + 1), static_cast<float>(slot->y + 1)) / page,
      Vec2(static_cast<float>(slot->x + 1 + width), static_cast<float>(slot->y + 1 + height)) /
          page};
}

// Looks a sprite up by its address and uploads it on a miss. The sprite must hold width × height ×
// 4 bytes, since Upload reads that many without checking.
std::optional<AtlasRegion> GlRenderer::SpriteRegion(const Sprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0 || sprite.rgba.empty()) return std::nullopt;
  auto found = sprites_.find(&sprite);
  // The buffer's address and the size stand for the content. If either differs, the sprite is
  // uploaded again into a new place and the entry overwritten; the old place stays taken, as the
  // packer frees nothing.
  if (found != sprites_.end() && found->second.pixels == sprite.rgba.data() &&
      found->second.width == sprite.width && found->second.height == sprite.height) {
    return found->second.region;
  }
  if (found == sprites_.end()) found = sprites_.emplace(&sprite, SpriteEntry{}).first;
  SpriteEntry& entry = found->second;
  entry.pixels = sprite.rgba.data();
  entry.width = sprite.width;
  entry.height = sprite.height;
  entry.region = Upload(sprite.rgba.data(), sprite.width, sprite.height);
  // The empty region stays in the entry, so later calls return it at once and this message does
  // not repeat every frame.
  if (!entry.region) log_.Write("render: no atlas room for the sprite " + sprite.path);
  return entry.region;
}

std::optional<AtlasRegion> GlRenderer::TextureRegion(
    const std::shared_ptr<RenderTexture>& texture) {
  return world_->PictureRegion(texture);
}

// Glyphs are keyed by address, so they must stay where they are while the renderer uses them.
// Characters that the font answers with its replacement share that glyph, and so one picture.
std::optional<AtlasRegion> GlRenderer::GlyphRegion(const Glyph& glyph) {
  if (glyph.width <= 0 || glyph.height <= 0) return std::nullopt;  // blank: nothing to show
  auto found = glyphs_.find(&glyph);
  if (found != glyphs_.end()) return found->second;
  // White with the distance in alpha, which is the channel the shader cuts at one half.
  std::vector<std::uint8_t> rgba(glyph.distance.size() * 4, 255);
  for (std::size_t i = 0; i < glyph.distance.size(); ++i)
    rgba[i * 4 + 3] = glyph.distance[i];
  const auto region = Upload(rgba.data(), glyph.width, glyph.height);
  glyphs_.emplace(&glyph, region);
  return region;
}

// An incomplete target is only logged; the frame goes on.
void GlRenderer::Resize(GlTarget& target, int width, int height) {
  if (!ResizeTarget(target, width, height)) log_.Write("render: a frame buffer is incomplete");
}

void GlRenderer::DrawWorld(const Scene* scene, int width, int height) {
  Resize(frame_, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
  glViewport(0, 0, frame_.width, frame_.height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a scene the list is emptied, so DrawOverlays does not walk the cameras of an earlier
  // frame.
  if (scene != nullptr) {
    list_.Gather(*scene);
  } else {
    list_.Clear();
  }
  // Below 1 the world is drawn smaller and stretched into the frame, while the overlays keep full
  // resolution. At 0.75 a 1920 × 1080 frame has its world drawn at 1440 × 810.
  const float scale = world_->preset().renderScale;
  if (scale >= 1.0f) {
    world_->Draw(list_, frame_.framebuffer, frame_.width, frame_.height);
  } else {
    Resize(worldTarget_, static_cast<int>(std::lround(static_cast<float>(frame_.width) * scale)),
           static_cast<int>(std::lround(static_cast<float>(frame_.height) * scale)));
    glBindFramebuffer(GL_FRAMEBUFFER, worldTarget_.framebuffer);
    glViewport(0, 0, worldTarget_.width, worldTarget_.height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world_->Draw(list_, worldTarget_.framebuffer, worldTarget_.width, worldTarget_.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.framebuffer);
    glBlitFramebuffer(0, 0, worldTarget_.width, worldTarget_.height, 0, 0, frame_.width,
                      frame_.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The copy left different targets bound for reading and drawing; this makes the frame both
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
  }
  // Starts the frame's count afresh; DrawBatch adds its own draws to it later.
  lastDrawCount_ = world_->stats().draws;
}

// The wish is stored before it is tried, so a preset that fails is not tried again on every call
// with the same wish. The world then keeps the preset it had.
void GlRenderer::ApplyQuality(GraphicsQuality wish) {
  if (wish == wish_) return;
  wish_ = wish;
  const GraphicsPreset preset = PresetForRenderer(wish, rendererName_);
  std::string error;
  if (!world_->SetPreset(preset, error)) {
    log_.Write("render: graphics quality " + std::string(GraphicsQualityName(preset.quality)) +
               " cannot be drawn here, " +
               std::string(GraphicsQualityName(world_->preset().quality)) + " stays: " + error);
    return;
  }
  // At full scale DrawWorld leaves the smaller target alone, so its memory is given back; a later
  // preset below 1 sizes it anew through Resize.
  if (preset.renderScale >= 1.0f) FreeTarget(worldTarget_);
  LogQuality();
}

void GlRenderer::LogQuality() {
  const GraphicsPreset& preset = world_->preset();
  std::string line = "render: graphics quality ";
  line += GraphicsQualityName(wish_);
  const bool software = IsSoftwareRenderer(rendererName_);
  // Auto names both the wish and the preset it led to, with the renderer that decided it. A fixed
  // wish mentions the renderer only when it is a software one.
  if (wish_ == GraphicsQuality::Auto) {
    line += ", so ";
    line += GraphicsQualityName(preset.quality);
    line += software ? " on the software rasteriser " : " on the GPU ";
    line += rendererName_;
  } else if (software) {
    line += " on the software rasteriser " + rendererName_;
  }
  log_.Write(line + ": " + DescribePreset(preset));
}

void GlRenderer::DrawOverlays(const Scene* scene) {
  const Vec2 size(static_cast<float>(frame_.width), static_cast<float>(frame_.height));
  batch_.Begin();
  // Camera quads go in before the interface, which puts them beneath it. Cameras with a target
  // texture are passed over, as their picture is not the frame. Filling the batch can upload
  // pictures, because it asks this renderer for regions.
  for (const Camera* camera : list_.cameras) {
    if (!camera->targetTexture) batch_.AddViewQuads(camera->quadsThisFrame(), size, *this);
  }
  if (scene != nullptr) batch_.AddInterface(*scene, size, *this, font_.get());
  DrawBatch();
}

void GlRenderer::DrawBatch() {
  const std::vector<UiVertex>& vertices = batch_.vertices();
  if (vertices.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer);
  glViewport(0, 0, frame_.width, frame_.height);
  // The quads all lie at z = 0 and cover each other in batch order, so depth must not reject them.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque frame stays opaque: a half-transparent quad gives
  // 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform2f(uiViewport_, static_cast<float>(frame_.width), static_cast<float>(frame_.height));
  glBindVertexArray(uiVertexArray_);

  const std::size_t bytes = vertices.size() * sizeof(UiVertex);
  glBindBuffer(GL_ARRAY_BUFFER, uiVertexBuffer_);
  // Room grows to twice the need, so that a slowly growing interface seldom resizes it. 1000 quads
  // of 4 × 24 bytes need 96,000, which makes a store of 192,000.
  if (bytes > vertexCapacity_) vertexCapacity_ = std::max(bytes * 2, std::size_t{64} * 1024);
  // A fresh store each frame, so that the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());

  const std::size_t quads = batch_.quadCount();
  // The index pattern is the same for any batch, so the buffer is rebuilt only when there are more
  // quads than it covers.
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads * 2, std::size_t{4096});
    std::vector<std::uint32_t> indices(indexQuads_ * 6);
    for (std::size_t q = 0; q < indexQuads_; ++q) {
      const auto base = static_cast<std::uint32_t>(q * 4);
      // Two triangles sharing a diagonal: quad 1 uses vertices 4, 5, 6 and 6, 7, 4.
      const std::uint32_t corners[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
      std::memcpy(&indices[q * 6], corners, sizeof corners);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glActiveTexture(GL_TEXTURE0);
  for (const UiDraw& draw : batch_.draws()) {
    glBindTexture(GL_TEXTURE_2D, PageTexture(draw.page));
    // The last argument is a byte offset into the index buffer: a draw starting at quad 10 begins
    // at 10 × 6 × 4 = 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(draw.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(draw.firstQuad * 6 * sizeof(std::uint32_t)));
    ++lastDrawCount_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Copies the frame into a rectangle of the window, given in pixels from the top-left corner.
// Before the first DrawWorld there is no frame and the window is left untouched.
void GlRenderer::Present(int x, int y, int width, int height, int windowWidth, int windowHeight) {
  if (frame_.framebuffer == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  // The whole window is cleared, so whatever the rectangle does not cover shows as black bars.
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL counts rows from the bottom.
  const int bottom = windowHeight - (y + height);
  // At equal size nearest filtering copies pixel for pixel; otherwise linear smooths the stretch.
  // In a window 800 high, y = 50 and height = 600 give a bottom of 150.
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, x, bottom, x + width, bottom + height,
                    GL_COLOR_BUFFER_BIT,
                    width == frame_.width && height == frame_.height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Blocks until the GPU has carried out all commands given so far.
void GlRenderer::Finish() {
  glFinish();
}

// The list goes first, since it still points at cameras of the scene it was last gathered from.
void GlRenderer::SceneChanged(const Scene& scene) {
  list_.Clear();
  world_->ReleaseUnused();
  world_->PrepareTextures(scene);
}

// Gives the frame as tightly packed RGBA rows from the top. False means that no frame exists yet,
// or that GL held an error, in which case `frame` has already been written.
bool GlRenderer::ReadFrame(FramePixels& frame) const {
  if (frame_.framebuffer == 0) return false;
  const int width = frame_.width;
  const int height = frame_.height;
  frame.width = width;
  frame.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> upside_down(row * height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, upside_down.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  frame.rgba.resize(upside_down.size());
  // GL returns the bottom row first, so rows are copied in reverse: with a height of 600, row 0
  // comes from row 599.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&frame.rgba[static_cast<std::size_t>(y) * row],
                &upside_down[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
  return glGetError() == GL_NO_ERROR;
}

}  // namespace fo
