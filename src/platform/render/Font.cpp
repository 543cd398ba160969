/*
 * Bakes a fixed set of characters from a TrueType file into distance pictures and metrics, and
 * decodes UTF-8 text into the codepoints used to look them up. Load does all the baking, then
 * sorts the glyphs so that Find can search them by halving. Kerning is not baked: it asks stb on
 * each call, so the font keeps the file's bytes and the parsed info for its whole life. Metrics
 * are stored in ems and scale with any text size.
 */
#include "platform/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace fo {
namespace {

// Tried in this order, so a bold face wins over the regular one.
constexpr std::array<const char*, 4> kDefaultFonts{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// Symbols a game's labels use beyond Latin-1.
constexpr std::array<char32_t, 25> kExtraCodepoints{
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
    0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x221E, 0x2260, 0x2264, 0x2265,
    0x2605, 0x2606, 0x2713, 0x2715, 0x25B6, 0x25C0, 0xFFFD};

// Skips the control characters, 0x7F to 0x9F included, which have no picture to bake.
std::vector<char32_t> BakedCodepoints() {
  std::vector<char32_t> codepoints;
  for (char32_t c = 0x20; c < 0x7F; ++c)
    codepoints.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c)
    codepoints.push_back(c);
  codepoints.insert(codepoints.end(), kExtraCodepoints.begin(), kExtraCodepoints.end());
  return codepoints;
}

}  // namespace

std::unique_ptr<Font> Font::Load(const std::filesystem::path& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the font " + path.string();
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  // stb keeps pointers into these bytes instead of copying them, so data_ must not change or be
  // freed while info_ is in use.
  font->data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  auto info = std::make_shared<stbtt_fontinfo>();
  const unsigned char* bytes = font->data_.data();
  // stb reads the 12-byte header of a font file unchecked: a shorter file must not reach it.
  constexpr std::size_t kHeaderBytes = 12;
  const int offset = font->data_.size() < kHeaderBytes ? -1 : stbtt_GetFontOffsetForIndex(bytes, 0);
  if (offset < 0 || stbtt_InitFont(info.get(), bytes, offset) == 0) {
    error = path.string() + " is not a TrueType font";
    return nullptr;
  }
  // The scale is one over the font's units per em: with 2048 units, an advance of 1024 becomes 0.5
  // em.
  font->scale_ = stbtt_ScaleForMappingEmToPixels(info.get(), 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * font->scale_;
  // Descent is negative below the baseline, so subtracting it adds: 1900 - (-480) + 0 gives 2380
  // units.
  font->lineHeight_ = static_cast<float>(ascent - descent + gap) * font->scale_;

  const float pixels = stbtt_ScaleForMappingEmToPixels(info.get(), kBakeEm);
  for (char32_t codepoint : BakedCodepoints()) {
    const int index = stbtt_FindGlyphIndex(info.get(), static_cast<int>(codepoint));
    // Index 0 is the font's missing-glyph box. Such characters are left out so that Find falls
    // back to "?", which is kept even without a shape of its own so that the fallback always
    // exists.
    if (index == 0 && codepoint != U'?') continue;
    Glyph glyph;
    glyph.codepoint = codepoint;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info.get(), index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * font->scale_;
    int width = 0, height = 0, x = 0, y = 0;
    // The value changes by 128 / 6, about 21.3, per pixel from the outline: 3 pixels outside gives
    // 64, and 6 or more gives 0.
    unsigned char* sdf = stbtt_GetGlyphSDF(info.get(), pixels, index, kPadding, 128,
                                           128.0f / kPadding, &width, &height, &x, &y);
    // Null means there is no outline, as for a space; the glyph then keeps only its advance.
    if (sdf != nullptr) {
      glyph.width = width;
      glyph.height = height;
      // Offset and size include the padding around the outline. A top edge 30 pixels above the
      // baseline has y = -30 and is stored as -0.75 em.
      glyph.offset = Vec2(static_cast<float>(x), static_cast<float>(y)) / kBakeEm;
      glyph.size = Vec2(static_cast<float>(width), static_cast<float>(height)) / kBakeEm;
      glyph.distance.assign(sdf, sdf + static_cast<std::size_t>(width) * height);
      stbtt_FreeSDF(sdf, nullptr);
    }
    font->glyphs_.push_back(std::move(glyph));
  }
  // The baked list is not in order (0x25B6 follows 0x2715), and the binary search in Find needs it
  // to be. The replacement's index is taken afterwards because sorting moves the glyphs.
  std::sort(font->glyphs_.begin(), font->glyphs_.end(),
            [](const Glyph& a, const Glyph& b) { return a.codepoint < b.codepoint; });
  const auto question = std::find_if(font->glyphs_.begin(), font->glyphs_.end(),
                                     [](const Glyph& glyph) { return glyph.codepoint == U'?'; });
  font->replacement_ = static_cast<std::size_t>(question - font->glyphs_.begin());
  font->info_ = std::move(info);
  return font;
}

std::unique_ptr<Font> Font::LoadDefault(std::string& error) {
  for (const char* candidate : kDefaultFonts) {
    if (!std::filesystem::exists(candidate)) continue;
    if (auto font = Load(candidate, error)) return font;
  }
  if (error.empty()) error = "no DejaVu font found (Debian package fonts-dejavu-core)";
  return nullptr;
}

const Glyph& Font::Find(char32_t codepoint) const {
  const auto found = std::lower_bound(
      glyphs_.begin(), glyphs_.end(), codepoint,
      [](const Glyph& glyph, char32_t wanted) { return glyph.codepoint < wanted; });
  // The search stops at the first glyph not below the wanted one, which may be a higher character
  // or the end.
  if (found != glyphs_.end() && found->codepoint == codepoint) return *found;
  return glyphs_[replacement_];
}

float Font::Kerning(char32_t left, char32_t right) const {
  const auto* info = static_cast<const stbtt_fontinfo*>(info_.get());
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(info, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

// Needs index < size, as the lead byte is read unchecked. The lead byte gives the count of
// continuation bytes and the top bits, and each continuation adds six more: E2 82 AC starts at 2,
// becomes 130, then 8364, which is U+20AC.
char32_t NextCodepoint(const char* text, std::size_t size, std::size_t& index) {
  constexpr char32_t kReplacement = 0xFFFD;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(index);
  int extra = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    // A continuation byte with no lead before it, or a lead of 0xF8 and above.
    ++index;
    return kReplacement;
  }
  // The last continuation byte would lie past the end: a three-byte lead at index 1 of 3 bytes
  // needs index 3.
  if (index + static_cast<std::size_t>(extra) >= size) {
    ++index;
    return kReplacement;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((byte(index + i) & 0xC0) != 0x80) {
      // Steps over the lead alone, so the byte that broke the sequence is decoded in its own
      // right: E2 41 42 reads as U+FFFD, "A", "B".
      ++index;
      return kReplacement;
    }
    value = (value << 6) | (byte(index + i) & 0x3F);
  }
  index += static_cast<std::size_t>(extra) + 1;
  return value;
}

}  // namespace fo
