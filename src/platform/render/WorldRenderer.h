// The world drawn with OpenGL: every camera of a frame's render list, lit by the sun with one
// shadow map, under a sky, in distance fog, with textures made in code kept in one texture array
// so that a draw can take geometry of any material. Level geometry is drawn from the static
// batch's chunks that each view sees; what moves is batched again each frame per camera, in
// three draws (opaque, alpha-blended, additive). The debug shapes go over the main camera's
// world.
//
// The main camera is the enabled one tagged "MainCamera" (else the first that draws into the
// frame): the shadow map covers its surroundings and the other cameras reuse it.
//
// How much it draws is the graphics preset's (GraphicsPreset.h): texture filtering, the shadow
// map's size and taps, the clouds and the surfaces' noise. Each preset's programs are compiled
// with the preprocessor leaving out what it does not draw, and drawn once in every state the
// frame uses as soon as the preset is chosen: a driver that compiles its own code for each
// program and state on first use (Mesa's llvmpipe takes seconds) does it then, not in play.
//
// Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context for its whole life. Steady-state
// frames allocate nothing: buffers are refilled in place and only grow.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/GlTarget.h"
#include "platform/render/GraphicsPreset.h"
#include "platform/render/RenderList.h"
#include "platform/render/StaticBatch.h"
#include "platform/render/UiBatch.h"
#include "platform/render/WorldBatch.h"

namespace fo {

class Log;
class RenderSettings;
class Scene;

struct WorldFrameStats {
  std::size_t draws = 0;
  std::size_t triangles = 0;
  std::size_t chunksDrawn = 0;  // static chunks, over every view and the shadow map
};

class WorldRenderer final : public TextureLayers {
 public:
  static constexpr int kTextureSize = 512;  // every surface texture is drawn at this size
  static constexpr int kMipLevels = 10;     // 512 down to 1
  // Interface pages from this one on are camera pictures, not atlas pages.
  static constexpr int kFirstPicturePage = 64;

  // Starts with the preset given; nothing (and why in `error`) when its programs do not build.
  static std::unique_ptr<WorldRenderer> Create(Log& log, const GraphicsPreset& preset,
                                               std::string& error);
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;
  ~WorldRenderer() override;

  // Draws the list's cameras in its order: those with a target into their pictures, the others
  // into the frame buffer `frame` of width × height pixels.
  void Draw(const RenderList& list, unsigned frame, int width, int height);
  // Lets go of the textures and pictures nothing else holds any more (between scenes).
  void ReleaseUnused();
  // Gives a layer now to the texture of every mesh renderer of the scene, shown or hidden, so
  // that the mipmaps are made once for all of them before the first frame, rather than again
  // when a hidden one first shows (a bullet hole).
  void PrepareTextures(const Scene& scene);

  // Draws with `preset` from the next frame on. The first use of a preset compiles its
  // programs; every change draws a few pixels in each state and waits for them (see above).
  // Allocates only when a preset is first used; false (and why) when its programs do not build,
  // the preset in effect then staying.
  bool SetPreset(const GraphicsPreset& preset, std::string& error);
  const GraphicsPreset& preset() const { return preset_; }
  // How many times the texture array's mipmaps were made: once per frame in which layers
  // changed, never once per layer.
  std::size_t mipmapGenerations() const { return mipmapGenerations_; }

  // A camera picture as an interface page (made on first use).
  std::optional<AtlasRegion> PictureRegion(const std::shared_ptr<RenderTexture>& picture);
  // The GL texture of a picture page; 0 when the page is none.
  unsigned PictureTexture(int page) const;

  const WorldFrameStats& stats() const { return stats_; }

  // TextureLayers.
  std::uint8_t LayerOf(const std::shared_ptr<const Texture>& texture) override;

 private:
  struct GpuGeometry {
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    std::size_t vertexCapacity = 0;  // bytes
    std::size_t indexCapacity = 0;   // bytes
    std::size_t indexCount = 0;
  };
  struct GpuChunk {
    GpuGeometry geometry;
    std::size_t shadowIndexCount = 0;
    Aabb bounds;
    std::uint32_t layers = 0;
  };
  struct View {
    Mat4 viewProjection{1.0f};
    Frustum frustum;
    Vec3 eye{0.0f};
    bool fog = true;
  };
  // One camera's part of the frame.
  struct Slot {
    View view;
    FrameBatch batch;
    GpuGeometry opaque;
    GpuGeometry alpha;
    GpuGeometry additive;
  };
  struct Picture {
    std::shared_ptr<RenderTexture> texture;
    GlTarget target;
  };
  struct Sunlight {
    Vec3 toSun{0.0f, 1.0f, 0.0f};
    Vec3 color{1.0f};
    bool shadows = false;
    float strength = 0.0f;
    float distance = 0.0f;
  };

  struct WorldUniforms {
    int viewProjection = -1;
    int shadowMatrix = -1;
    int normalOffset = -1;
    int eye = -1;
    int toSun = -1;
    int sunColor = -1;
    int ambientSky = -1;
    int ambientGround = -1;
    int fogColor = -1;
    int fog = -1;
    int shadowStrength = -1;
    int shadowTexel = -1;
    int additive = -1;
  };
  struct SkyUniforms {
    int inverse = -1;
    int eye = -1;
    int zenith = -1;
    int horizon = -1;
    int ground = -1;
    int toSun = -1;
    int sunColor = -1;
  };
  // The programs that differ from preset to preset (the shadow and line programs do not).
  struct PresetPrograms {
    unsigned world = 0;
    unsigned sky = 0;
    WorldUniforms worldUniforms;
    SkyUniforms skyUniforms;
  };

  explicit WorldRenderer(Log& log) : log_(log) {}
  bool Initialise(const GraphicsPreset& preset, std::string& error);
  bool BuildPrograms(const GraphicsPreset& preset, PresetPrograms& programs, std::string& error);
  void ResizeShadowMap(int size);
  void SetTextureFiltering();
  void WarmUp();
  // The states of the frame's passes, shared by the frame and the warm-up so that the two
  // cannot drift apart.
  void BeginShadowPass();
  void BeginOpaque();
  void BeginSky();
  void BeginAlpha();
  void BeginAdditive();
  void BeginLines();
  void MakeGeometry(GpuGeometry& geometry);
  void Upload(GpuGeometry& gpu, const Geometry& geometry, bool streamed);
  void FreeGeometry(GpuGeometry& geometry);
  void UploadStaticBatch();
  void GrowTextureArray(int layers);
  void UploadLayer(int layer, const Texture& texture);
  void MakeMipmaps();
  Picture& PictureFor(const std::shared_ptr<RenderTexture>& texture);
  void PrepareShadows(const View& main, const Camera& camera);
  void DrawShadowMap(const Slot& main);
  void DrawView(const Camera& camera, const Slot& slot, bool main, unsigned target, int width,
                int height);
  void DrawGeometry(const GpuGeometry& geometry, std::size_t indexCount);
  void DrawSky(const View& view, const Mat4& inverse);
  void DrawDebugShapes(const View& view);

  Log& log_;
  const RenderSettings* look_ = nullptr;  // this frame's, or the defaults
  Sunlight sun_;
  Mat4 shadowMatrix_{1.0f};  // world to the shadow map's texture space
  Mat4 lightViewProjection_{1.0f};
  Frustum shadowFrustum_;
  float shadowTexel_ = 0.0f;  // metres one shadow texel covers

  GraphicsPreset preset_;
  std::array<PresetPrograms, 3> programs_{};  // by quality (low, medium, high), built on first use
  const PresetPrograms* active_ = nullptr;
  int shadowMapSize_ = 0;  // texels across the shadow map as allocated (0: none yet)

  StaticBatch staticBatch_;
  std::uint64_t uploadedRevision_ = ~std::uint64_t{0};
  std::vector<GpuChunk> chunks_;
  std::vector<std::pair<float, std::size_t>> visibleChunks_;
  std::vector<Slot> slots_;
  std::vector<std::shared_ptr<const Texture>> layers_;  // index 0: plain white, never freed
  std::unordered_map<const Texture*, std::uint8_t> layerOf_;
  int layerCapacity_ = 0;
  bool mipmapsStale_ = false;
  std::size_t mipmapGenerations_ = 0;
  std::vector<std::uint8_t> resampled_;
  std::vector<Picture> pictures_;
  std::vector<std::uint8_t> lineVertices_;  // position and colour, 16 bytes a vertex
  WorldFrameStats stats_;

  unsigned shadowProgram_ = 0;
  unsigned lineProgram_ = 0;
  unsigned textureArray_ = 0;
  unsigned shadowMap_ = 0;
  unsigned shadowFramebuffer_ = 0;
  unsigned skyVertexArray_ = 0;
  unsigned lineVertexArray_ = 0;
  unsigned lineVertexBuffer_ = 0;
  std::size_t lineCapacity_ = 0;
  float maxAnisotropy_ = 1.0f;  // what the driver offers; 1 without the extension
  int shadowViewProjection_ = -1;
  // The warm-up's target (a few pixels in the frame's formats) and its triangle.
  GlTarget warmTarget_;
  GpuGeometry warmTriangle_;
  int lineViewProjection_ = -1;
};

}  // namespace fo
