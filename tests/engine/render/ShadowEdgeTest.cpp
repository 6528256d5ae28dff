// The edge of a shadow close to the camera: a wall just behind the camera
// throws its shadow over the ground in the lower part of the frame, as the
// radar hill does where mission 7 starts. The edge is a straight line in the
// world, so on screen it must be one too, not a staircase of shadow texels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "tests/DrawingTests.h"

namespace {

// Per column, the row (from the bottom, with a fraction) where the ground
// turns from shadow to sunlight: where the green channel crosses the middle
// of the two levels. NaN where the column does not cross once.
std::vector<double> edgeRows(const std::vector<unsigned char>& rgba, int w, int h, int lit, int dark) {
  std::vector<double> rows(size_t(w), std::nan(""));
  const double mid = 0.5 * (lit + dark);
  for (int x = 0; x < w; ++x) {
    auto g = [&](int y) { return double(rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 1]); };
    for (int y = 1; y < h / 2; ++y)
      if (g(y - 1) < mid && g(y) >= mid) {
        rows[size_t(x)] = y - 1 + (mid - g(y - 1)) / (g(y) - g(y - 1));
        break;
      }
  }
  return rows;
}

TEST(ShadowEdge, ANearShadowEdgeIsStraight_render) {
  eng::Engine engine;
  eng::DisplayOptions o;
  o.window = false;
  o.width = 1280;
  o.height = 720;
  auto display = eng::Display::open(engine, o);
  TRIMORPH_REQUIRE_DRAWING(display, "no offscreen GL here");

  auto& sun = engine.create("Sun");
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addComponent<eng::DirectionalLight>().intensity = 1.05f;
  auto& ground = engine.create("Ground");
  ground.transform().setPosition({0, -0.1f, 0});
  ground.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({200, 0.2f, 200}), eng::Material{{0.45f, 0.62f, 0.35f, 1}})
      .castShadows = false;
  auto& wall = engine.create("Wall");
  wall.transform().setPosition({0, 4, -16});
  wall.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({60, 8, 30}), eng::Material{{0.5f, 0.5f, 0.5f, 1}});
  auto& cam = engine.create("Cam");
  cam.transform().setPosition({0, 4.25f, 0});
  cam.transform().setEulerAngles({20, 0, 0});
  cam.addComponent<eng::Camera>();

  engine.frame(0.016f);
  const int w = o.width, h = o.height;
  display->renderer().render(w, h);
  std::vector<unsigned char> rgba(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  auto green = [&](int x, int y) { return int(rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 1]); };
  const int dark = green(w / 2, 2), lit = green(w / 2, h / 2 - 2);
  ASSERT_GT(lit - dark, 40) << "the bottom of the frame should lie in the wall's shadow, the middle in sunlight";

  // A straight line through the crossings (least squares), and how far the
  // crossings stray from it.
  std::vector<double> rows = edgeRows(rgba, w, h, lit, dark);
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int n = 0;
  for (int x = w / 10; x < w - w / 10; ++x) {
    const double y = rows[size_t(x)];
    ASSERT_FALSE(std::isnan(y)) << "column " << x << " crosses the edge more than once or never";
    sx += x, sy += y, sxx += double(x) * x, sxy += x * y;
    ++n;
  }
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx), at0 = (sy - slope * sx) / n;
  double worst = 0, sq = 0;
  for (int x = w / 10; x < w - w / 10; ++x) {
    const double off = std::abs(rows[size_t(x)] - (at0 + slope * x));
    worst = std::max(worst, off);
    sq += off * off;
  }
  // One compare per pixel drew teeth of 3 px (worst 1.5 px off the line,
  // 0.69 px on average); the edge may wander, not saw.
  EXPECT_LT(worst, 1.1);
  EXPECT_LT(std::sqrt(sq / n), 0.55);
}

}  // namespace
