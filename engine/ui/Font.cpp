/*
 * Bakes Latin-1 glyphs into one distance-field atlas and turns strings into textured quads. load()
 * has to run first; it stores each glyph's metrics as fractions of the line height, so layout()
 * and lineWidth() only multiply by the wanted size. Both step through text with nextCodepoint()
 * and look up advances with glyph(), which keeps measured and drawn widths equal.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/platform/DataPath.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace eng {

namespace {
constexpr float kBakeHeight = 40.0f;  // pixels of one line in the atlas
constexpr int kPadding = 5;
}  // namespace

// The first byte gives the number of continuation bytes, and `i` ends past what was used. C3 A9
// gives 3, then 3 * 64 + 41 = 233. `i` must be below s.size() on entry.
uint32_t nextCodepoint(std::string_view s, size_t& i) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so decoding resumes on it and a valid character after a
    // cut-off one survives.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

Font* Font::ui() {
  static Font font;
  static int state = 0;  // 0 not tried, 1 loaded, 2 failed
  if (state == 0) state = font.load(dataFile("DejaVuSans.ttf").string()) ? 1 : 2;
  return state == 1 ? &font : nullptr;
}

bool Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::errorOnce("font-missing", "The UI font is missing: " + path);
    return false;
  }
  file_.assign(std::istreambuf_iterator<char>(in), {});
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0))) {
    Log::errorOnce("font-bad", "The UI font cannot be read: " + path);
    return false;
  }
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  // stb gives the descent as a negative number, so asc - desc is the full line height.
  float scale = kBakeHeight / float(asc - desc);
  ascent_ = float(asc) / float(asc - desc);

  atlasW_ = 1024;
  atlasH_ = 512;
  atlas_.assign(size_t(atlasW_ * atlasH_), 0);
  glyphs_.assign(256, Glyph{});
  int x = 1, y = 1, rowH = 0;
  auto bake = [&](uint32_t cp, Glyph& g) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info, int(cp), &adv, &lsb);
    g.advance = float(adv) * scale / kBakeHeight;
    int w, h, xo, yo;
    // 128 marks the outline and each pixel away changes it by 25.6, so the field reaches 0 right
    // at the 5-pixel padding.
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, int(cp), kPadding, 128, 128.0f / kPadding, &w, &h, &xo, &yo);
    // A blank such as the space has no bitmap, but its advance is already stored.
    if (!sdf) return;
    if (x + w + 1 > atlasW_) {
      x = 1;
      y += rowH + 1;
      rowH = 0;
    }
    if (y + h + 1 <= atlasH_) {
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) atlas_[size_t((y + r) * atlasW_ + x + c)] = sdf[r * w + c];
      // uvMin takes the bitmap's lower edge because the quad's min corner is its bottom left.
      g.uvMin = {float(x) / float(atlasW_), float(y + h) / float(atlasH_)};
      g.uvMax = {float(x + w) / float(atlasW_), float(y) / float(atlasH_)};
      // stb's y grows downward from the baseline; ours grows upward.
      g.offset = {float(xo) / kBakeHeight, -float(yo + h) / kBakeHeight};
      g.size = {float(w) / kBakeHeight, float(h) / kBakeHeight};
      g.visible = true;
      x += w + 1;
      rowH = std::max(rowH, h);
    }
    stbtt_FreeSDF(sdf, nullptr);
  };
  bake(0xFFFD, glyphs_[0]);
  if (!glyphs_[0].visible) bake('?', glyphs_[0]);
  for (uint32_t cp = 32; cp < 256; ++cp) {
    // These control codes keep an empty entry: nothing drawn, no advance.
    if (cp >= 127 && cp < 160) continue;
    bake(cp, glyphs_[cp]);
  }
  return true;
}

const Font::Glyph& Font::glyph(uint32_t cp) const { return cp < 256 && cp >= 32 ? glyphs_[cp] : glyphs_[0]; }

float Font::lineWidth(std::string_view line, float size) const {
  float w = 0;
  for (size_t i = 0; i < line.size();) w += glyph(nextCodepoint(line, i)).advance;
  return w * size;
}

void Font::layout(std::string_view text, float size, const Rect& rect, TextAnchor align, bool wrap,
                  std::vector<GlyphQuad>& out) const {
  if (glyphs_.empty() || size <= 0) return;
  // Break into lines: at '\n', and at spaces when a line would grow too wide.
  struct Line {
    size_t begin, end;
  };
  Line lines[256];
  int count = 0;
  float maxW = rect.size().x;
  size_t start = 0;
  // `<=` lets a text that ends in a newline yield a last empty line.
  while (start <= text.size() && count < 256) {
    size_t nl = text.find('\n', start);
    size_t end = nl == std::string_view::npos ? text.size() : nl;
    size_t lineStart = start;
    if (wrap && maxW > 0) {
      size_t lastSpace = std::string_view::npos;
      float w = 0;
      // Stopping at 255 leaves a slot for the line stored after this loop.
      for (size_t i = lineStart; i < end && count < 255;) {
        size_t at = i;
        uint32_t cp = nextCodepoint(text, i);
        if (cp == ' ') lastSpace = at;
        w += glyph(cp).advance * size;
        // The scan goes back to the character after the space and measures again. A word without a
        // space before it on the line runs over.
        if (w > maxW && lastSpace != std::string_view::npos && lastSpace > lineStart) {
          lines[count++] = {lineStart, lastSpace};
          lineStart = lastSpace + 1;
          i = lineStart;
          w = 0;
          lastSpace = std::string_view::npos;
        }
      }
    }
    lines[count++] = {lineStart, end};
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  // Value 5, for example, is column 2, row 1: right-aligned, centred vertically.
  int col = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
  float blockH = size * float(count);
  float top = row == 0 ? rect.max.y : row == 1 ? rect.center().y + blockH * 0.5f : rect.min.y + blockH;
  for (int l = 0; l < count; ++l) {
    std::string_view s = text.substr(lines[l].begin, lines[l].end - lines[l].begin);
    float w = lineWidth(s, size);
    float x = col == 0 ? rect.min.x : col == 1 ? rect.center().x - w * 0.5f : rect.max.x - w;
    // With size 20 and ascent 0.8 the baselines lie 16, 36, 56 below the top.
    float baseline = top - size * float(l) - size * ascent_;
    for (size_t i = 0; i < s.size();) {
      const Glyph& g = glyph(nextCodepoint(s, i));
      if (g.visible) {
        Vec2 mn{x + g.offset.x * size, baseline + g.offset.y * size};
        out.push_back({mn, mn + g.size * size, g.uvMin, g.uvMax});
      }
      x += g.advance * size;
    }
  }
}

}  // namespace eng
