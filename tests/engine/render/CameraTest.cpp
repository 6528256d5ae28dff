/*
 * Checks how a camera maps between world points and screen pixels, and which camera counts as the
 * main one. The projection depends on a screen size held statically by Canvas, so the fixture sets
 * it before a test and restores it afterwards for whatever runs next. One test compares projected
 * points with pixels worked out by hand; another sends pixels out as rays and projects them back.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Canvas::setScreenSize({1280, 720}); }
  void TearDown() override { eng::Canvas::setScreenSize({1280, 720}); }
  eng::Camera& camera(eng::Vec3 pos, eng::Vec3 euler, float fov = 60.0f) {
    auto& go = engine.create("Cam");
    go.transform().setPosition(pos);
    go.transform().setEulerAngles(euler);
    auto& c = go.addComponent<eng::Camera>();
    c.fieldOfView = fov;
    return c;
  }
  eng::Engine engine;
};

TEST_F(CameraTest, WorldToScreenPointOfKnownCameras) {
  // At depth 10 the view reaches 10 * 0.577 = 5.77 units above its axis, which lands on y = 720,
  // so pixel y grows upwards. Sideways the aspect ratio widens that to 5.77 * 1280 / 720 = 10.26
  // units.
  const float t30 = std::tan(30.0f * eng::kDeg2Rad);  // half of a 60 degree view
  struct Case {
    const char* what;
    eng::Vec3 pos, euler, world;
    // The distance is measured along the view axis, not straight to the point: the top edge case
    // expects 10 although its point is about 11.5 units away.
    eng::Vec3 expect;  // pixels, distance
  };
  const Case cases[] = {
      {"straight ahead is the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
      {"top edge of the view", {0, 0, 0}, {0, 0, 0}, {0, 10 * t30, 10}, {640, 720, 10}},
      {"right edge: x grows right", {0, 0, 0}, {0, 0, 0}, {10 * t30 * 1280 / 720.0f, 0, 10}, {1280, 360, 10}},
      {"a moved camera", {5, 2, -3}, {0, 0, 0}, {5, 2, 7}, {640, 360, 10}},
      {"heading 90 looks along +X", {0, 0, 0}, {0, 90, 0}, {20, 0, 0}, {640, 360, 20}},
      {"heading 90: +Z is on the left", {0, 0, 0}, {0, 90, 0}, {20, 0, 20 * t30 * 1280 / 720.0f}, {0, 360, 20}},
      {"pitch 90 looks down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, {640, 360, 10}},
      {"behind the camera reads negative", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {640, 360, -5}},
  };
  for (const Case& c : cases) {
    eng::Camera& cam = camera(c.pos, c.euler);
    eng::Vec3 s = cam.worldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.expect.x, 0.05f) << c.what;
    EXPECT_NEAR(s.y, c.expect.y, 0.05f) << c.what;
    EXPECT_NEAR(s.z, c.expect.z, 1e-3f) << c.what;
    engine.destroy(cam.gameObject());
    engine.frame(0.0f);
  }
}

TEST_F(CameraTest, ScreenRayComesBackToItsPixel) {
  eng::Canvas::setScreenSize({800, 600});
  eng::Camera& cam = camera({3, 4, 5}, {20, 130, 10}, 70);
  for (eng::Vec2 px : {eng::Vec2{0, 0}, eng::Vec2{400, 300}, eng::Vec2{799, 17}, eng::Vec2{123, 456}}) {
    eng::Ray r = cam.screenPointToRay(px);
    // Every point ahead on the ray shares one pixel, so 37 is arbitrary and s.z is left unchecked.
    eng::Vec3 s = cam.worldToScreenPoint(r.origin + r.direction * 37.0f);
    EXPECT_NEAR(s.x, px.x, 0.05f);
    EXPECT_NEAR(s.y, px.y, 0.05f);
  }
}

TEST_F(CameraTest, MainCameraIsTheDeepestActiveOne) {
  EXPECT_EQ(eng::Camera::main(), nullptr);
  eng::Camera& a = camera({0, 0, 0}, {0, 0, 0});
  eng::Camera& b = camera({0, 0, 0}, {0, 0, 0});
  // With equal depths the camera created first wins.
  EXPECT_EQ(eng::Camera::main(), &a);
  b.depth = 2;
  EXPECT_EQ(eng::Camera::main(), &b);
  b.gameObject().setActive(false);
  EXPECT_EQ(eng::Camera::main(), &a);
  a.setEnabled(false);
  EXPECT_EQ(eng::Camera::main(), nullptr);
}

}  // namespace
