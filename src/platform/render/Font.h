// A TrueType font baked once into signed-distance glyphs, so that one set of glyph pictures
// draws crisp text at every size: a glyph's picture holds, per pixel, how far it lies inside
// (above 128) or outside (below) the outline, and the shader cuts the edge at 128 with a
// smoothing band one screen pixel wide.
//
// Sizes follow the em: a label of fontSize 40 draws an em 40 canvas units high. The glyph set is
// fixed at load (printable ASCII, Latin-1 and a few symbols); any other character draws as "?".
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace fo {

struct Glyph {
  char32_t codepoint = 0;
  float advance = 0.0f;  // pen movement, in ems
  // The picture's top-left corner from the pen on the baseline (y down) and its size, in ems.
  Vec2 offset{0.0f};
  Vec2 size{0.0f};
  int width = 0;  // the picture in pixels, 0 × 0 for a blank glyph (a space)
  int height = 0;
  std::vector<std::uint8_t> distance;  // width × height, rows from the top
};

class Font {
 public:
  // The pixel height of an em in the baked pictures, and the distance band around the outline.
  static constexpr float kBakeEm = 40.0f;
  static constexpr int kPadding = 6;

  // Reads and bakes a TrueType file; nothing (and why in `error`) when it cannot.
  static std::unique_ptr<Font> Load(const std::filesystem::path& path, std::string& error);
  // The first of the usual places of the DejaVu fonts that holds one.
  static std::unique_ptr<Font> LoadDefault(std::string& error);

  // The glyph of a character, or the replacement glyph ("?") when the font has none baked.
  const Glyph& Find(char32_t codepoint) const;
  // Extra advance between two characters, in ems (kerning; usually negative).
  float Kerning(char32_t left, char32_t right) const;

  float ascent() const { return ascent_; }  // in ems, above the baseline
  float lineHeight() const { return lineHeight_; }
  const std::vector<Glyph>& glyphs() const { return glyphs_; }

 private:
  Font() = default;

  std::vector<unsigned char> data_;
  std::shared_ptr<void> info_;  // stbtt_fontinfo, kept opaque to keep stb out of this header
  std::vector<Glyph> glyphs_;   // sorted by codepoint
  std::size_t replacement_ = 0;
  float ascent_ = 0.8f;
  float lineHeight_ = 1.2f;
  float scale_ = 0.0f;  // font units to ems
};

// Decodes one UTF-8 character at `text[index]` and moves `index` past it; a malformed byte reads
// as U+FFFD and moves on by one, so that bad text still draws.
char32_t NextCodepoint(const char* text, std::size_t size, std::size_t& index);

}  // namespace fo
