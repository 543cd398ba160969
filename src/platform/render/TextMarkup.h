// The colour markup of text labels: "<color=#00FF00FF>5</color>/5" draws "5" in green and "/5"
// in the label's colour. Labels keep their markup verbatim (the game parses some of them back);
// this is where it is read, for drawing only.
//
// Understood: <color=#RGB>, #RGBA, #RRGGBB, #RRGGBBAA or a colour name (red, green, blue, white,
// black, yellow, cyan, magenta, grey/gray, orange), optionally quoted, closed by </color>;
// colours nest. A tag colour replaces the label's red, green and blue and is multiplied by its
// alpha, so fading a label fades its coloured parts too. Anything else that looks like a tag (a
// malformed colour, an unmatched </color>, another tag) is drawn as the text it is. An opening
// tag that is never closed colours the rest of the label.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/math/Vector.h"

namespace fo {

// A markup tag at the start of `text`: its length and what it does.
struct MarkupTag {
  std::size_t length = 0;
  bool closes = false;  // </color>
  Vec4 color{1.0f};     // of an opening tag
};
std::optional<MarkupTag> ReadMarkupTag(std::string_view text);

// A colour as markup writes it ("#00FF00FF", "#0F0", "red"); nothing when it is not one.
std::optional<Vec4> ParseMarkupColor(std::string_view text);

// Calls visit(std::string_view run, Vec4 colour) for each stretch of visible text, in order,
// with the tags taken out. Runs never span a tag; empty runs are skipped. Allocates nothing.
template <typename Visit>
void ForEachColorRun(std::string_view text, Vec4 labelColor, Visit&& visit) {
  constexpr std::size_t kMaxDepth = 16;  // deeper nesting is read, but colours past it repeat
  std::array<Vec4, kMaxDepth> stack{};
  std::size_t depth = 0;
  auto current = [&] { return depth == 0 ? labelColor : stack[std::min(depth, kMaxDepth) - 1]; };
  std::size_t run_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::optional<MarkupTag> tag = ReadMarkupTag(text.substr(i));
    if (!tag || (tag->closes && depth == 0)) {
      ++i;
      continue;
    }
    if (i > run_start) visit(text.substr(run_start, i - run_start), current());
    if (tag->closes) {
      --depth;
    } else {
      const Vec4 colour(Vec3(tag->color), tag->color.w * labelColor.w);
      if (depth < kMaxDepth) stack[depth] = colour;
      ++depth;
    }
    i += tag->length;
    run_start = i;
  }
  if (text.size() > run_start) visit(text.substr(run_start), current());
}

}  // namespace fo
