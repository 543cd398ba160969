// Labels laid out with the DejaVu font the game draws with: which glyph lands where, and in
// which colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/render/TextLayout.h"

namespace fo {
namespace {

// Loads the default font once for all the tests of the suite, while each test gets a TextLayout of
// its own. LayOut runs a text through that layout in white, so any other colour in a result comes
// from markup.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // The suite takes ownership here as a raw pointer and gives it up in TearDownTestSuite;
    // deleting null is harmless if loading failed.
    font_ = Font::LoadDefault(error).release();
    ASSERT_NE(font_, nullptr) << "the DejaVu font (Debian package fonts-dejavu-core) is needed: "
                              << error;
  }
  static void TearDownTestSuite() { delete font_; }

  // Returns a reference, and every call in a test goes through the same layout_, so tests that
  // compare two results copy the earlier one first.
  const std::vector<PlacedGlyph>& LayOut(std::string_view text, Rect rect,
                                         TextAlignment alignment = TextAlignment::kTopLeft,
                                         float size = 40.0f) {
    return layout_.LayOut(
        *font_, text,
        TextStyle{.fontSize = size, .alignment = alignment, .color = Vec4(1.0f), .rect = rect});
  }

  static Font* font_;
  TextLayout layout_;
};

Font* TextLayoutTest::font_ = nullptr;

constexpr Rect kWide{{0.0f, 0.0f}, {1000.0f, 100.0f}};

TEST_F(TextLayoutTest, MarkupColoursItsGlyphsAndIsNotDrawn) {
  const auto& glyphs = LayOut("<color=#00FF00FF>5</color>/5", kWide);
  ASSERT_EQ(glyphs.size(), 3u) << "the tags draw nothing";
  EXPECT_EQ(glyphs[0].glyph->codepoint, U'5');
  EXPECT_EQ(glyphs[0].color, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(glyphs[1].glyph->codepoint, U'/');
  EXPECT_EQ(glyphs[1].color, Vec4(1.0f));
  EXPECT_EQ(glyphs[2].glyph->codepoint, U'5');
  EXPECT_EQ(glyphs[2].color, Vec4(1.0f));
  // The pixel of slack allows for glyph rectangles that overlap slightly at their edges.
  EXPECT_LT(glyphs[0].rect.max.x, glyphs[2].rect.min.x + 1.0f) << "in reading order";
  EXPECT_EQ(glyphs[0].rect.min.y, glyphs[2].rect.min.y) << "both 5s on one baseline";
}

TEST_F(TextLayoutTest, TheSameTextWithAndWithoutMarkupTakesTheSamePlaces) {
  // Centred on purpose: if the tags took up any width, the marked text would start further left
  // than the plain one.
  const std::vector<PlacedGlyph> plain = LayOut("5/5", kWide, TextAlignment::kMiddleCenter);
  const auto& marked = LayOut("<color=#00FF00FF>5</color>/5", kWide, TextAlignment::kMiddleCenter);
  ASSERT_EQ(marked.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(marked[i].rect, plain[i].rect) << "glyph " << i;
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsRectangle) {
  const Rect box{{100.0f, 50.0f}, {500.0f, 250.0f}};
  const auto left = LayOut("MM", box, TextAlignment::kTopLeft);
  const auto right = LayOut("MM", box, TextAlignment::kBottomRight);
  const auto centre = LayOut("MM", box, TextAlignment::kMiddleCenter);
  ASSERT_EQ(left.size(), 2u);
  // Glyph pictures carry a padding band around the outline; allow for it.
  const float pad = static_cast<float>(Font::kPadding) / Font::kBakeEm * 40.0f + 2.0f;
  // pad is the font's padding scaled from its baking size to the 40 used here, plus 2 for the
  // glyph's own side gap. The vertical check allows 10 more, for the space between the top of the
  // line and the top of a capital.
  EXPECT_NEAR(left[0].rect.min.x, box.min.x, pad);
  EXPECT_NEAR(left[0].rect.min.y, box.min.y, pad + 10.0f);
  EXPECT_NEAR(right[1].rect.max.x, box.max.x, pad);
  EXPECT_GT(right[0].rect.min.y, box.center().y) << "bottom rows sit low";
  // Both ends are an M with the same padding, which cancels out in the middle, so a tighter
  // tolerance will do.
  const float middle = (centre[0].rect.min.x + centre[1].rect.max.x) * 0.5f;
  EXPECT_NEAR(middle, box.center().x, 2.0f);
}

// At size 40 a width of 150 holds any one of the three words but no two together, while kWide
// holds them all on one line.
TEST_F(TextLayoutTest, LongTextWrapsAtSpacesAndNewlinesBreakLines) {
  const Rect narrow{{0.0f, 0.0f}, {150.0f, 400.0f}};
  LayOut("ONE TWO THREE", narrow);
  EXPECT_EQ(layout_.lineCount(), 3) << "each word on its own line";
  LayOut("ONE TWO THREE", kWide);
  EXPECT_EQ(layout_.lineCount(), 1);
  const auto& lines = LayOut("A\nB", kWide);
  ASSERT_EQ(lines.size(), 2u);
  // Lines are numbered from 0.
  EXPECT_EQ(lines[1].line, 1);
  EXPECT_GT(lines[1].rect.min.y, lines[0].rect.min.y + 30.0f);
  LayOut("UNBREAKABLEWORD", narrow);
  EXPECT_EQ(layout_.lineCount(), 1) << "a word wider than the label overflows, whole";
}

TEST_F(TextLayoutTest, ColourRunsKeepTheirColourAcrossAWrap) {
  const auto& glyphs = LayOut("<color=#FF0000>RED WORDS</color> END", Rect{{0, 0}, {160, 400}});
  // Spaces yield no glyph: RED, WORDS and END give 3 + 5 + 3 = 11, so 0 to 7 are red, 8 to 10
  // white, and 3 is the W. Six colour digits without alpha mean opaque.
  ASSERT_EQ(glyphs.size(), 11u);
  for (std::size_t i = 0; i < 8; ++i)
    EXPECT_EQ(glyphs[i].color, Vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "glyph " << i;
  EXPECT_EQ(glyphs[10].color, Vec4(1.0f));
  EXPECT_GT(glyphs[3].line, glyphs[0].line) << "WORDS went to the next line, still red";
}

TEST_F(TextLayoutTest, SizeScalesTheGlyphs) {
  // The height is taken out before the next LayOut call, so no copy of the glyphs is needed.
  // Padding scales with the font size too, so 80 against 20 gives a ratio of 4.
  const float small = LayOut("H", kWide, TextAlignment::kTopLeft, 20.0f)[0].rect.size().y;
  const float large = LayOut("H", kWide, TextAlignment::kTopLeft, 80.0f)[0].rect.size().y;
  EXPECT_NEAR(large / small, 4.0f, 0.01f);
}

TEST_F(TextLayoutTest, CharactersTheFontLacksDrawAsAQuestionMarkAndBadBytesDoNotStopIt) {
  // The first three escapes are one UTF-8 character and yield a single question mark; FF never
  // occurs in UTF-8. The literal is split because B and C are hex digits and would otherwise be
  // read as part of the escape before them.
  const auto& glyphs = LayOut(
      "A\xE2\x9C\x88"
      "B\xFF"
      "C",
      kWide);  // an aeroplane, a stray byte
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(glyphs[0].glyph->codepoint, U'A');
  EXPECT_EQ(glyphs[1].glyph->codepoint, U'?');
  EXPECT_EQ(glyphs[2].glyph->codepoint, U'B');
  EXPECT_EQ(glyphs[4].glyph->codepoint, U'C');
  EXPECT_TRUE(LayOut("", kWide).empty());
}

TEST(FontTest, AFileThatIsNoFontIsRefusedWithTheReason) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("fo_font_test_" + std::to_string(::getpid()) + ".ttf");
  for (const std::string_view contents : {std::string_view(), std::string_view("ttf")}) {
    // The temporary stream closes at the end of this statement, so the contents are on disk before
    // Load opens the file. Opening it again for the second case replaces the first.
    std::ofstream(path, std::ios::binary) << contents;
    std::string error;
    EXPECT_EQ(Font::Load(path, error), nullptr) << contents.size() << " bytes";
    EXPECT_NE(error.find("is not a TrueType font"), std::string::npos) << error;
  }
  std::filesystem::remove(path);
  std::string error;
  // A missing file must be reported differently from one that was read but is no font.
  EXPECT_EQ(Font::Load(path, error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace fo
