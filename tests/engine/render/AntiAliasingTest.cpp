// Anti-aliasing by a multisampled target: switched on, the same frame's
// edges blend with what lies behind them and nothing else changes; switched
// off, the frame is drawn straight into the window again. It draws, so its
// name ends in "_render" (run with the drawing tests).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "tests/DrawingTests.h"

namespace {

std::vector<unsigned char> frame(eng::Display& d) {
  d.presentFrame();
  const eng::Vec2 size = d.drawableSize();
  std::vector<unsigned char> px(size_t(size.x) * size_t(size.y) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, int(size.x), int(size.y), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

size_t differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  size_t n = 0;
  for (size_t i = 0; i + 3 < a.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(a[i + c]) - int(b[i + c])) > 8) {
        ++n;
        break;
      }
  return n;
}

TEST(AntiAliasing, TheMultisampledTargetSoftensEdgesOnlyAndSwitchesAtOnce_render) {
  eng::Engine engine;
  eng::DisplayOptions o;
  o.window = false;
  o.drawOffscreen = true;
  o.width = 320;
  o.height = 180;
  auto display = eng::Display::open(engine, o);
  TRIMORPH_REQUIRE_DRAWING(display, "no offscreen GL here");
  if (display->maxSamples() < 2) GTEST_SKIP() << "the driver offers no multisampling";
  auto& cam = engine.create("Cam");
  cam.transform().setPosition({0, 0, -6});
  cam.addComponent<eng::Camera>();
  engine.create("Sun").addComponent<eng::DirectionalLight>();
  // A bright box turned on its corner: long slanted edges against the sky.
  auto& box = engine.create("Box");
  box.transform().setEulerAngles({0, 0, 30});
  box.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({2, 2, 2}), eng::Material{{1, 1, 1, 1}});
  box.getComponent<eng::MeshRenderer>()->material.emission = {1, 1, 1};
  engine.frame(0.016f);

  const auto plain = frame(*display);
  EXPECT_EQ(display->drawnSamples(), 1);
  EXPECT_EQ(differing(plain, frame(*display)), 0u) << "a frame drawn twice is the same";

  display->setSamples(4);
  const long long before = display->resolvedFrames();
  const auto smooth = frame(*display);
  EXPECT_GE(display->drawnSamples(), 2) << "the target really holds several samples a pixel";
  EXPECT_EQ(display->resolvedFrames(), before + 1);
  // The box's outline is some 4 x 2.3 units across 180 pixels for 6 units:
  // its edges cross a few hundred pixels, and only those change.
  const size_t changed = differing(plain, smooth);
  EXPECT_GT(changed, 100u);
  EXPECT_LT(changed, 1500u);

  display->setSamples(0);
  EXPECT_EQ(differing(plain, frame(*display)), 0u) << "off again at once";
  EXPECT_EQ(display->drawnSamples(), 1);
  display.reset();
  eng::Canvas::setScreenSize({1280, 720});
}

}  // namespace
