/*
 * Checks the matrix a mesh renderer draws with and the static registry that lists the renderers,
 * without opening a display. The first test lets a body fall, then compares the matrices of its
 * own renderer and a child's with the pose the rigidbody reports. The second counts registry
 * entries relative to a starting size, so renderers that already exist do not matter.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {

void expectNear(const eng::Mat4& a, const eng::Mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << c << "," << r;
}

// A falling body drawn between physics steps: its own renderer and a part's
// renderer below it follow the body's interpolated pose, not the last step's.
TEST(MeshRenderer, PartsOfAnInterpolatingBodyDrawAtItsInterpolatedPose) {
  eng::Engine engine;
  eng::installPhysics(engine);
  auto& body = engine.create("Body");
  body.transform().setPosition({0, 10, 0});
  auto& rb = body.addComponent<eng::Rigidbody>();
  body.addComponent<eng::SphereCollider>();
  rb.interpolation = eng::Interpolation::Interpolate;
  auto& own = body.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({1, 1, 1}));
  auto& part = engine.create("Arm", &body.transform());
  part.transform().setLocalPosition({1, 0.5f, 0});
  auto& arm = part.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({0.2f, 1, 0.2f}));
  // Seven frames make 0.091 s. The assert below guards the test: if the drawn pose matched the
  // transform, the later comparisons could not tell an interpolated pose from a plain one.
  for (int i = 0; i < 7; ++i) engine.frame(0.013f);  // frames that fall between steps
  eng::Mat4 pose = rb.drawMatrix();
  ASSERT_GT(glm::length(eng::Vec3(pose[3]) - body.transform().position()), 1e-4f)
      << "the frame should fall between two steps";
  expectNear(own.drawMatrix(), pose);
  // The arm has no rotation or scale of its own, so its offset from the body is a pure
  // translation.
  expectNear(arm.drawMatrix(), pose * glm::translate(eng::Mat4(1), eng::Vec3{1, 0.5f, 0}));

  // No frame runs after this change, so drawMatrix must heed the setting at the moment it is
  // called.
  rb.interpolation = eng::Interpolation::None;
  expectNear(arm.drawMatrix(), part.transform().localToWorld());
}

TEST(MeshRenderer, RegistryForgetsDestroyedRenderersAndSkipsNothingLive) {
  eng::Engine engine;
  size_t before = eng::MeshRenderer::all().size();
  auto& a = engine.create("A");
  a.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({1, 1, 1}));
  auto& tmpl = engine.createTemplate("T");
  tmpl.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({1, 1, 1}));
  engine.instantiate(tmpl, eng::Vec3{0}, eng::Quat{1, 0, 0, 0});
  // Three more: A, the template itself and the instance made from it. A template's renderer is
  // listed too.
  EXPECT_EQ(eng::MeshRenderer::all().size(), before + 3);
  engine.destroy(a);
  engine.frame(0.016f);
  EXPECT_EQ(eng::MeshRenderer::all().size(), before + 2);
  for (const eng::MeshRenderer* r : eng::MeshRenderer::all()) EXPECT_NE(&r->gameObject(), &a);
}

}  // namespace
