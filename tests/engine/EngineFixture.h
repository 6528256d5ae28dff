// The start the test fixtures share: a fresh engine, a quiet and empty log,
// an empty in-memory store, whole frames of game time, and the physics,
// animation and flat ground most scenes of a test stand on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/ProgressStore.h"

namespace eng::testing {

// A quiet, empty log and an empty in-memory store: what one test leaves
// behind must not reach the next.
inline void freshLogAndStore() {
  Log::setEcho(false);
  Log::clear();
  Prefs::store() = ProgressStore();
}

class EngineFixture : public ::testing::Test {
 protected:
  explicit EngineFixture(float frame = 1.0f / 60.0f) : frame_(frame) { freshLogAndStore(); }

  // The physics world and the animation system, as a gameplay scene has them.
  void installPhysicsAndAnimation() {
    installPhysics(e);
    installAnimation(e);
  }
  // A flat box of ground `size` metres square, its top at y = 0.
  GameObject& flatGround(const std::string& name, float size = 200.0f) {
    GameObject& ground = e.create(name);
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({size, 1, size});
    return ground;
  }

  // Frames of the fixture's frame time for `seconds` (whole frames, rounded).
  void run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / frame_ + 0.5f); ++i) e.frame(frame_);
  }

  Engine e;

 private:
  float frame_;
};

}  // namespace eng::testing
