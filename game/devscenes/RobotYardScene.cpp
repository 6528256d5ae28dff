/*
 * Builds the yard in stages split by co_yield: systems, light and ground first, then the crates,
 * then the robot. The ground and crates get a collider and a mesh of the same size, so what is
 * seen is what is hit. The HUD canvas is made before the robot because the rig builder takes both.
 */
#include "game/devscenes/RobotYardScene.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Icons.h"
#include "game/scenes/RobotRig.h"
#include "game/gameplay/Tags.h"

namespace game {

eng::BuildSteps buildRobotYardScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  eng::installPhysics(e);
  eng::installAnimation(e);
  eng::installParticles(e);
  icons::registerIcons();
  // The environment is shared, so fog set by another scene would otherwise stay on here.
  eng::Environment::current() = eng::Environment{};

  eng::GameObject& sun = e.create("Sun");
  sun.transform().setEulerAngles({50, -30, 0});
  sun.addComponent<eng::DirectionalLight>();

  eng::GameObject& ground = e.create("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<eng::BoxCollider>().setSize({300, 1, 300});
  ground.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({300, 1, 300}, eng::Vec4{0.42f, 0.5f, 0.32f, 1}));
  co_yield 0.3f;

  // Crates in rows ahead of the robot.
  for (int i = 0; i < 12; ++i) {
    eng::GameObject& crate = e.create("Crate" + std::to_string(i + 1));
    // Sizes cycle through 1.5, 2.1 and 2.7 m.
    const float size = 1.5f + float(i % 3) * 0.6f;
    // Four columns and three rows; half the size as height rests each crate on the ground. Crate 6
    // (i = 5) has size 2.7 and stands at (-3.5, 1.35, 23).
    crate.transform().setPosition({float(i % 4) * 7.0f - 10.5f, size * 0.5f, 14.0f + float(i / 4) * 9.0f});
    crate.transform().setEulerAngles({0, float(i) * 17.0f, 0});
    crate.addComponent<eng::BoxCollider>().setSize(eng::Vec3(size));
    crate.addComponent<eng::MeshRenderer>(eng::prim::boxMesh(eng::Vec3(size), eng::Vec4{0.55f, 0.42f, 0.26f, 1}));
  }
  co_yield 0.6f;

  eng::GameObject& hud = eng::ui::canvas("HUD").gameObject();
  eng::GameObject& body = e.create("RobotBody");
  body.setTag(tags::kPlayer);
  buildRobotRig(body, hud);
}

}  // namespace game
