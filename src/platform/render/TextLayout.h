// Lays out a label: its colour runs (TextMarkup.h) as glyphs in lines, wrapped at spaces to the
// label's width, aligned in its rectangle as its alignment says. Lines that do not fit the
// rectangle's height overflow it rather than vanish, so a label is never silently blank; a word
// wider than the rectangle stays whole and overflows too.
//
// Everything is in the label's own units (canvas units, y down); the caller maps the glyph
// rectangles to the screen. A TextLayout keeps its storage from label to label, so laying out a
// frame's labels allocates nothing once warm.
#pragma once

#include <string_view>
#include <vector>

#include "platform/render/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace fo {

struct TextStyle {
  float fontSize = 14.0f;
  TextAlignment alignment = TextAlignment::kTopLeft;
  Vec4 color{1.0f};
  Rect rect;
  bool wrap = true;
};

struct PlacedGlyph {
  const Glyph* glyph = nullptr;
  Rect rect;  // where the glyph's distance picture goes, padding included
  Vec4 color{1.0f};
  int line = 0;
};

class TextLayout {
 public:
  // The glyphs that draw something (blank ones, like spaces, are left out), in reading order.
  // Valid until the next call.
  const std::vector<PlacedGlyph>& LayOut(const Font& font, std::string_view text,
                                         const TextStyle& style);
  int lineCount() const { return static_cast<int>(lines_.size()); }

 private:
  struct Pending {
    const Glyph* glyph;
    char32_t codepoint;
    float x;  // pen position within its line
    Vec4 color;
  };
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };

  void Add(const Font& font, char32_t codepoint, Vec4 color, float width, bool wrap);
  void EndLine();
  float WidthOf(std::size_t begin, std::size_t end) const;

  std::vector<Pending> pending_;
  std::vector<Line> lines_;
  std::vector<PlacedGlyph> placed_;
  std::size_t lineBegin_ = 0;
  float pen_ = 0.0f;
  float em_ = 0.0f;  // the label's font size: canvas units an em
};

}  // namespace fo
