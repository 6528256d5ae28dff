#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace eng {
namespace {

// A scene may add an object's collider before its rigid body, or add a body
// to an object that already collides: either way the body must own it.
TEST(ColliderOrder, ColliderAddedBeforeItsBodyJoinsTheBody) {
  Log::setEcho(false);
  Engine e;
  installPhysics(e);
  GameObject& ground = e.create("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().setSize({20, 1, 20});
  GameObject& crate = e.create("crate");
  crate.transform().setPosition({0, 3, 0});
  crate.addComponent<BoxCollider>().setSize({1, 1, 1});
  e.frame(0.02f);  // built as static scenery first
  auto& body = crate.addComponent<Rigidbody>();
  GameObject& late = e.create("late");
  late.transform().setPosition({3, 3, 0});
  late.addComponent<SphereCollider>().setRadius(0.5f);
  late.addComponent<Rigidbody>();
  for (int i = 0; i < 120; ++i) e.frame(0.02f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);  // fell and rests on the ground
  EXPECT_NEAR(late.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(body.velocity()), 0.05f);
}

}  // namespace
}  // namespace eng
