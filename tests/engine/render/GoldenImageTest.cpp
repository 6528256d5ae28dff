// Small scenes drawn offscreen and compared with reference images kept in
// golden/. Mesa's software GL draws the same pixels everywhere, so the
// comparison is tight but tolerant of a few edge pixels. Set
// TRIMORPH_UPDATE_GOLDEN=1 to write new references after a wanted change
// (and look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "engine/core/Engine.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/UiBuilder.h"
#include "tests/DrawingTests.h"

namespace {

namespace fs = std::filesystem;

fs::path goldenDir() { return fs::path(__FILE__).parent_path() / "golden"; }

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  bool load(const fs::path& p) {
    int n = 0;
    unsigned char* d = stbi_load(p.string().c_str(), &w, &h, &n, 4);
    if (!d) return false;
    rgba.assign(d, d + size_t(w) * size_t(h) * 4);
    stbi_image_free(d);
    return true;
  }
};

class GoldenImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::DisplayOptions o;
    o.window = false;
    o.width = 384;
    o.height = 216;
    display = eng::Display::open(engine, o);
    TRIMORPH_REQUIRE_DRAWING(display, "no offscreen GL here");
  }
  void TearDown() override {
    display.reset();
    eng::Canvas::setScreenSize({1280, 720});
  }

  // Renders, then compares with golden/<name>.png: at most 0.5% of the pixels
  // may differ by more than 24 in a channel, and the mean difference must stay
  // under 1.5.
  void check(const std::string& name) {
    fs::path out = fs::temp_directory_path() / ("trimorph-" + name + ".png");
    ASSERT_TRUE(display->screenshot(out.string()));
    fs::path ref = goldenDir() / (name + ".png");
    if (const char* u = std::getenv("TRIMORPH_UPDATE_GOLDEN"); u && *u == '1') {
      fs::copy_file(out, ref, fs::copy_options::overwrite_existing);
      GTEST_SKIP() << "wrote " << ref;
    }
    Picture got, want;
    ASSERT_TRUE(got.load(out));
    ASSERT_TRUE(want.load(ref)) << "missing reference " << ref;
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    size_t bad = 0;
    double sum = 0;
    for (size_t i = 0; i < got.rgba.size(); ++i) {
      int d = std::abs(int(got.rgba[i]) - int(want.rgba[i]));
      sum += d;
      if (d > 24) ++bad;
    }
    size_t pixels = size_t(got.w) * size_t(got.h);
    EXPECT_LE(bad, pixels / 200) << name << ": see " << out;
    EXPECT_LT(sum / double(got.rgba.size()), 1.5) << name << ": see " << out;
  }

  eng::Engine engine;
  std::unique_ptr<eng::Display> display;
};

eng::MeshPtr wedge() {
  eng::MeshBuilder b;
  eng::prim::wedge(b, eng::Vec3{0}, {1.6f, 1, 1.2f}, eng::Vec4{1}, 0.2f);
  return b.build();
}

// Lit, shadowed primitives on a ground under the sky gradient with fog.
void buildLitPrimitives(eng::Engine& engine) {
  auto& cam = engine.create("Cam");
  cam.transform().setPosition({0, 4, -9});
  cam.transform().setEulerAngles({18, 0, 0});
  cam.addComponent<eng::Camera>();
  auto& sun = engine.create("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<eng::DirectionalLight>();
  auto add = [&](eng::MeshPtr m, eng::Vec3 at, eng::Vec4 color) {
    auto& go = engine.create("Shape");
    go.transform().setPosition(at);
    go.addComponent<eng::MeshRenderer>(std::move(m), eng::Material{color});
    return &go;
  };
  add(eng::prim::boxMesh({40, 0.2f, 40}), {0, -0.1f, 10}, {0.45f, 0.62f, 0.35f, 1})
      ->getComponent<eng::MeshRenderer>()->castShadows = false;
  add(eng::prim::boxMesh({1.5f, 1.5f, 1.5f}), {-2.5f, 0.75f, 2}, {0.85f, 0.25f, 0.2f, 1});
  add(eng::prim::sphereMesh(1.0f, 10), {0, 1, 3}, {0.9f, 0.9f, 0.92f, 1});
  add(eng::prim::cylinderMesh(0.7f, 2.0f, 8), {2.6f, 1, 2}, {0.25f, 0.45f, 0.85f, 1});
  add(eng::prim::coneMesh(0.8f, 1.8f, 7), {1.2f, 0.9f, 6}, {0.95f, 0.7f, 0.2f, 1});
  add(eng::prim::capsuleMesh(0.5f, 2.0f, 8), {-1.2f, 1, 6}, {0.6f, 0.3f, 0.8f, 1});
  auto* glowing = add(eng::prim::boxMesh({0.6f, 0.6f, 0.6f}), {-3.5f, 2.5f, 5}, {0.1f, 0.1f, 0.1f, 1});
  glowing->getComponent<eng::MeshRenderer>()->material.emission = {0.2f, 0.9f, 1.0f};
  // a mirrored object (negative scale) still shows its outside, turned
  add(wedge(), {3.4f, 0.5f, -1}, {0.9f, 0.9f, 0.3f, 1})->transform().setLocalScale({1, 1, -1});
  auto* hidden = add(eng::prim::boxMesh({3, 3, 3}), {0, 1.5f, 0}, {1, 0, 1, 1});
  hidden->setActive(false);  // inactive objects are not drawn
}

TEST_F(GoldenImageTest, LitPrimitivesWithShadows) {
  buildLitPrimitives(engine);
  engine.frame(0.016f);
  check("lit_primitives");
}

// The phone's path: an OpenGL ES 3.0 context (the desktop's ES driver, asked
// for with TRIMORPH_GLES=1) compiles the same shaders as ES and draws the
// same picture as desktop GL.
class GoldenImageOnEsTest : public GoldenImageTest {
 protected:
  void SetUp() override {
    setenv("TRIMORPH_GLES", "1", 1);
    GoldenImageTest::SetUp();
  }
  void TearDown() override {
    GoldenImageTest::TearDown();
    unsetenv("TRIMORPH_GLES");
  }
};

TEST_F(GoldenImageOnEsTest, LitPrimitivesWithShadows) {
  ASSERT_TRUE(eng::gl::isEs());
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
  buildLitPrimitives(engine);
  engine.frame(0.016f);
  check("lit_primitives");
}

// Screen UI: panels, a sprite, horizontal and radial fills, a slider and text.
TEST_F(GoldenImageTest, ScreenCanvasWidgets) {
  auto& canvas = eng::ui::canvas("UI");
  auto& c = canvas.gameObject();
  eng::ui::image(c, "Back", {0.5f, 0.5f}, {0, 0}, {1280, 720}, {0.15f, 0.2f, 0.3f, 1});
  eng::ui::image(c, "Panel", {0, 1}, {40, -40}, {560, 300}, {0.9f, 0.9f, 0.95f, 0.9f}, "Panel");
  eng::ui::text(c, "Title", {0, 1}, {60, -60}, {520, 120}, "Mission 1\nReady?", 56, {0.1f, 0.1f, 0.1f, 1},
                eng::TextAnchor::UpperLeft);
  auto& bar = eng::ui::image(c, "Bar", {0, 0}, {40, 60}, {600, 60}, {0.9f, 0.5f, 0.1f, 1});
  bar.fillMethod = eng::FillMethod::Horizontal;
  bar.setFillAmount(0.3f);
  auto& ring = eng::ui::image(c, "Ring", {1, 1}, {-60, -60}, {260, 260}, {0.3f, 0.9f, 1, 1}, "Circle");
  ring.fillMethod = eng::FillMethod::Radial360;
  ring.setFillAmount(0.625f);
  auto& s = eng::ui::slider(c, "Health", {1, 0}, {-60, 80}, {480, 60}, {0.3f, 0.9f, 0.3f, 1});
  s.setValue(0.75f);
  eng::ui::stick(c, "Stick", {0.5f, 0}, {0, 40}, 240);
  engine.frame(0.016f);
  check("screen_widgets");
}

// A world canvas in the scene, drawn over the meshes, from either side.
TEST_F(GoldenImageTest, WorldCanvasHealthBar) {
  auto& cam = engine.create("Cam");
  cam.transform().setPosition({0, 1.5f, -4});
  cam.addComponent<eng::Camera>();
  engine.create("Sun").addComponent<eng::DirectionalLight>().transform().setEulerAngles({45, 30, 0});
  auto& target = engine.create("Target");
  target.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({1, 2, 1}), eng::Material{{0.5f, 0.55f, 0.3f, 1}});
  target.transform().setPosition({0, 1, 0});
  eng::Canvas& wc = eng::ui::worldCanvas("Bar", target.transform(), {200, 30}, 0.01f);
  wc.transform().setLocalPosition({0, 1.4f, 0});
  eng::ui::slider(wc.gameObject(), "healthSlider", {0.5f, 0.5f}, {0, 0}, {200, 30}, {0.9f, 0.15f, 0.15f, 1})
      .setValue(0.4f);
  engine.frame(0.016f);
  check("world_canvas");
  // Turned to face the camera the other way (lookAt): it still reads left to right.
  wc.transform().lookAt(cam.transform().position());
  engine.frame(0.016f);
  check("world_canvas");
}

}  // namespace
