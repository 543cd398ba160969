// Graphics quality: auto resolved from the GL renderer strings drivers really report, presets
// that draw more from low to high, and no anisotropic filtering on a software rasteriser.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/GraphicsPreset.h"

namespace fo {
namespace {

// Each renderer string goes through detection, the resolving of Auto and the three explicit
// choices, so one row covers the path from driver name to preset.
TEST(GraphicsPreset, AutoIsLowOnSoftwareRasterisersAndHighOnGpus) {
  struct Case {
    const char* renderer;
    bool software;
  };
  // The telling word differs in case and in where it stands, so matching has to ignore case and
  // search the whole string. LLVM alone is no sign of software: two of the rows that contain it
  // are expected to count as GPUs.
  for (const Case& c : {
           Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
           Case{"softpipe", true},
           Case{"Software Rasterizer", true},
           Case{"Mesa X11 swrast", true},
           Case{"Apple Software Renderer", true},
           Case{"Google SwiftShader", true},
           Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), "
                "SwiftShader driver)",
                true},
           Case{"GDI Generic", true},
           Case{"ANGLE (Microsoft, Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0)", true},
           Case{"zink (lavapipe)", true},
           Case{"LLVMPIPE (LLVM 11.0.0, 128 bits)", true},
           Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
           Case{"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
           Case{"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
           Case{"Mali-G78", false},
           Case{"Adreno (TM) 640", false},
           Case{"virgl (Intel(R) UHD Graphics 630)", false},
           Case{"SVGA3D; build: RELEASE;  LLVM;", false},
           Case{"", false},
       }) {
    EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(ResolveGraphicsQuality(GraphicsQuality::Auto, c.renderer),
              c.software ? GraphicsQuality::Low : GraphicsQuality::High)
        << c.renderer;
    // An explicit choice holds even on a software rasteriser; the renderer decides the quality for
    // Auto only.
    for (GraphicsQuality chosen :
         {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
      EXPECT_EQ(ResolveGraphicsQuality(chosen, c.renderer), chosen) << c.renderer;
      const GraphicsPreset preset = PresetForRenderer(chosen, c.renderer);
      EXPECT_EQ(preset.quality, chosen);
      // The quality stays as chosen, yet anisotropy drops to 1 on software whichever preset was
      // asked for. On a GPU it is the value PresetFor gives.
      EXPECT_EQ(preset.anisotropy, c.software ? 1.0f : PresetFor(chosen).anisotropy) << c.renderer;
    }
  }
}

// Each step up draws at least as much as the one below, and something more.
TEST(GraphicsPreset, EachQualityDrawsMoreThanTheOneBelow) {
  const GraphicsPreset low = PresetFor(GraphicsQuality::Low);
  const GraphicsPreset medium = PresetFor(GraphicsQuality::Medium);
  const GraphicsPreset high = PresetFor(GraphicsQuality::High);
  // PresetFor has no renderer string to judge by, so it treats Auto as High.
  EXPECT_EQ(PresetFor(GraphicsQuality::Auto).quality, GraphicsQuality::High);
  for (const auto& [lower, upper] : {std::pair{low, medium}, std::pair{medium, high}}) {
    const std::string step = std::string(GraphicsQualityName(lower.quality)) + " to " +
                             std::string(GraphicsQualityName(upper.quality));
    EXPECT_LE(lower.anisotropy, upper.anisotropy) << step;
    EXPECT_LE(lower.blendMipLevels, upper.blendMipLevels) << step;
    EXPECT_LE(lower.shadowMapSize, upper.shadowMapSize) << step;
    EXPECT_LE(lower.shadowTaps, upper.shadowTaps) << step;
    EXPECT_LE(lower.renderScale, upper.renderScale) << step;
    EXPECT_LE(lower.cloudLayers, upper.cloudLayers) << step;
    EXPECT_LE(lower.surfaceNoiseLayers, upper.surfaceNoiseLayers) << step;
    // The comparisons above accept equal values, so this one makes sure that a step is not empty.
    // It compares descriptions, so a difference that DescribePreset does not mention would not
    // count.
    EXPECT_NE(DescribePreset(lower), DescribePreset(upper)) << step;
  }
  for (const GraphicsPreset& preset : {low, medium, high}) {
    EXPECT_GT(preset.renderScale, 0.0f);
    EXPECT_LE(preset.renderScale, 1.0f);
    // A shadow map is a power of two that takes its taps, or there is none and no taps.
    EXPECT_EQ(preset.shadowMapSize > 0, preset.shadowTaps > 0);
    // A power of two has a single bit set: 2048 & 2047 is 0, while 1536 & 1535 leaves 1024. Size 0
    // passes too, which lets a preset without shadows through.
    EXPECT_EQ(preset.shadowMapSize & (preset.shadowMapSize - 1), 0);
    EXPECT_TRUE(preset.shadowTaps == 0 || preset.shadowTaps == 1 || preset.shadowTaps == 4);
  }
  // The whole sentence is pinned, so a change to the low preset's described values or to the
  // wording has to be made here too.
  EXPECT_EQ(DescribePreset(low),
            "no anisotropic filtering, bilinear mipmaps, no shadows, the world at 50% of the "
            "frame, a clear sky, no surface noise");
}

}  // namespace
}  // namespace fo
