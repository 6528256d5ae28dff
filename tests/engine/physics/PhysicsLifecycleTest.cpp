// Objects, bodies and colliders coming and going in every order while the
// world steps and answers queries: nothing may dangle (run under the sanitizers).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

namespace eng {
namespace {

// Switches things off and destroys things from inside contact callbacks.
class Vandal : public Script<Vandal> {
 public:
  void onCollisionEnter(const Collision& c) override {
    if (++hits % 3 == 0) c.gameObject->setActive(false);
    if (hits % 5 == 0) engine().destroy(*c.gameObject);
    if (hits % 7 == 0)
      if (auto* col = gameObject().getComponent<Collider>()) col->setEnabled(!col->enabled());
  }
  void onTriggerEnter(Collider& other) override {
    if (++hits % 2 == 0) other.setEnabled(false);
  }
  int hits = 0;
};

TEST(PhysicsLifecycleTest, RandomComingsAndGoingsLeaveNothingDangling) {
  Log::setEcho(false);
  Engine engine;
  installPhysics(engine);
  GameObject& floor = engine.create("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().setSize({40, 1, 40});
  uint32_t seed = 7;
  auto rnd = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  std::vector<Ref<GameObject>> objects;
  GameObject& tmpl = engine.createTemplate("Crate");
  tmpl.addComponent<Rigidbody>();
  tmpl.addComponent<BoxCollider>();
  tmpl.addComponent<Vandal>();
  GameObject& trigger = engine.create("Zone");
  trigger.addComponent<BoxCollider>().setSize({6, 6, 6});
  trigger.getComponent<BoxCollider>()->setTrigger(true);
  trigger.addComponent<Vandal>();
  for (int round = 0; round < 600; ++round) {
    const Vec3 at{static_cast<float>(rnd(20) - 10), static_cast<float>(1 + rnd(5)), static_cast<float>(rnd(20) - 10)};
    GameObject* pick = nullptr;
    if (!objects.empty()) pick = objects[static_cast<size_t>(rnd(static_cast<int>(objects.size())))].get();
    switch (rnd(12)) {
      case 0: objects.push_back(&engine.instantiate(tmpl, at, Quat(1, 0, 0, 0))); break;
      case 1: {  // a body with pieces on children
        GameObject& root = engine.create("Truck");
        root.transform().setPosition(at);
        root.addComponent<Rigidbody>().setMass(3);
        GameObject& part = engine.create("Part", &root.transform());
        part.transform().setLocalPosition({0, 0.5f, 1});
        part.addComponent<CapsuleCollider>().setAxis(Axis::Z);
        engine.create("Sensor", &root.transform()).addComponent<SphereCollider>().setTrigger(true);
        objects.push_back(&root);
        break;
      }
      case 2: if (pick) engine.destroy(*pick); break;
      case 3: if (pick) pick->setActive(!pick->activeSelf()); break;
      case 4:
        if (pick)
          if (auto* rb = pick->getComponent<Rigidbody>()) engine.destroy(*rb);
        break;
      case 5:
        if (pick)
          if (auto* c = pick->getComponentInChildren<Collider>(true)) c->setEnabled(!c->enabled());
        break;
      case 6:
        if (pick)
          if (auto* c = pick->getComponentInChildren<CapsuleCollider>(true)) c->setHeight(0.5f + rnd(30) * 0.1f);
        break;
      case 7:
        if (pick)
          if (auto* rb = pick->getComponent<Rigidbody>()) rb->setKinematic(!rb->isKinematic());
        break;
      case 8:
        if (pick && pick->transform().childCount() > 0) pick->transform().child(0)->setParent(nullptr);
        break;
      case 9:
        if (pick) pick->transform().setPosition(at);
        break;
      case 10:
        if (pick) pick->setLayer(rnd(4));
        break;
      default: break;
    }
    engine.frame(0.02f);
    RaycastHit hit;
    if (Physics::raycast(at + Vec3(0, 10, 0), {0, -1, 0}, hit)) {
      ASSERT_NE(hit.gameObject(), nullptr);
      EXPECT_TRUE(isFinite(hit.point));
    }
    Physics::sphereCast(at, 0.3f, {1, 0, 0}, hit, 5.0f);
  }
  // Everything still live is where physics put it, and finite.
  for (const auto& r : objects) {
    if (GameObject* g = r.get()) {
      EXPECT_TRUE(isFinite(g->transform().position()));
    }
  }
}

// A body switched off and on again (a reused copy) enters Bullet's world once
// with the shape it had, and only a changed collider gets a new shape.
TEST(PhysicsLifecycleTest, ABodySwitchedOnAgainKeepsItsShapeAndFallsAsBefore) {
  Log::setEcho(false);
  Engine engine;
  installPhysics(engine);
  GameObject& floor = engine.create("Floor");
  floor.transform().setPosition({0, -0.5f, 0});
  floor.addComponent<BoxCollider>().setSize({40, 1, 40});
  GameObject& ball = engine.create("Ball");
  ball.transform().setPosition({0, 5, 0});
  auto& sphere = ball.addComponent<SphereCollider>();
  sphere.setRadius(0.5f);
  auto& body = ball.addComponent<Rigidbody>();
  engine.frame(0.02f);
  const btCollisionShape* shape = body.bulletBody()->getCollisionShape();
  ball.setActive(false);
  engine.frame(0.02f);
  ball.transform().setPosition({0, 5, 0});
  ball.setActive(true);
  ASSERT_NE(body.bulletBody(), nullptr);
  EXPECT_EQ(body.bulletBody()->getCollisionShape(), shape);
  for (int i = 0; i < 150; ++i) engine.frame(0.02f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);  // it fell and rests on the floor
  sphere.setRadius(0.25f);
  engine.frame(0.02f);
  EXPECT_NE(body.bulletBody()->getCollisionShape(), shape);
  for (int i = 0; i < 50; ++i) engine.frame(0.02f);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.05f);
}

// Bullet's small blocks come back for reuse once a world exists: the next
// block of a size is the one just freed; every block keeps Bullet's alignment,
// and large or over-aligned ones are served too.
TEST(PhysicsLifecycleTest, BulletBlocksAreRecycled) {
  Engine engine;
  installPhysics(engine);
  for (size_t size : {size_t(8), size_t(100), size_t(1024), size_t(5000)}) {
    void* a = btAlignedAlloc(size, 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << size;
    std::memset(a, 0xab, size);
    btAlignedFree(a);
    void* b = btAlignedAlloc(size, 16);
#if !defined(__SANITIZE_ADDRESS__)  // sanitizer builds keep Bullet's own allocator
    if (size <= 1024) {
      EXPECT_EQ(a, b) << size;
    }
#endif
    btAlignedFree(b);
  }
  void* wide = btAlignedAlloc(200, 64);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
  btAlignedFree(wide);
}

}  // namespace
}  // namespace eng
