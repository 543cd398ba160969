/*
 * Places a label's glyphs in two passes. The first walks the colour runs and lets Add append each
 * glyph to pending_ at the pen, measured from its line's start, cutting lines at newlines and
 * overflows. The second has to wait until the lines are known, since vertical alignment needs
 * their count and horizontal alignment their widths. The pen, line start and em size are members
 * shared by the helpers, so LayOut resets them first.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>

#include "platform/render/TextMarkup.h"

namespace fo {
namespace {

bool IsSpace(char32_t codepoint) {
  return codepoint == U' ' || codepoint == U'\t' || codepoint == 0xA0;
}

// 0, 0.5 or 1: where the alignment puts the text across and down.
Vec2 AlignmentFactors(TextAlignment alignment) {
  // Relies on the enum running row by row, three to a row: value 5 gives 5 % 3 = 2, so 1 across,
  // and 5 / 3 = 1, so 0.5 down.
  const auto index = static_cast<int>(alignment);
  return Vec2(static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f);
}

}  // namespace

// Trailing spaces do not count, so right-aligned and centred text ignores them; a line of spaces
// alone has width 0.
float TextLayout::WidthOf(std::size_t begin, std::size_t end) const {
  while (end > begin && IsSpace(pending_[end - 1].codepoint))
    --end;
  if (end == begin) return 0.0f;
  const Pending& last = pending_[end - 1];
  return last.x + last.glyph->advance * em_;
}

void TextLayout::EndLine() {
  lines_.push_back(Line{lineBegin_, pending_.size(), WidthOf(lineBegin_, pending_.size())});
  lineBegin_ = pending_.size();
  pen_ = 0.0f;
}

void TextLayout::Add(const Font& font, char32_t codepoint, Vec4 color, float width, bool wrap) {
  if (codepoint == U'\n') {
    EndLine();
    return;
  }
  if (codepoint == U'\r') return;
  const Glyph& glyph = font.Find(codepoint);
  // Kerning needs a left neighbour on the same line, so a line's first glyph gets none.
  if (pending_.size() > lineBegin_)
    pen_ += font.Kerning(pending_.back().codepoint, codepoint) * em_;
  pending_.push_back(Pending{&glyph, codepoint, pen_, color});
  pen_ += glyph.advance * em_;
  // A space may run past the edge without breaking; the next visible glyph breaks the line
  // instead.
  if (!wrap || width <= 0.0f || IsSpace(codepoint) || pen_ <= width) return;
  // Break after the last space of the line, carrying the word that overflows to a new line.
  std::size_t word = pending_.size() - 1;
  while (word > lineBegin_ && !IsSpace(pending_[word - 1].codepoint))
    --word;
  if (word == lineBegin_) return;  // one word: it overflows
  // If the word starts at 80 and the pen is at 105, the word moves to 0 and the pen to 25.
  const float shift = pending_[word].x;
  lines_.push_back(Line{lineBegin_, word, WidthOf(lineBegin_, word)});
  lineBegin_ = word;
  for (std::size_t i = word; i < pending_.size(); ++i)
    pending_[i].x -= shift;
  pen_ -= shift;
}

const std::vector<PlacedGlyph>& TextLayout::LayOut(const Font& font, std::string_view text,
                                                   const TextStyle& style) {
  pending_.clear();
  lines_.clear();
  placed_.clear();
  lineBegin_ = 0;
  pen_ = 0.0f;
  em_ = std::max(style.fontSize, 0.0f);
  if (text.empty() || em_ <= 0.0f) return placed_;
  const float width = style.rect.size().x;
  ForEachColorRun(text, style.color, [&](std::string_view run, Vec4 color) {
    std::size_t index = 0;
    while (index < run.size()) {
      const char32_t codepoint = NextCodepoint(run.data(), run.size(), index);
      Add(font, codepoint, color, width, style.wrap);
    }
  });
  EndLine();

  const Vec2 align = AlignmentFactors(style.alignment);
  const float line_height = font.lineHeight() * em_;
  const float total_height = line_height * static_cast<float>(lines_.size());
  const float top = style.rect.min.y + (style.rect.size().y - total_height) * align.y;
  for (std::size_t line = 0; line < lines_.size(); ++line) {
    const Line& span = lines_[line];
    const float left = style.rect.min.x + (width - span.width) * align.x;
    const float baseline = top + font.ascent() * em_ + line_height * static_cast<float>(line);
    for (std::size_t i = span.begin; i < span.end; ++i) {
      const Pending& pending = pending_[i];
      if (pending.glyph->width == 0) continue;
      const Vec2 min = Vec2(left + pending.x, baseline) + pending.glyph->offset * em_;
      placed_.push_back(PlacedGlyph{pending.glyph, Rect{min, min + pending.glyph->size * em_},
                                    pending.color, static_cast<int>(line)});
    }
  }
  return placed_;
}

}  // namespace fo
