// The player's choice of how much the renderer draws: three presets and "auto", which the
// renderer resolves from the GL driver it finds (low on a software rasteriser, high elsewhere).
// Game code only names the choice; what each preset draws lives with the renderer.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace fo {

enum class GraphicsQuality { Low, Medium, High, Auto };

inline constexpr std::array<GraphicsQuality, 4> kGraphicsQualities{
    GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High, GraphicsQuality::Auto};

// "low", "medium", "high", "auto": the words of the settings file and the command line.
constexpr std::string_view GraphicsQualityName(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::Low:
      return "low";
    case GraphicsQuality::Medium:
      return "medium";
    case GraphicsQuality::High:
      return "high";
    case GraphicsQuality::Auto:
      break;
  }
  return "auto";
}

constexpr std::optional<GraphicsQuality> ParseGraphicsQuality(std::string_view name) {
  for (GraphicsQuality quality : kGraphicsQualities) {
    if (GraphicsQualityName(quality) == name) return quality;
  }
  return std::nullopt;
}

}  // namespace fo
