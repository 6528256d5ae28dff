// The UI font: DejaVu Sans (data folder, see engine/platform/DataPath.h),
// turned by stb_truetype into signed-distance glyphs in one atlas, so text is
// crisp at every size. Latin-1 is baked up front; other characters are drawn
// as the font's missing-glyph box. Layout works without a GL context (tests,
// hit sizes); the renderer uploads the atlas.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

struct GlyphQuad {
  Vec2 min, max;      // in the text's rect frame, canvas units
  Vec2 uvMin, uvMax;  // in the atlas
};

class Font {
 public:
  // The UI font, loaded on first use; null (an error logged once) when the
  // file is missing.
  static Font* ui();
  bool load(const std::string& path);

  // Lays out `text` in `rect` (same units as `size`, the line height) and
  // appends one quad per visible glyph.
  void layout(std::string_view text, float size, const Rect& rect, TextAnchor align, bool wrap,
              std::vector<GlyphQuad>& out) const;
  float lineWidth(std::string_view line, float size) const;

  int atlasWidth() const { return atlasW_; }
  int atlasHeight() const { return atlasH_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }

 private:
  struct Glyph {
    Vec2 uvMin{0}, uvMax{0};
    Vec2 offset{0}, size{0};  // in units of the bake's line height
    float advance = 0;
    bool visible = false;
  };
  const Glyph& glyph(uint32_t cp) const;
  std::vector<uint8_t> file_;
  std::vector<Glyph> glyphs_;  // Latin-1 codepoints 0..255; 0 holds the missing glyph
  std::vector<uint8_t> atlas_;
  int atlasW_ = 0, atlasH_ = 0;
  float ascent_ = 0.8f;  // fraction of the line height
};

// UTF-8 to code points (bad bytes become U+FFFD).
uint32_t nextCodepoint(std::string_view s, size_t& i);

}  // namespace eng
