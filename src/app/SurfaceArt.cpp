#include "app/SurfaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace fo {
namespace {

constexpr int kSurfaceSize = 512;

// Noise that repeats across the texture's edges: lattice values are taken modulo the period,
// so every layer of detail wraps where the texture does.
float Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                    static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

int Wrap(int value, int period) {
  return ((value % period) + period) % period;
}

// Value noise over the unit square with `period` cells across, 0..1.
float Noise(float u, float v, int period, int seed) {
  const float x = u * static_cast<float>(period);
  const float y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  float fx = x - static_cast<float>(x0);
  float fy = y - static_cast<float>(y0);
  fx = fx * fx * (3.0f - 2.0f * fx);
  fy = fy * fy * (3.0f - 2.0f * fy);
  const auto at = [&](int dx, int dy) {
    return Hash(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed);
  };
  const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
  const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
  return top + (bottom - top) * fy;
}

// Layers of noise, each twice as fine and half as strong as the one before, 0..1.
float Fbm(float u, float v, int period, int octaves, int seed) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(u, v, period, seed + i * 17) * weight;
    total += weight;
    period *= 2;
    weight *= 0.5f;
  }
  return sum / total;
}

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

float Fract(float x) {
  return x - std::floor(x);
}

using Shader = std::function<Vec3(float u, float v, int x, int y)>;

Texture Paint(std::string_view name, int size, const Shader& shade) {
  Texture texture = BlankTexture(std::string(name), size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const Vec3 colour = glm::clamp(shade(u, v, x, y), Vec3(0.0f), Vec3(1.0f));
      std::uint8_t* pixel = &texture.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<std::uint8_t>(std::lround(colour[c] * 255.0f));
    }
  }
  return texture;
}

// Bricks or blocks in running bond. v runs down the picture: a course's top is where its local
// height starts.
struct Bond {
  int across;        // units a course
  int courses;       // courses a repeat
  float jointU;      // half a joint, as a fraction of a unit's length
  float jointV;      // half a joint, as a fraction of a course's height
  float toneSpread;  // how much units differ from each other
  Vec3 mortar;
};

Vec3 Masonry(const Bond& bond, Vec3 base, float u, float v, int seed) {
  const float fy = v * static_cast<float>(bond.courses);
  const int course = static_cast<int>(std::floor(fy));
  const float ly = Fract(fy);
  const float fx = u * static_cast<float>(bond.across) + (course % 2 == 1 ? 0.5f : 0.0f);
  const int unit = Wrap(static_cast<int>(std::floor(fx)), bond.across);
  const float lx = Fract(fx);
  const float grain = Fbm(u, v, 64, 2, seed + 5);
  const bool joint =
      lx < bond.jointU || lx > 1.0f - bond.jointU || ly < bond.jointV || ly > 1.0f - bond.jointV;
  if (joint) return bond.mortar * (0.85f + 0.3f * grain);
  const float tone = 1.0f + (Hash(unit, course, seed) - 0.5f) * 2.0f * bond.toneSpread;
  const float warm = (Hash(unit, course, seed + 1) - 0.5f) * bond.toneSpread;
  Vec3 colour = base * tone * (0.86f + 0.28f * grain);
  colour.x *= 1.0f + warm;
  colour.z *= 1.0f - warm;
  // Light from above: the top edge of each unit catches it, the bottom edge falls into shade.
  const float top = 1.0f - Smooth(bond.jointV, bond.jointV * 2.5f, ly);
  const float bottom = Smooth(1.0f - bond.jointV * 3.0f, 1.0f - bond.jointV, ly);
  return colour * (1.0f + 0.10f * top - 0.22f * bottom);
}

Vec3 Brick(Vec3 base, float u, float v) {
  // 215 × 65 mm bricks, 10 mm joints: 0.9 m by 0.6 m a repeat.
  const Bond bond{4, 8, 0.022f, 0.067f, 0.16f, Vec3(0.64f, 0.62f, 0.58f)};
  const float soot = Fbm(u, v, 4, 3, 91);
  return Masonry(bond, base, u, v, 11) * (0.9f + 0.2f * soot);
}

Vec3 Blocks(Vec3 base, float u, float v) {
  // 390 × 190 mm concrete blocks, 10 mm joints: 1.2 m by 1.2 m a repeat.
  const Bond bond{3, 6, 0.0125f, 0.025f, 0.05f, base * 0.82f};
  const float pores = Hash(static_cast<int>(u * 512.0f), static_cast<int>(v * 512.0f), 7);
  const float streaks = Fbm(u * 1.0f, v * 0.15f, 8, 3, 23);
  return Masonry(bond, base, u, v, 13) * (0.95f + 0.08f * pores) * (0.88f + 0.18f * streaks);
}

Vec3 Sandstone(Vec3 base, float u, float v) {
  // Three courses of ashlar, two or three blocks each: 1.2 m by 1.2 m a repeat.
  constexpr int kCourses = 3;
  const float fy = v * kCourses;
  const int course = static_cast<int>(std::floor(fy));
  const float ly = Fract(fy);
  const int blocks = 2 + static_cast<int>(Hash(course, 0, 31) * 2.0f);
  const float shift = Hash(course, 1, 31);
  const float along = Fract(u + shift) * static_cast<float>(blocks);
  const int block = static_cast<int>(std::floor(along));
  const float lx = Fract(along);
  const float grain = Fbm(u, v, 32, 4, 37);
  const float weather = Fbm(u, v, 4, 2, 41);
  const bool joint =
      lx < 0.008f * blocks || lx > 1.0f - 0.008f * blocks || ly < 0.012f || ly > 0.988f;
  if (joint) return base * 1.12f * (0.9f + 0.2f * grain);
  const float tone = 0.86f + 0.26f * Hash(block, course, 43);
  const float edge = std::min({lx / blocks, (1.0f - lx) / blocks, ly / 3.0f, (1.0f - ly) / 3.0f});
  return base * tone * (0.8f + 0.35f * grain) * (0.88f + 0.2f * weather) *
         (0.9f + 0.1f * Smooth(0.0f, 0.02f, edge));
}

Vec3 Concrete(Vec3 base, float u, float v) {
  // Cast panels of 3 m by 1.5 m: form lines, tie holes, and rain streaks running down.
  const float blotch = Fbm(u, v, 6, 4, 51);
  const float fine = Hash(static_cast<int>(u * 512.0f), static_cast<int>(v * 512.0f), 53);
  const float streak = Fbm(u, v * 0.12f, 24, 3, 57);
  Vec3 colour = base * (0.84f + 0.22f * blotch + 0.06f * fine) * (0.9f + 0.14f * streak);
  const float line = std::min({Fract(v * 2.0f), 1.0f - Fract(v * 2.0f), Fract(u), 1.0f - Fract(u)});
  if (line < 0.004f) colour *= 0.72f;
  for (float cu : {0.25f, 0.75f}) {
    for (float cv : {0.125f, 0.375f, 0.625f, 0.875f}) {
      if (std::hypot(u - cu, (v - cv) * 0.5f) < 0.006f) colour *= 0.55f;
    }
  }
  return colour;
}

// Wood grain along a board whose length runs along `along`.
float Grain(float along, float across, int seed) {
  const float rings = Fbm(along * 0.15f, across, 16, 3, seed);
  return 0.78f + 0.3f * Smooth(0.3f, 0.7f, Fract(rings * 6.0f)) * 0.6f + 0.2f * rings;
}

Vec3 Planks(Vec3 base, float u, float v) {
  // One crate face: a frame of four boards, a diagonal brace, five boards filling it.
  constexpr float kFrame = 0.13f;
  constexpr float kBrace = 0.07f;  // half its width
  const bool frame = u < kFrame || u > 1.0f - kFrame || v < kFrame || v > 1.0f - kFrame;
  Vec3 colour;
  float shade = 1.0f;
  if (frame) {
    const bool side = (u < kFrame || u > 1.0f - kFrame) && v >= kFrame && v <= 1.0f - kFrame;
    const int board = side ? (u < 0.5f ? 0 : 1) : (v < 0.5f ? 2 : 3);
    colour = base * (0.92f + 0.16f * Hash(board, 0, 61)) *
             (side ? Grain(v, u * 4.0f, 63) : Grain(u, v * 4.0f, 63));
    const float inner = side ? std::min(std::abs(u - kFrame), std::abs(u - (1.0f - kFrame)))
                             : std::min(std::abs(v - kFrame), std::abs(v - (1.0f - kFrame)));
    if (side) shade = 0.75f + 0.25f * Smooth(0.0f, 0.01f, std::min(inner, 0.02f));
    for (float nu : {kFrame * 0.5f, 1.0f - kFrame * 0.5f}) {
      for (float nv : {kFrame * 0.5f, 1.0f - kFrame * 0.5f}) {
        if (std::hypot(u - nu, v - nv) < 0.012f) colour = Vec3(0.2f, 0.19f, 0.18f);
      }
    }
  } else {
    const float diagonal = (u - v) * 0.7071f;
    if (std::abs(diagonal) < kBrace) {
      const float along = (u + v) * 0.7071f;
      colour = base * 1.04f * Grain(along, diagonal * 6.0f, 67);
      shade = 0.8f + 0.2f * Smooth(0.0f, 0.01f, kBrace - std::abs(diagonal));
    } else {
      const float fy = (v - kFrame) / (1.0f - 2.0f * kFrame) * 5.0f;
      const int board = static_cast<int>(std::floor(fy));
      const float ly = Fract(fy);
      colour = base * (0.84f + 0.2f * Hash(board, 1, 69)) * Grain(u, fy, 71);
      if (ly < 0.04f || ly > 0.96f) colour *= 0.45f;  // the gap between boards
      // The brace and the frame shade the boards beside them.
      shade = 0.82f + 0.18f * Smooth(kBrace, kBrace + 0.03f, std::abs(diagonal));
    }
  }
  return colour * shade;
}

Vec3 Grass(Vec3 dirt, float u, float v) {
  // 6 m a repeat: grass with bare patches of the map's earth and a few stones.
  const Vec3 grass(0.30f, 0.39f, 0.16f);
  const float patches = Fbm(u, v, 3, 4, 81);
  const float bare = Smooth(0.6f, 0.68f, patches);
  const float blades = Hash(static_cast<int>(u * 512.0f), static_cast<int>(v * 512.0f), 83);
  const float tufts = Fbm(u, v, 48, 2, 85);
  const Vec3 green = grass * (0.72f + 0.28f * blades) * (0.8f + 0.4f * tufts) *
                     Vec3(1.0f + 0.15f * (Fbm(u, v, 8, 2, 87) - 0.5f), 1.0f, 1.0f);
  Vec3 earth = dirt * Vec3(1.08f, 0.96f, 0.8f) * (0.82f + 0.3f * Fbm(u, v, 64, 2, 89));
  const float stone = Noise(u, v, 160, 93);
  if (stone > 0.93f) earth = Mix(earth, Vec3(0.55f, 0.52f, 0.47f), Smooth(0.93f, 0.96f, stone));
  return Mix(green, earth, bare);
}

Vec3 Roof(Vec3 base, float u, float v) {
  const float gravel = Hash(static_cast<int>(u * 512.0f), static_cast<int>(v * 512.0f), 101);
  const float stains = Fbm(u, v, 4, 3, 103);
  return base * (0.75f + 0.45f * gravel) * (0.85f + 0.3f * stains);
}

Vec3 Window(Vec3 frame, float u, float v) {
  // A painted frame with a mullion and a transom round dark glass that catches the sky.
  constexpr float kFrame = 0.08f;
  const bool mullion = std::abs(u - 0.5f) < 0.025f;
  const bool transom = std::abs(v - 0.32f) < 0.025f;
  if (u < kFrame || u > 1.0f - kFrame || v < kFrame || v > 1.0f - kFrame || mullion || transom) {
    return frame * (0.92f + 0.08f * Noise(u, v, 32, 111));
  }
  const Vec3 glass(0.13f, 0.18f, 0.24f);
  const float sky = (1.0f - v) * 0.35f;
  const float streak = Smooth(0.08f, 0.0f, std::abs(Fract(u * 0.8f + v * 0.6f) - 0.5f));
  const float inset = std::min({u - kFrame, 1.0f - kFrame - u, v - kFrame, 1.0f - kFrame - v});
  return (glass + Vec3(0.35f, 0.42f, 0.5f) * (sky * 0.5f + streak * 0.35f)) *
         (0.7f + 0.3f * Smooth(0.0f, 0.03f, inset));
}

Vec3 Door(Vec3 paint, float u, float v) {
  // A frame, two sunken panels and a handle.
  Vec3 colour = paint * (0.9f + 0.1f * Fbm(u, v, 16, 2, 121));
  const bool frame = u < 0.06f || u > 0.94f || v < 0.04f;
  if (frame) return colour * 0.7f;
  for (const auto& [top, bottom] : {std::pair{0.1f, 0.45f}, std::pair{0.55f, 0.92f}}) {
    if (u > 0.18f && u < 0.82f && v > top && v < bottom) {
      const float edge = std::min({u - 0.18f, 0.82f - u, v - top, bottom - v});
      colour *= edge < 0.02f ? 0.75f : 1.06f;
    }
  }
  if (std::hypot((u - 0.84f) * 1.0f, (v - 0.52f) * 0.45f) < 0.025f)
    colour = Vec3(0.7f, 0.68f, 0.6f);
  return colour;
}

Vec3 Camouflage(Vec3 base, float u, float v) {
  // Blotches of three darker and lighter tones over the base, and a fine weave.
  Vec3 colour = base;
  const float a = Fbm(u, v, 4, 3, 131);
  const float b = Fbm(u + 0.37f, v, 4, 3, 137);
  const float c = Fbm(u, v + 0.59f, 5, 3, 139);
  colour = Mix(colour, base * 1.35f + Vec3(0.03f), Smooth(0.58f, 0.6f, b));
  colour = Mix(colour, base * 0.62f, Smooth(0.56f, 0.58f, a));
  colour = Mix(colour, base * 0.38f, Smooth(0.64f, 0.66f, c));
  const int x = static_cast<int>(u * 512.0f);
  const int y = static_cast<int>(v * 512.0f);
  return colour * (((x + y) & 1) == 0 ? 1.03f : 0.97f);
}

Vec3 Metal(Vec3 base, float u, float v) {
  const float brushed = Fbm(u * 0.05f, v, 64, 3, 151);
  const float wear = Fbm(u, v, 6, 3, 153);
  return base * (0.85f + 0.25f * brushed) + Vec3(0.06f) * Smooth(0.65f, 0.8f, wear);
}

}  // namespace

namespace {

bool surface_art_enabled = false;

}  // namespace

void EnableSurfaceArt() {
  surface_art_enabled = true;
}

Texture PaintSurface(std::string_view name, Vec4 colour, int size) {
  const Vec3 base(colour);
  const auto with = [&](Vec3 (*shade)(Vec3, float, float)) {
    return Paint(name, size, [&](float u, float v, int, int) { return shade(base, u, v); });
  };
  if (name == "brick") return with(Brick);
  if (name == "blocks") return with(Blocks);
  if (name == "sandstone") return with(Sandstone);
  if (name == "concrete") return with(Concrete);
  if (name == "planks") return with(Planks);
  if (name == "grass") return with(Grass);
  if (name == "roof") return with(Roof);
  if (name == "window") return with(Window);
  if (name == "door") return with(Door);
  if (name == "camo") return with(Camouflage);
  if (name == "metal") return with(Metal);
  return BlankTexture(std::string(name), size, size);
}

std::shared_ptr<const Texture> SurfaceTexture(std::string_view name, Vec4 colour) {
  if (!surface_art_enabled || !IsSurfaceTexture(name)) return nullptr;
  using Key = std::pair<std::string, std::uint32_t>;
  static std::map<Key, std::shared_ptr<const Texture>> painted;
  std::uint32_t packed = 0;
  for (int c = 0; c < 4; ++c) {
    packed = packed << 8 |
             static_cast<std::uint32_t>(std::lround(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f));
  }
  Key key{std::string(name), packed};
  auto found = painted.find(key);
  if (found != painted.end()) return found->second;
  auto texture = std::make_shared<const Texture>(PaintSurface(name, colour, kSurfaceSize));
  painted.emplace(std::move(key), texture);
  return texture;
}

}  // namespace fo
