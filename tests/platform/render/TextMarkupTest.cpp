// The colour markup of labels: which stretches of text are drawn in which colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextMarkup.h"

namespace fo {
namespace {

// Holds its own copy of the text, because ForEachColorRun hands the callback a string_view into
// characters the run does not own.
struct ColorRun {
  std::string text;
  Vec4 color;
};

// Gathers the runs in the order the callback gets them, so a test checks the splitting and the
// order at once. The default label is Vec4(1.0f), opaque white, which is why unmarked text is
// expected in kWhite.
std::vector<ColorRun> RunsOf(std::string_view text, Vec4 label = Vec4(1.0f)) {
  std::vector<ColorRun> runs;
  ForEachColorRun(text, label, [&](std::string_view run, Vec4 color) {
    runs.push_back({std::string(run), color});
  });
  return runs;
}

constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

struct MarkupCase {
  const char* text;
  std::vector<ColorRun> runs;
};

class ColorRuns : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(ColorRuns, SplitTheTextByColour) {
  const MarkupCase& expected = GetParam();
  const std::vector<ColorRun> actual = RunsOf(expected.text);
  // This must be an ASSERT: the loop indexes expected.runs with positions from actual, and a
  // longer result would read past its end.
  ASSERT_EQ(actual.size(), expected.runs.size()) << expected.text;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].text, expected.runs[i].text) << expected.text << " run " << i;
    for (int c = 0; c < 4; ++c) {
      // The tolerance is below one 8-bit step (1/255, about 0.0039), so a channel that is off by
      // one still fails.
      EXPECT_NEAR(actual[i].color[c], expected.runs[i].color[c], 1e-3f)
          << expected.text << " run " << i << " channel " << c;
    }
  }
}

// In the nested case the inner closing tag goes back to the enclosing colour, so "c" is green and
// not white. In the last case a pair of tags around nothing gives no run, not an empty one.
INSTANTIATE_TEST_SUITE_P(
    Markup, ColorRuns,
    ::testing::Values(
        MarkupCase{"30/90", {{"30/90", kWhite}}},
        // The success screen's label: the obtained number in green.
        MarkupCase{"<color=#00FF00FF>5</color>/5", {{"5", kGreen}, {"/5", kWhite}}},
        MarkupCase{"a<color=#0F0>b</color>c", {{"a", kWhite}, {"b", kGreen}, {"c", kWhite}}},
        MarkupCase{"<color=#FF000080>x</color>", {{"x", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}}}},
        MarkupCase{"<COLOR=Red>hot</Color>", {{"hot", {1.0f, 0.0f, 0.0f, 1.0f}}}},
        MarkupCase{"<color=\"#00FF00\">q</color>", {{"q", kGreen}}},
        MarkupCase{"<color=#00FF00>a<color=red>b</color>c</color>d",
                   {{"a", kGreen}, {"b", {1.0f, 0.0f, 0.0f, 1.0f}}, {"c", kGreen}, {"d", kWhite}}},
        // What is not markup is text, drawn as it stands.
        MarkupCase{"1 < 2", {{"1 < 2", kWhite}}},
        MarkupCase{"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite}}},
        MarkupCase{"<color=#00FF00", {{"<color=#00FF00", kWhite}}},
        MarkupCase{"</color>x", {{"</color>x", kWhite}}},
        MarkupCase{"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        // An opening tag that is never closed colours the rest.
        MarkupCase{"a<color=#00FF00>b", {{"a", kWhite}, {"b", kGreen}}},
        MarkupCase{"<color=#00FF00></color>", {}}));

// The tag's own alpha is FF, that is 1, so the 0.5 expected on the green run can come only from
// the label.
TEST(ColorRunsTest, MarkupTakesTheLabelsAlpha) {
  const std::vector<ColorRun> runs =
      RunsOf("<color=#00FF00FF>5</color>/5", Vec4(1.0f, 1.0f, 1.0f, 0.5f));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FLOAT_EQ(runs[0].color.w, 0.5f) << "a fading label fades its coloured part too";
  EXPECT_FLOAT_EQ(runs[1].color.w, 0.5f);
}

TEST(ParseMarkupColorTest, ReadsTheFormsOfAColour) {
  EXPECT_EQ(ParseMarkupColor("#00FF00FF"), kGreen);
  EXPECT_EQ(ParseMarkupColor("#0f0"), kGreen);
  // A short form doubles its digits: 8 becomes hex 88, which is 136, so alpha is 136/255 or about
  // 0.53. The arrow reads the optional's value, so the text has to parse.
  EXPECT_EQ(ParseMarkupColor("#0f08")->w, 136.0f / 255.0f);
  // Five digits fit none of the accepted lengths of three, four, six or eight.
  EXPECT_FALSE(ParseMarkupColor("#00FF0"));
  EXPECT_FALSE(ParseMarkupColor("chartreuse"));
  EXPECT_FALSE(ParseMarkupColor(""));
}

}  // namespace
}  // namespace fo
