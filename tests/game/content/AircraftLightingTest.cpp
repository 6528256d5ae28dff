// The enemy aircraft drawn in the map's own light, from where the player
// meets them: above, level and below (the robot looks up at them, the plane
// chases them). Their pixels are found by drawing the same view without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "game/content/Models.h"
#include "game/scenes/GameMap.h"
#include "tests/DrawingTests.h"

namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
};

Frame grab(eng::Engine& engine, eng::Display& display) {
  engine.frame(0.016f);
  eng::Vec2 size = display.drawableSize();
  Frame f{int(size.x), int(size.y), {}};
  display.renderer().render(f.w, f.h);
  f.rgba.resize(size_t(f.w) * size_t(f.h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, f.w, f.h, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
  return f;
}

// Mean brightness (0..255, the mean of the three channels) of the pixels
// where `with` differs from `without`, and how many there are.
std::pair<double, size_t> meanWhereChanged(const Frame& with, const Frame& without) {
  double sum = 0;
  size_t n = 0;
  for (size_t p = 0; p + 3 < with.rgba.size(); p += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(with.rgba[p + c]) - int(without.rgba[p + c]));
    if (d < 12) continue;
    sum += (with.rgba[p] + with.rgba[p + 1] + with.rgba[p + 2]) / 3.0;
    ++n;
  }
  return {n ? sum / double(n) : 0.0, n};
}

TEST(AircraftLighting, EnemyJetsShowTheirShapeAgainstTheSky_render) {
  eng::Engine engine;
  eng::DisplayOptions o;
  o.window = false;
  o.width = 320;
  o.height = 180;
  auto display = eng::Display::open(engine, o);
  TRIMORPH_REQUIRE_DRAWING(display, "no offscreen GL here");

  game::MapData map;
  std::string error;
  ASSERT_TRUE(game::loadMap(map, error)) << error;
  eng::Environment& env = eng::Environment::current();
  env.fogStart = map.fogStart;
  env.fogEnd = map.fogEnd;
  eng::GameObject& sun = engine.create("Sun");
  sun.transform().setEulerAngles(map.sunEuler);
  sun.addComponent<eng::DirectionalLight>().intensity = map.sunIntensity;

  eng::GameObject& cam = engine.create("Cam");
  cam.addComponent<eng::Camera>();
  eng::GameObject& jet = game::models::enemyPlane();
  jet.transform().setPosition({0, 60, 0});

  struct View {
    const char* name;
    eng::Vec3 eye;
  } views[] = {{"from below", {-6, 48, -14}}, {"from behind", {1.5f, 61.5f, -11}}, {"from above", {8, 72, -12}}};
  std::vector<double> means;
  for (const View& v : views) {
    cam.transform().setPosition(v.eye);
    cam.transform().lookAt(jet.transform().position());
    jet.setActive(true);
    Frame with = grab(engine, *display);
    jet.setActive(false);
    Frame without = grab(engine, *display);
    auto [mean, pixels] = meanWhereChanged(with, without);
    ASSERT_GT(pixels, 400u) << v.name;
    means.push_back(mean);
  }
  // Undersides see only light thrown up from the ground, yet a jet overhead
  // must still show its shape and colour: not a black cut-out (it was 35 of
  // 255, a quarter of its sunlit top).
  const double below = means[0], behind = means[1], above = means[2];
  EXPECT_GT(below, 70.0);
  EXPECT_GT(below, 0.5 * above);
  EXPECT_GT(behind, 0.5 * above);
}

}  // namespace
