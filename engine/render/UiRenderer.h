// Draws canvases: images (plain, vector sprites, fill amounts), text, and
// the developer overlay. One vertex list per canvas, drawn in runs of the
// shader variant each piece needs.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Canvas;
class Image;
class Text;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  bool init();
  void drawScreen(Vec2 pixels, FrameStats& stats);
  void drawWorld(const Mat4& viewProj, const Vec3& camPos, FrameStats& stats);
  // Text in the top-left corner over a dark box, in pixels.
  void drawOverlay(std::string_view text, Vec2 pixels);

  struct Vertex {
    Vec2 pos;
    Vec2 uv;
    uint32_t color;
    Vec4 shape;
    Vec4 fill;
    Vec2 fillUv;
  };

 private:
  void addTree(const Transform& t);
  void addImage(const Image& img);
  void addText(const Text& txt);
  void flush(const Mat4& matrix, FrameStats& stats);
  void ensureFontTexture();

  std::vector<Vertex> verts_;
  std::vector<GlyphQuad> glyphs_;
  // Variants of the UI shader: shapes, text, shapes with a fill amount.
  Shader shapes_, text_, filled_;
  int variantOf(const Vertex& v) const;
  unsigned vao_ = 0, vbo_ = 0, fontTex_ = 0;
  bool fontUploaded_ = false;
};

}  // namespace eng
