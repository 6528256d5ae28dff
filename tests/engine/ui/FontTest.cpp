/*
 * Measures the glyph quads that text layout produces, and checks the UTF-8 decoding of single code
 * points. The layout tests share one quads vector, cleared before each layout so that counts and
 * edges belong to one text. The decoder test needs no font and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "tests/DrawingTests.h"

namespace {

// Needs the UI font from the data folder (TRIMORPH_DATA is set by ctest).
class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = eng::Font::ui();
    TRIMORPH_REQUIRE_DRAWING(font, "no UI font in the data folder");
  }
  eng::Font* font = nullptr;
  std::vector<eng::GlyphQuad> quads;
};

TEST_F(FontTest, AlignmentPlacesTheBlockInItsRect) {
  const eng::Rect rect{{0, 0}, {400, 200}};
  struct Case {
    eng::TextAnchor align;
    bool left, right, top, bottom;  // which edge the glyphs hug
  };
  const Case cases[] = {
      {eng::TextAnchor::UpperLeft, true, false, true, false},
      {eng::TextAnchor::MiddleCenter, false, false, false, false},
      {eng::TextAnchor::LowerRight, false, true, false, true},
  };
  for (const Case& c : cases) {
    quads.clear();
    font->layout("Hello", 40, rect, c.align, false, quads);
    ASSERT_EQ(quads.size(), 5u);
    // Seeded from the first glyph: a box starting at the origin would keep its left edge at 0 and
    // make each case look left-aligned.
    eng::Rect box{quads[0].min, quads[0].max};
    for (const auto& q : quads) {
      box.min = glm::min(box.min, q.min);
      box.max = glm::max(box.max, q.max);
    }
    // Comparing with both true and false also checks that glyphs stay clear of the edges they
    // should not hug. Y grows upwards, so the top edge is at 200.
    EXPECT_EQ(box.min.x < 10, c.left);
    EXPECT_EQ(box.max.x > 390, c.right);
    EXPECT_EQ(box.max.y > 185, c.top);
    EXPECT_EQ(box.min.y < 15, c.bottom);
    if (!c.left && !c.right) {
      EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 200, 6);
    }
  }
}

TEST_F(FontTest, WrapsAtSpacesAndBreaksAtNewlines) {
  const eng::Rect narrow{{0, 0}, {120, 400}};
  quads.clear();
  font->layout("one two three", 30, narrow, eng::TextAnchor::UpperLeft, true, quads);
  ASSERT_EQ(quads.size(), 11u);  // spaces draw nothing
  for (const auto& q : quads) EXPECT_LE(q.max.x, 121);
  float lowest = quads[0].min.y, highest = quads[0].max.y;
  for (const auto& q : quads) {
    lowest = std::min(lowest, q.min.y);
    highest = std::max(highest, q.max.y);
  }
  // two lines of 30: "one two" / "three"
  EXPECT_GT(highest - lowest, 45);
  // One line would span roughly 30 and three roughly 90, so the two bounds admit only two lines.
  EXPECT_LT(highest - lowest, 75);
  quads.clear();
  font->layout("one two three", 30, narrow, eng::TextAnchor::UpperLeft, false, quads);
  EXPECT_GT(quads.back().max.x, 121);  // without wrap it runs on, on one line
  // The first glyph "o" and the last "e" both rest on the baseline, so equal bottoms mean one
  // line.
  EXPECT_NEAR(quads.front().min.y, quads.back().min.y, 2);
  quads.clear();
  font->layout("a\nb", 30, narrow, eng::TextAnchor::UpperLeft, false, quads);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NEAR(quads[0].min.y - quads[1].min.y, 30, 4);
  EXPECT_NEAR(font->lineWidth("ab", 60), 2 * font->lineWidth("ab", 30), 1e-3);
}

TEST(Utf8, DecodesAndReplacesBadBytes) {
  std::string s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFFZ";
  std::vector<uint32_t> cps;
  // nextCodepoint advances i itself. A bad byte must advance it too, or this loop would not end;
  // 0xFF uses up one byte, so the Z after it survives.
  for (size_t i = 0; i < s.size();) cps.push_back(eng::nextCodepoint(s, i));
  EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F600, 0xFFFD, 'Z'}));
  std::string cut = "\xE2\x82";  // a sequence cut short
  size_t i = 0;
  EXPECT_EQ(eng::nextCodepoint(cut, i), 0xFFFDu);
}

}  // namespace
