/*
 * Turns canvas trees into triangles and draws them. drawWorld and drawScreen take the canvases of
 * their mode one by one: addTree walks the objects, addImage and addText append vertices to verts_
 * through an Emitter, and flush uploads the list, draws it with that canvas's matrix and empties
 * it. One matrix covers the whole list, so each canvas must be flushed before the next is added.
 * Elements are painted in the order they were appended, which is what puts children over parents.
 * init must have succeeded, with its GL context current, before anything is drawn.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

enum Kind { kSolid = 0, kGlyph = 1, kRoundRect = 2, kEllipse = 3 };

// Vertex emission for one element: positions in the element frame, mapped
// to canvas units by `m`; fill coordinates relative to the element rect.
struct Emitter {
  std::vector<UiRenderer::Vertex>& out;
  // A reference, so callers keep the matrix in a local that outlives the emitter.
  const Affine2& m;
  Rect rect;
  Vec4 fill{0};  // thickness, method, amount, origin
  Vec2 fillUv(const Vec2& p) const {
    Vec2 s = rect.size();
    // Runs 0 to 1 across the element's whole rect, not across one shape, so a sprite of several
    // shapes is filled as one picture. A rect without width or height yields 0 instead of a
    // division by zero.
    return {s.x != 0 ? (p.x - rect.min.x) / s.x : 0, s.y != 0 ? (p.y - rect.min.y) / s.y : 0};
  }
  void vert(const Vec2& p, const Vec2& uv, uint32_t color, const Vec4& shape) {
    out.push_back({apply(m, p), uv, color, shape, fill, fillUv(p)});
  }
  // A quad from corners lo..hi with uv given per corner.
  void quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, uint32_t color, const Vec4& shape) {
    Vec2 p[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    Vec2 u[4] = {uvLo, {uvHi.x, uvLo.y}, uvHi, {uvLo.x, uvHi.y}};
    int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vert(p[i], u[i], color, shape);
  }
  // A distance-field shape centred in lo..hi, with a margin for smoothing.
  void field(Vec2 lo, Vec2 hi, uint32_t color, Kind kind, float radius, float ring) {
    Vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
    Vec2 margin{1.5f};
    Vec4 saved = fill;
    fill.x = ring;
    // The uv is the offset from the centre in element units, from which the shader measures
    // distance to the outline. The margin leaves room for the soft edge: a 100 x 40 shape has h =
    // (50, 20) and a quad reaching 51.5 and 21.5.
    quad(c - h - margin, c + h + margin, -h - margin, h + margin, color, Vec4{float(kind), h.x, h.y, radius});
    // The ring thickness belongs to this shape alone; the element's next shape starts without it.
    fill = saved;
  }
};

}  // namespace

UiRenderer::~UiRenderer() {
  // Once the context is gone its objects are gone too, and GL must not be called.
  if (!gl::contextAlive()) return;
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (fontTex_) glDeleteTextures(1, &fontTex_);
}

bool UiRenderer::init() {
  if (!shapes_.build("ui shapes", shaders::kUiVertex, shaders::kUiFragment, "#define SHAPES\n")) return false;
  if (!text_.build("ui text", shaders::kUiVertex, shaders::kUiFragment, "#define GLYPH\n")) return false;
  if (!filled_.build("ui fill", shaders::kUiVertex, shaders::kUiFragment, "#define SHAPES\n#define FILL\n"))
    return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind has to
  // precede the attribute setup. The locations below match kUiVertex.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  // Four packed bytes, normalised so that 255 arrives in the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, fill)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, fillUv)));
  glBindVertexArray(0);
  glGenTextures(1, &fontTex_);
  return true;
}

void UiRenderer::ensureFontTexture() {
  if (fontUploaded_) return;
  fontUploaded_ = true;
  Font* f = Font::ui();
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  // Rows are tightly packed bytes. With the default alignment of 4, a 5-texel row would be read as
  // 8 bytes and the atlas would come out sheared.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (f) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, f->atlasWidth(), f->atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 f->atlas().data());
  } else {
    // Without a font a single zero texel keeps the texture valid; it samples below the glyph
    // threshold and draws nothing.
    uint8_t zero = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &zero);
  }
  // The default minifying filter wants mipmaps, and without them the texture would be incomplete
  // and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UiRenderer::addImage(const Image& img) {
  RectTransform* rt = img.rectTransform();
  if (!rt) return;
  Vec4 color = img.finalColor();
  if (color.a <= 0.001f) return;
  Affine2 m = rt->localToCanvas();
  Emitter e{verts_, m, rt->localRect()};
  if (img.fillMethod != FillMethod::None) {
    if (img.fillAmount() <= 0.0f) return;
    // Origin and direction share one number, which the shader takes apart with mod 4 and >= 4:
    // origin 2 counter-clockwise is stored as 6. A method above 0.5 also makes variantOf choose
    // the fill program.
    e.fill = Vec4{0.0f, float(img.fillMethod), img.fillAmount(),
                  float(img.fillOrigin & 3) + (img.fillClockwise ? 0.0f : 4.0f)};
  }
  const std::string& name = img.activeSprite();
  const VectorSprite* sprite = name.empty() ? nullptr : SpriteLibrary::find(name);
  if (!name.empty() && !sprite)
    Log::errorOnce("ui-sprite:" + name, "Image '" + img.gameObject().name() + "' names a missing sprite '" + name + "'");
  // An image without a sprite name and one whose sprite is missing both become a plain rectangle.
  if (!sprite) {
    e.quad(e.rect.min, e.rect.max, Vec2{0}, Vec2{0}, packColor(color), Vec4{0});
    return;
  }
  Rect area = e.rect;
  if (img.preserveAspect && sprite->aspect > 0) {
    Vec2 s = area.size();
    // The largest box of the sprite's aspect that fits, centred below: a 200 x 100 area with
    // aspect 1 gives 100 x 100.
    Vec2 fit = s.x / s.y > sprite->aspect ? Vec2{s.y * sprite->aspect, s.y} : Vec2{s.x, s.x / sprite->aspect};
    Vec2 c = area.center();
    area = {c - fit * 0.5f, c + fit * 0.5f};
  }
  Vec2 as = area.size();
  // Sprite points are fractions of the area, but radii and thicknesses are fractions of its
  // shorter side, so corners stay round when the area is stretched.
  float shortSide = std::min(as.x, as.y);
  auto at = [&](const Vec2& u) { return area.min + u * as; };
  for (const SpriteShape& s : sprite->shapes) {
    uint32_t col = packColor(color * s.color);
    switch (s.kind) {
      case ShapeKind::Rect: {
        Vec2 lo = at(s.a), hi = at(s.b);
        float r = s.radius * shortSide;
        // maxRadius is an absolute cap in element units. The second cap, half the shape's shorter
        // side, keeps corner arcs from overlapping: radius 10 on a 60 x 12 shape becomes 6 and
        // gives round ends.
        if (s.maxRadius > 0) r = std::min(r, s.maxRadius);
        if (s.radius > 0) e.field(lo, hi, col, kRoundRect, std::min(r, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f), 0);
        else e.quad(lo, hi, Vec2{0}, Vec2{0}, col, Vec4{0});
        break;
      }
      case ShapeKind::Ellipse:
        // Thickness 0 draws a filled ellipse; otherwise the ring lies inward from the outline.
        e.field(at(s.a), at(s.b), col, kEllipse, 0, s.thickness * shortSide);
        break;
      case ShapeKind::Polygon:
        // A fan around point 0, n - 2 triangles for n points, which suits convex outlines. Writing
        // the test as i + 1 < size avoids the unsigned wrap that size - 1 would have on an empty
        // list.
        for (size_t i = 1; i + 1 < s.points.size(); ++i) {
          e.vert(at(s.points[0]), Vec2{0}, col, Vec4{0});
          e.vert(at(s.points[i]), Vec2{0}, col, Vec4{0});
          e.vert(at(s.points[i + 1]), Vec2{0}, col, Vec4{0});
        }
        break;
      case ShapeKind::Line: {
        if (s.points.size() < 2) break;
        Vec2 a = at(s.points[0]), b = at(s.points[1]);
        float hw = s.thickness * shortSide * 0.5f;
        Vec2 d = b - a;
        float len = glm::length(d);
        // Two coinciding points have no direction, and dividing by the length would yield NaN.
        if (len < 1e-5f) break;
        Vec2 dir = d / len, nrm{-dir.y, dir.x};
        float hx = len * 0.5f + hw + 1.5f, hy = hw + 1.5f;
        Vec2 c = (a + b) * 0.5f;
        // A line is a rounded rectangle in its own turned frame, with the radius equal to half its
        // width, so round caps reach past both end points. Length 40 and thickness 6 give half
        // sizes 23 x 3 and a quad of 24.5 x 4.5.
        Vec4 shape{float(kRoundRect), len * 0.5f + hw, hw, hw};
        Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) e.vert(c + dir * corners[i].x + nrm * corners[i].y, corners[i], col, shape);
        break;
      }
    }
  }
}

void UiRenderer::addText(const Text& txt) {
  RectTransform* rt = txt.rectTransform();
  Font* font = Font::ui();
  if (!rt || !font || txt.text.empty()) return;
  Vec4 color = txt.finalColor();
  if (color.a <= 0.001f) return;
  Affine2 m = rt->localToCanvas();
  Emitter e{verts_, m, rt->localRect()};
  glyphs_.clear();
  font->layout(txt.text, txt.fontSize, e.rect, txt.alignment, txt.wrap, glyphs_);
  Vec4 shape{float(kGlyph), 0, 0, 0};
  if (txt.shadowColor.a > 0.001f) {
    // The shadow also takes the text's alpha, so both fade together.
    uint32_t sc = packColor(txt.shadowColor * Vec4(1, 1, 1, color.a));
    // All shadows go in before any letter, so none falls on top of a neighbouring glyph.
    for (const GlyphQuad& g : glyphs_) e.quad(g.min + txt.shadowOffset, g.max + txt.shadowOffset, g.uvMin, g.uvMax, sc, shape);
  }
  uint32_t c = packColor(color);
  for (const GlyphQuad& g : glyphs_) e.quad(g.min, g.max, g.uvMin, g.uvMax, c, shape);
}

void UiRenderer::addTree(const Transform& t) {
  const GameObject& go = t.gameObject();
  // An inactive object hides its whole subtree, while a disabled component below hides only
  // itself.
  if (!go.activeSelf() || go.isDestroying()) return;
  for (Component* c : go.components()) {
    if (auto* img = dynamic_cast<Image*>(c)) {
      if (img->enabled()) addImage(*img);
    } else if (auto* txt = dynamic_cast<Text*>(c)) {
      if (txt->enabled()) addText(*txt);
    }
  }
  for (const Transform* ch : t.children()) addTree(*ch);
}

// Returns the index into the programs array in flush. Text is tested first, so a glyph goes to the
// text program whatever its fill.
int UiRenderer::variantOf(const Vertex& v) const {
  if (v.shape.x > 0.5f && v.shape.x < 1.5f) return 1;
  return v.fill.y > 0.5f ? 2 : 0;
}

void UiRenderer::flush(const Mat4& matrix, FrameStats& stats) {
  if (verts_.empty()) return;
  ensureFontTexture();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTex_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Replacing the whole store lets the driver hand out fresh memory while earlier canvases' draws
  // may still be reading the old one.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * sizeof(Vertex)), verts_.data(), GL_STREAM_DRAW);
  Shader* programs[3] = {&shapes_, &text_, &filled_};
  // Consecutive triangles of one variant are one draw; the order is kept.
  size_t start = 0;
  // Triangles shape, shape, text, shape become three draws: vertices 0-5, 6-8 and 9-11. Grouping
  // both shape runs would save a draw but could put the last shape under the text.
  while (start < verts_.size()) {
    int v = variantOf(verts_[start]);
    // Vertices are appended in whole triangles of one kind, so the first vertex speaks for all
    // three.
    size_t end = start + 3;
    while (end < verts_.size() && variantOf(verts_[end]) == v) end += 3;
    end = std::min(end, verts_.size());
    const Shader& p = *programs[v];
    p.use();
    glUniformMatrix4fv(p.uniform("uMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    if (v == 1) glUniform1i(p.uniform("uFont"), 0);
    glDrawArrays(GL_TRIANGLES, GLint(start), GLsizei(end - start));
    ++stats.drawCalls;
    start = end;
  }
  glBindVertexArray(0);
  stats.triangles += int(verts_.size() / 3);
  verts_.clear();
}

void UiRenderer::drawWorld(const Mat4& viewProj, const Vec3& camPos, FrameStats& stats) {
  static std::vector<Canvas*> canvases;
  Canvas::collect(canvases);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it adds up as coverage: 0.5 over an opaque pixel gives 0.5 +
  // 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The elements of a canvas share one plane; depth written by one could hide those painted over
  // it.
  glDepthMask(GL_FALSE);
  // The mirroring below reverses the winding of the triangles, and culling could then drop them.
  glDisable(GL_CULL_FACE);
  for (Canvas* c : canvases) {
    if (c->mode != CanvasMode::World) continue;
    addTree(c->transform());
    Mat4 m = c->canvasToWorld();
    // Seen from behind, a canvas is drawn mirrored back so it still reads
    // left to right (a health bar turned with lookAt toward the viewer).
    Vec3 forward = c->transform().forward();
    if (glm::dot(forward, c->transform().position() - camPos) < 0.0f) {
      float w = c->size().x;
      // Maps x to w - x: on a canvas 200 wide, 0 goes to 200 and 200 to 0, so it stays in its own
      // rect.
      m = m * glm::translate(Mat4(1.0f), Vec3{w, 0, 0}) * glm::scale(Mat4(1.0f), Vec3{-1, 1, 1});
    }
    flush(viewProj * m, stats);
  }
  // A depth mask left off would also stop glClear from clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

void UiRenderer::drawScreen(Vec2 pixels, FrameStats& stats) {
  static std::vector<Canvas*> canvases;
  Canvas::collect(canvases);
  // Screen canvases cover the world whatever depth it left behind.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (Canvas* c : canvases) {
    if (c->mode != CanvasMode::Screen) continue;
    // The canvas size in its own units: 1920 x 1080 pixels at scale 1.5 are 1280 x 720. The
    // projection puts the origin at the bottom left with y up.
    Vec2 size = pixels / c->scaleFactor();
    addTree(c->transform());
    flush(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f), stats);
  }
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

void UiRenderer::drawOverlay(std::string_view text, Vec2 pixels) {
  Font* font = Font::ui();
  if (!font) return;
  Affine2 id(1.0f);
  float size = 18.0f;
  // y points up, so the top is measured down from the height: at 1080 pixels the box runs from y =
  // 992.8 to 1072.
  Rect box{{8, pixels.y - 8 - size * 4.4f}, {380, pixels.y - 8}};
  Emitter e{verts_, id, box};
  e.field(box.min, box.max, packColor(Vec4{0, 0, 0, 0.6f}), kRoundRect, 6, 0);
  glyphs_.clear();
  Rect inner{box.min + Vec2{8, 4}, box.max - Vec2{8, 4}};
  font->layout(text, size, inner, TextAnchor::UpperLeft, false, glyphs_);
  for (const GlyphQuad& g : glyphs_) e.quad(g.min, g.max, g.uvMin, g.uvMax, packColor(Vec4{0.8f, 1, 0.8f, 1}), Vec4{1, 0, 0, 0});
  // The overlay's own draw calls and triangles go here, which keeps them out of the frame's
  // figures.
  FrameStats ignored;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  flush(glm::ortho(0.0f, pixels.x, 0.0f, pixels.y, -1.0f, 1.0f), ignored);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace eng
