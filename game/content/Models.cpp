/*
 * Builds the game's 3D models in code, from boxes, wedges, cylinders and the like, as small trees
 * of named objects. Each builder makes a root under the given parent, hangs parts on it or gives
 * it a mesh directly, and returns the root for the caller to place. Moving parts have their mesh
 * drawn around the joint, so rotating the object swings it as a limb, barrel or ramp would. Shapes
 * go through one cache of meshes by key, so many copies of a model cost one mesh per shape.
 * Vehicles and figures face +Z with their left side at -X, and parts without a mesh mark points
 * such as muzzles. The ground's shape comes from a plain height function that the terrain builder
 * samples.
 */
#include "game/content/Models.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelBuilder.h"
#include "engine/render/Primitives.h"
#include "game/content/Palette.h"

namespace game::models {

using eng::GameObject;
using eng::MeshBuilder;
using eng::MeshPtr;
using eng::Transform;
using eng::Vec3;
using eng::Vec4;
namespace prim = eng::prim;
namespace pal = game::palette;

namespace {

// Meshes are made once and shared by every model that uses them.
MeshPtr mesh(const std::string& key, const std::function<void(MeshBuilder&)>& make) {
  // The key alone decides what comes back: on a hit, make is not run at all. Whatever a make
  // function captures that changes the shape must therefore be part of the key, as in "tree.0" or
  // "plane.wingL". The map lives until the program ends and keeps its meshes alive, and it has no
  // lock, so models are to be built on one thread.
  static std::map<std::string, MeshPtr> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MeshBuilder b;
  make(b);
  return cache[key] = b.build();
}

// With a parent the model joins that object's tree; with null it becomes an object of its own in
// the engine.
GameObject& root(const char* name, Transform* parent) {
  if (parent) return eng::createChild(name, parent->gameObject());
  return eng::engine().create(name);
}

// Position and angles (in degrees) are local to the parent part, so offsets add up down the chain.
GameObject& part(const char* name, GameObject& parent, Vec3 pos, Vec3 euler = Vec3{0}, MeshPtr m = nullptr,
                 eng::Material mat = {}) {
  GameObject& go = eng::createChild(name, parent);
  go.transform().setLocalPosition(pos);
  go.transform().setLocalEulerAngles(euler);
  // Without a mesh the object gets no renderer and serves only as a marked point, such as a
  // muzzle, or as a holder for children.
  if (m) go.addComponent<eng::MeshRenderer>(std::move(m), mat);
  return go;
}

// Puts the mesh on the object itself instead of a child, so scaling that object stretches the mesh
// too.
void addMesh(GameObject& go, MeshPtr m, eng::Material mat = {}) { go.addComponent<eng::MeshRenderer>(std::move(m), mat); }

// The base colour stays white and the colour times strength goes in as the light the surface gives
// off. Alpha is dropped there. Strengths above 1 push the channels past full brightness.
eng::Material glow(const Vec4& c, float strength) { return {Vec4{1}, Vec3(c) * strength}; }

// Deterministic jitter for scenery shapes (the game's own random numbers stay untouched).
float hash(int a, int b) {
  // Unsigned arithmetic wraps on overflow by definition, so the same pair gives the same value on
  // every run, negative inputs included. The result lies from 0 to 1 with both ends possible:
  // hash(0, 0) is exactly 0.
  uint32_t h = uint32_t(a) * 374761393u + uint32_t(b) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float(h ^ (h >> 16)) / 4294967295.0f;
}

// A wheel: a short cylinder turned to roll along Z.
void wheel(MeshBuilder& b, Vec3 c, float radius, float width) {
  // The turn is multiplied onto the builder's current transform and the old one put back
  // afterwards, so a wheel can be added in the middle of a larger shape without tilting what
  // follows.
  eng::Mat4 saved = b.transform();
  b.setTransform(saved * glm::translate(eng::Mat4(1), c) * glm::mat4_cast(eng::angleAxis(90, {0, 0, 1})));
  prim::cylinder(b, Vec3{0}, radius, width, 10, pal::kTyre);
  // The hub is 4 percent wider than the tyre, so its end faces stand a little outside the tyre's
  // instead of flickering in the same plane.
  prim::cylinder(b, Vec3{0}, radius * 0.55f, width * 1.04f, 6, pal::kSteel);
  b.setTransform(saved);
}

// A cylinder along Z (barrels, fuselages).
void tube(MeshBuilder& b, Vec3 c, float radius, float length, int sides, const Vec4& color, float taper = 1.0f) {
  eng::Mat4 saved = b.transform();
  // A quarter turn about X carries the cylinder's Y axis onto Z; length is therefore measured from
  // front to back, with c in the middle.
  b.setTransform(saved * glm::translate(eng::Mat4(1), c) * glm::mat4_cast(eng::angleAxis(90, {1, 0, 0})));
  prim::cylinder(b, Vec3{0}, radius, length, sides, color, taper);
  b.setTransform(saved);
}

}  // namespace

// ---------------------------------------------------------------- robot ----

GameObject& robot(Transform* parent) {
  // The hips carry everything: both legs and the upper body hang from them, and the head and arms
  // from the upper body. Moving the hips shifts the whole figure, while turning the upper body
  // leaves the legs alone.
  GameObject& r = root("Robot", parent);
  GameObject& hips = part("Hips", r, {0, 1.05f, 0}, Vec3{0}, mesh("robot.hips", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {0.62f, 0.26f, 0.38f}, pal::kJoint);
    prim::box(b, {0, 0.02f, 0.2f}, {0.34f, 0.2f, 0.06f}, pal::kTrim);
    prim::sphere(b, {-0.3f, -0.04f, 0}, 0.13f, 8, pal::kJoint);
    prim::sphere(b, {0.3f, -0.04f, 0}, 0.13f, 8, pal::kJoint);
  }));
  for (int side = 0; side < 2; ++side) {
    float sx = side == 0 ? -1.0f : 1.0f;
    // On the second pass of the loop these calls find the meshes of the first, so both legs share
    // them. That works because the shapes are symmetrical and take nothing from side.
    MeshPtr thigh = mesh("robot.thigh", [](MeshBuilder& b) {
      prim::box(b, {0, -0.24f, 0}, {0.22f, 0.46f, 0.26f}, pal::kArmour);
      prim::box(b, {0, -0.22f, 0.14f}, {0.16f, 0.3f, 0.04f}, pal::kTrim);
    });
    MeshPtr shin = mesh("robot.shin", [](MeshBuilder& b) {
      prim::sphere(b, {0, 0, 0}, 0.12f, 8, pal::kJoint);
      prim::box(b, {0, -0.26f, 0.02f}, {0.24f, 0.44f, 0.28f}, pal::kArmour);
      prim::wedge(b, {0, -0.14f, 0.18f}, {0.2f, 0.22f, 0.1f}, pal::kTrim, 0.3f);
    });
    MeshPtr foot = mesh("robot.foot", [](MeshBuilder& b) {
      prim::box(b, {0, -0.04f, 0.06f}, {0.28f, 0.1f, 0.44f}, pal::kJoint);
      prim::wedge(b, {0, 0.04f, 0.12f}, {0.24f, 0.08f, 0.28f}, pal::kArmour, 0.2f);
    });
    // Thigh, shin and foot form a chain, each placed at the lower end of the one before. From the
    // hips at 1.05 the heights run 0.99 for the hip joint, 0.49 for the knee and 0.01 for the
    // ankle.
    GameObject& leg = part(side == 0 ? "LegL" : "LegR", hips, {sx * 0.3f, -0.06f, 0}, Vec3{0}, thigh);
    GameObject& sh = part(side == 0 ? "ShinL" : "ShinR", leg, {0, -0.5f, 0}, Vec3{0}, shin);
    part(side == 0 ? "FootL" : "FootR", sh, {0, -0.48f, 0}, Vec3{0}, foot);
  }
  GameObject& upper = part("UpperBody", hips, {0, 0.14f, 0}, Vec3{0}, mesh("robot.torso", [](MeshBuilder& b) {
    prim::box(b, {0, 0.12f, 0}, {0.46f, 0.24f, 0.32f}, pal::kJoint);
    prim::box(b, {0, 0.46f, 0}, {0.86f, 0.46f, 0.5f}, pal::kArmour);
    prim::wedge(b, {0, 0.42f, 0.3f}, {0.6f, 0.36f, 0.12f}, pal::kTrim, 0.35f);
    prim::box(b, {0, 0.52f, 0.36f}, {0.3f, 0.14f, 0.02f}, pal::kGlass);
    prim::box(b, {0, 0.62f, -0.3f}, {0.5f, 0.3f, 0.16f}, pal::kSteel);
    prim::cylinder(b, {-0.16f, 0.5f, -0.42f}, 0.06f, 0.26f, 6, pal::kGunMetal);
    prim::cylinder(b, {0.16f, 0.5f, -0.42f}, 0.06f, 0.26f, 6, pal::kGunMetal);
  }));
  part("Head", upper, {0, 0.74f, 0.02f}, Vec3{0}, mesh("robot.head", [](MeshBuilder& b) {
    prim::box(b, {0, 0.14f, 0}, {0.3f, 0.26f, 0.32f}, pal::kArmour);
    prim::wedge(b, {0, 0.3f, 0}, {0.08f, 0.1f, 0.3f}, pal::kTrim, 0.0f);
    prim::box(b, {0, 0.02f, 0}, {0.16f, 0.08f, 0.2f}, pal::kJoint);
  }));
  // The head is fetched back by name to hang the visor on it, so the string must match the part
  // made just above.
  GameObject& visorHolder = upper.transform().find("Head")->gameObject();
  // The head's front face is at z 0.16 and the visor reaches from 0.155 to 0.175, so it shows as a
  // thin raised strip. Its mesh is white and its colour comes from the material, which is why it
  // is a part of its own.
  part("Visor", visorHolder, {0, 0.15f, 0.165f}, Vec3{0}, mesh("robot.visor", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {0.24f, 0.06f, 0.02f}, Vec4{1});
  }), glow(pal::kLight, 1.6f));
  part("ChestLights", upper, {0, 0.3f, 0.26f}, Vec3{0}, mesh("robot.lights", [](MeshBuilder& b) {
    prim::box(b, {-0.3f, 0, 0}, {0.1f, 0.06f, 0.02f}, Vec4{1});
    prim::box(b, {0.3f, 0, 0}, {0.1f, 0.06f, 0.02f}, Vec4{1});
  }), glow(Vec4{1.0f, 0.8f, 0.35f, 1}, 1.4f));
  for (int side = 0; side < 2; ++side) {
    float sx = side == 0 ? -1.0f : 1.0f;
    MeshPtr arm = mesh("robot.arm", [](MeshBuilder& b) {
      prim::sphere(b, {0, 0, 0}, 0.16f, 8, pal::kJoint);
      prim::box(b, {0, 0.04f, 0}, {0.34f, 0.22f, 0.4f}, pal::kTrim);
      prim::box(b, {0, -0.3f, 0}, {0.2f, 0.44f, 0.22f}, pal::kArmour);
      prim::box(b, {0, -0.56f, 0.02f}, {0.18f, 0.14f, 0.2f}, pal::kJoint);
    });
    // The shoulder is the arm's origin and the mesh hangs below it, so a turn about X raises the
    // whole arm.
    GameObject& a = part(side == 0 ? "ArmL" : "ArmR", upper, {sx * 0.56f, 0.58f, 0}, Vec3{0}, arm);
    // The right arm alone holds the gun. As a child of the arm it follows each swing, and the
    // muzzle mark with it.
    if (side == 1) {
      GameObject& gun = part("Gun", a, {0.02f, -0.5f, 0.12f}, Vec3{0}, mesh("robot.gun", [](MeshBuilder& b) {
        prim::box(b, {0, 0, 0.1f}, {0.16f, 0.18f, 0.5f}, pal::kGunMetal);
        tube(b, {0, 0.02f, 0.5f}, 0.045f, 0.5f, 6, pal::kSteel);
        prim::box(b, {0, -0.12f, 0.02f}, {0.08f, 0.14f, 0.1f}, pal::kGunMetal);
        prim::box(b, {0, 0.1f, 0.12f}, {0.06f, 0.04f, 0.24f}, pal::kTrim);
      }));
      // The barrel is centred at z 0.5 and 0.5 long, so it ends at 0.75; the mark sits 0.03 in
      // front of it, at the barrel's own height.
      part("Muzzle", gun, {0, 0.02f, 0.78f});
    }
  }
  return r;
}

// ---------------------------------------------------------------- plane ----

GameObject& plane(Transform* parent) {
  // Here the origin lies at ground level under the aircraft: the body is lifted by 0.9 and its
  // underside ends up at 0.55.
  GameObject& p = root("Plane", parent);
  part("Body", p, {0, 0.9f, 0}, Vec3{0}, mesh("plane.body", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0.2f}, {0.9f, 0.7f, 3.2f}, pal::kArmour);
    prim::wedge(b, {0, 0, 2.2f}, {0.9f, 0.7f, 0.8f}, pal::kArmour, 0.35f);
    prim::wedge(b, {0, 0.48f, 0.9f}, {0.6f, 0.26f, 1.2f}, pal::kGlass, 0.1f);
    prim::box(b, {0, -0.2f, 0.4f}, {1.0f, 0.3f, 2.4f}, pal::kTrim);
    prim::box(b, {-0.62f, -0.05f, 0.2f}, {0.34f, 0.42f, 1.6f}, pal::kJoint);
    prim::box(b, {0.62f, -0.05f, 0.2f}, {0.34f, 0.42f, 1.6f}, pal::kJoint);
    prim::box(b, {0, 0, -1.55f}, {0.8f, 0.56f, 0.4f}, pal::kSteel);
  }));
  // Returns the function that draws one wing. The inner lambda copies side, because it runs after
  // the outer one has returned.
  auto wing = [](float side) {
    return [side](MeshBuilder& b) {
      // A side of -1 mirrors the shape in X, so one description gives both wings. The wedge runs
      // from x 0 to 2.6, which puts the wing's root at the part's origin and lets the wing fold
      // there.
      b.setTransform(glm::scale(eng::Mat4(1), Vec3{side, 1, 1}));
      prim::wedge(b, {1.3f, 0, 0}, {2.6f, 0.12f, 1.6f}, pal::kArmour, 0.6f);
      prim::box(b, {2.4f, 0.02f, -0.2f}, {0.4f, 0.14f, 1.0f}, pal::kTrim);
    };
  };
  // The two wings are different meshes and need different keys; under one key the right wing would
  // come back as a second left one.
  part("WingL", p, {-0.4f, 0.85f, 0.0f}, Vec3{0}, mesh("plane.wingL", wing(-1)));
  part("WingR", p, {0.4f, 0.85f, 0.0f}, Vec3{0}, mesh("plane.wingR", wing(1)));
  part("Tail", p, {0, 1.1f, -1.5f}, Vec3{0}, mesh("plane.tail", [](MeshBuilder& b) {
    prim::wedge(b, {0, 0.45f, 0}, {0.12f, 0.9f, 0.9f}, pal::kTrim, 0.0f);
    prim::box(b, {0, 0.1f, -0.1f}, {2.0f, 0.08f, 0.6f}, pal::kArmour);
  }));
  // A separate part because the glow belongs to the renderer's material and would otherwise light
  // the whole body.
  part("Exhaust", p, {0, 0.9f, -1.8f}, Vec3{0}, mesh("plane.exhaust", [](MeshBuilder& b) {
    tube(b, {0, 0, 0}, 0.28f, 0.3f, 8, Vec4{1});
  }), glow(Vec4{1.0f, 0.55f, 0.2f, 1}, 1.8f));
  // Bare firing points just below the wings: the wing's underside is at 0.85 - 0.06 = 0.79 and its
  // front edge at z 0.8, against 0.76 and 0.9 here.
  part("GunL", p, {-1.6f, 0.76f, 0.9f});
  part("GunR", p, {1.6f, 0.76f, 0.9f});
  return p;
}

// ------------------------------------------------------------------ car ----

GameObject& car(Transform* parent) {
  GameObject& c = root("Car", parent);
  part("Body", c, {0, 0.55f, 0}, Vec3{0}, mesh("car.body", [](MeshBuilder& b) {
    prim::box(b, {0, 0.05f, 0}, {1.9f, 0.5f, 4.0f}, pal::kArmour);
    prim::wedge(b, {0, 0.05f, 2.25f}, {1.9f, 0.5f, 0.5f}, pal::kArmour, 0.4f);
    prim::box(b, {0, -0.18f, 0}, {2.0f, 0.22f, 4.2f}, pal::kJoint);
    prim::wedge(b, {0, 0.52f, 0.3f}, {1.6f, 0.44f, 1.0f}, pal::kGlass, 0.15f);
    prim::box(b, {0, 0.52f, -0.6f}, {1.6f, 0.44f, 0.9f}, pal::kArmour);
    prim::box(b, {0, 0.32f, 0.0f}, {0.5f, 0.04f, 4.02f}, pal::kTrim);
    prim::box(b, {0, 0.36f, -2.0f}, {1.8f, 0.1f, 0.3f}, pal::kTrimDark);
    prim::box(b, {-0.7f, 0.12f, 2.26f}, {0.3f, 0.12f, 0.04f}, pal::kLight);
    prim::box(b, {0.7f, 0.12f, 2.26f}, {0.3f, 0.12f, 0.04f}, pal::kLight);
  }));
  // Drawn around its own centre so that it can spin in place. The parts sit at y 0.42, the same as
  // the radius, which makes the tyres touch the ground at 0; change both together.
  MeshPtr w = mesh("car.wheel", [](MeshBuilder& b) { wheel(b, {0, 0, 0}, 0.42f, 0.34f); });
  part("WheelFL", c, {-0.95f, 0.42f, 1.35f}, Vec3{0}, w);
  part("WheelFR", c, {0.95f, 0.42f, 1.35f}, Vec3{0}, w);
  part("WheelRL", c, {-0.95f, 0.42f, -1.35f}, Vec3{0}, w);
  part("WheelRR", c, {0.95f, 0.42f, -1.35f}, Vec3{0}, w);
  MeshPtr gun = mesh("car.gun", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {0.2f, 0.2f, 0.5f}, pal::kGunMetal);
    tube(b, {0, 0, 0.45f}, 0.05f, 0.5f, 6, pal::kSteel);
  });
  // Both guns carry a child called "Muzzle", so a search by that name has to start from the gun,
  // not from the car. The barrel ends at 0.45 + 0.25 = 0.70 and the mark is at 0.72.
  GameObject& gl = part("GunL", c, {-0.55f, 1.35f, 0.1f}, Vec3{0}, gun);
  part("Muzzle", gl, {0, 0, 0.72f});
  GameObject& gr = part("GunR", c, {0.55f, 1.35f, 0.1f}, Vec3{0}, gun);
  part("Muzzle", gr, {0, 0, 0.72f});
  return c;
}

// ------------------------------------------------------ transformation ----

GameObject& transformEffect(Transform* parent) {
  GameObject& e = root("TransformEffect", parent);
  MeshPtr ring = mesh("fx.ring", [](MeshBuilder& b) {
    const int n = 16;
    for (int i = 0; i < n; ++i) {
      // Sixteen bars stand 22.5 degrees apart on a circle of radius 1.3. Turning each by -a lays
      // its long side along the circle. The circumference of about 8.17 gives 0.51 per bar, so
      // bars 0.5 long almost close the ring.
      float a = 2.0f * eng::kPi * float(i) / n;
      eng::Mat4 m = glm::translate(eng::Mat4(1), Vec3{std::cos(a) * 1.3f, 0, std::sin(a) * 1.3f}) *
                    glm::mat4_cast(eng::angleAxis(-a * eng::kRad2Deg, {0, 1, 0}));
      // This replaces the transform instead of adding to it, so the turns do not pile up from bar
      // to bar.
      b.setTransform(m);
      prim::box(b, {0, 0, 0}, {0.1f, 0.08f, 0.5f}, Vec4{1});
    }
  });
  eng::Material cyan = glow(Vec4{0.1f, 0.6f, 1.0f, 1}, 0.9f);
  // The glow material has a white base; this tints it as well, or the unlit part of the rings
  // would look white.
  cyan.color = Vec4{0.2f, 0.7f, 1.0f, 1};
  part("RingLow", e, {0, 0.3f, 0}, Vec3{0}, ring, cyan);
  // Eleven degrees is about half the 22.5 between bars, so the middle ring's bars stand over the
  // gaps of the lower one. The scales 0.85 and 0.7 narrow the radius from 1.3 to about 1.1 and 0.9
  // going up.
  GameObject& mid = part("RingMid", e, {0, 1.1f, 0}, {0, 11, 0}, ring, cyan);
  mid.transform().setLocalScale(Vec3{0.85f});
  GameObject& high = part("RingHigh", e, {0, 1.9f, 0}, {0, 22, 0}, ring, cyan);
  high.transform().setLocalScale(Vec3{0.7f});
  part("Shards", e, {0, 1.1f, 0}, Vec3{0}, mesh("fx.shards", [](MeshBuilder& b) {
    for (int i = 0; i < 14; ++i) {
      // A step of 2.4 radians is close to the golden angle, which spreads the shards around
      // without lining them up. Heights fall within 0.9 of the middle and distances between 0.6
      // and 1.3.
      float a = float(i) * 2.4f, y = (hash(i, 3) - 0.5f) * 1.8f, r = 0.6f + hash(i, 5) * 0.7f;
      prim::cone(b, {std::cos(a) * r, y, std::sin(a) * r}, 0.06f, 0.3f, 4, Vec4{1});
    }
  }), glow(Vec4{0.4f, 0.9f, 1.0f, 1}, 0.8f));
  return e;
}

// -------------------------------------------------------------- enemies ----

GameObject& soldier(Transform* parent) {
  GameObject& s = root("Soldier", parent);
  // Hips and body are separate children of the root, so the body can turn to aim while the legs
  // keep their direction.
  GameObject& hips = part("Hips", s, {0, 0.9f, 0}, Vec3{0}, mesh("soldier.hips", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {0.36f, 0.18f, 0.22f}, pal::kOliveDark);
  }));
  // The leg hangs from its origin at the hip. Its sole is at -0.89, which with the hips at 0.9
  // leaves it 0.01 above the ground.
  MeshPtr leg = mesh("soldier.leg", [](MeshBuilder& b) {
    prim::box(b, {0, -0.4f, 0}, {0.14f, 0.8f, 0.16f}, pal::kOlive);
    prim::box(b, {0, -0.84f, 0.05f}, {0.15f, 0.1f, 0.26f}, pal::kJoint);
  });
  part("LegL", hips, {-0.1f, 0, 0}, Vec3{0}, leg);
  part("LegR", hips, {0.1f, 0, 0}, Vec3{0}, leg);
  // The arms are drawn into the body's mesh and cannot move by themselves; the gun, a child of the
  // body, turns along with them.
  GameObject& body = part("Body", s, {0, 1.0f, 0}, Vec3{0}, mesh("soldier.body", [](MeshBuilder& b) {
    prim::box(b, {0, 0.28f, 0}, {0.42f, 0.56f, 0.26f}, pal::kOlive);
    prim::box(b, {0, 0.3f, -0.18f}, {0.3f, 0.36f, 0.12f}, pal::kOliveDark);
    prim::box(b, {-0.27f, 0.26f, 0.08f}, {0.12f, 0.46f, 0.14f}, pal::kOlive);
    prim::box(b, {0.27f, 0.26f, 0.12f}, {0.12f, 0.46f, 0.14f}, pal::kOlive);
  }));
  part("Head", body, {0, 0.7f, 0}, Vec3{0}, mesh("soldier.head", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {0.2f, 0.22f, 0.2f}, pal::kSkin);
    prim::sphere(b, {0, 0.08f, 0}, 0.15f, 8, pal::kOliveDark);
  }));
  GameObject& gun = part("Gun", body, {0.12f, 0.36f, 0.28f}, Vec3{0}, mesh("soldier.gun", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {0.07f, 0.1f, 0.6f}, pal::kGunMetal);
    prim::box(b, {0, -0.08f, 0.05f}, {0.05f, 0.12f, 0.06f}, pal::kGunMetal);
  }));
  part("Muzzle", gun, {0, 0, 0.34f});
  return s;
}

// Base, head, barrel and muzzle form one chain, so the head can turn about Y while the barrel
// tilts about X, and the muzzle follows both. At rest the muzzle is at height 1.4 and 2.25 in
// front of the centre.
GameObject& turret(Transform* parent) {
  GameObject& t = root("Turret", parent);
  GameObject& base = part("Base", t, {0, 0, 0}, Vec3{0}, mesh("turret.base", [](MeshBuilder& b) {
    prim::cylinder(b, {0, 0.3f, 0}, 1.2f, 0.6f, 8, pal::kConcreteDark, 0.85f);
    prim::cylinder(b, {0, 0.8f, 0}, 0.6f, 0.4f, 8, pal::kOliveDark);
  }));
  GameObject& head = part("Head", base, {0, 1.0f, 0}, Vec3{0}, mesh("turret.head", [](MeshBuilder& b) {
    prim::box(b, {0, 0.35f, -0.1f}, {1.2f, 0.7f, 1.3f}, pal::kOlive);
    prim::wedge(b, {0, 0.35f, 0.75f}, {1.2f, 0.7f, 0.3f}, pal::kOlive, 0.4f);
    prim::box(b, {0, 0.72f, -0.3f}, {0.4f, 0.12f, 0.4f}, pal::kOliveDark);
    prim::box(b, {0.61f, 0.4f, 0}, {0.02f, 0.2f, 0.6f}, pal::kWarn);
    prim::box(b, {-0.61f, 0.4f, 0}, {0.02f, 0.2f, 0.6f}, pal::kWarn);
  }));
  GameObject& barrel = part("Barrel", head, {0, 0.4f, 0.6f}, Vec3{0}, mesh("turret.barrel", [](MeshBuilder& b) {
    tube(b, {-0.18f, 0, 0.8f}, 0.09f, 1.6f, 6, pal::kGunMetal);
    tube(b, {0.18f, 0, 0.8f}, 0.09f, 1.6f, 6, pal::kGunMetal);
    prim::box(b, {0, 0, 0.1f}, {0.6f, 0.3f, 0.3f}, pal::kOliveDark);
  }));
  // One mark serves both barrels: it lies midway between them, 0.05 beyond their ends at 1.6.
  part("Muzzle", barrel, {0, 0, 1.65f});
  return t;
}

GameObject& enemyVehicle(Transform* parent) {
  GameObject& v = root("EnemyVehicle", parent);
  GameObject& ch = part("Chassis", v, {0, 0.7f, 0}, Vec3{0}, mesh("truck.chassis", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {2.2f, 0.6f, 4.6f}, pal::kSand);
    prim::box(b, {0, 0.65f, 1.3f}, {2.0f, 0.8f, 1.4f}, pal::kSand);
    prim::box(b, {0, 0.75f, 2.01f}, {1.7f, 0.4f, 0.02f}, pal::kWindow);
    prim::box(b, {0, 0.4f, -0.9f}, {2.2f, 0.3f, 2.6f}, pal::kOliveDark);
    prim::box(b, {0, -0.1f, 2.35f}, {2.3f, 0.25f, 0.15f}, pal::kJoint);
    prim::box(b, {-1.11f, 0.1f, 0}, {0.02f, 0.12f, 4.0f}, pal::kWarn);
    prim::box(b, {1.11f, 0.1f, 0}, {0.02f, 0.12f, 4.0f}, pal::kWarn);
  }));
  // Both wheels and the bar between them are one mesh, so a pair turns as one object. The chassis
  // at 0.7 and the axle at -0.2 put the centre at 0.5, exactly the wheel's radius above the
  // ground.
  MeshPtr axle = mesh("truck.axle", [](MeshBuilder& b) {
    wheel(b, {-1.05f, 0, 0}, 0.5f, 0.4f);
    wheel(b, {1.05f, 0, 0}, 0.5f, 0.4f);
    prim::box(b, {0, 0, 0}, {1.8f, 0.12f, 0.12f}, pal::kJoint);
  });
  part("WheelsFront", ch, {0, -0.2f, 1.4f}, Vec3{0}, axle);
  part("WheelsRear", ch, {0, -0.2f, -1.4f}, Vec3{0}, axle);
  // The gunner stands on its own pivot on the chassis, so it can turn while the truck drives
  // another way; the barrel and muzzle below it follow.
  GameObject& gunner = part("Gunner", ch, {0, 0.55f, -1.0f}, Vec3{0}, mesh("truck.gunner", [](MeshBuilder& b) {
    prim::cylinder(b, {0, 0.15f, 0}, 0.5f, 0.3f, 8, pal::kOliveDark);
    prim::box(b, {0, 0.55f, 0}, {0.7f, 0.5f, 0.8f}, pal::kOlive);
    prim::box(b, {0, 0.55f, 0.42f}, {0.5f, 0.36f, 0.06f}, pal::kGunMetal);
  }));
  GameObject& barrel = part("Barrel", gunner, {0, 0.6f, 0.4f}, Vec3{0}, mesh("truck.barrel", [](MeshBuilder& b) {
    tube(b, {0, 0, 0.6f}, 0.07f, 1.2f, 6, pal::kGunMetal);
  }));
  part("Muzzle", barrel, {0, 0, 1.25f});
  return v;
}

GameObject& enemyPlane(Transform* parent) {
  // Unlike the "Plane" model, this one has its origin in the middle of the fuselage, so it turns
  // about its own centre and is placed by its flying height.
  GameObject& p = root("EnemyPlane", parent);
  part("Body", p, {0, 0, 0}, Vec3{0}, mesh("jet.body", [](MeshBuilder& b) {
    tube(b, {0, 0, 0}, 0.55f, 6.0f, 8, pal::kEnemyJet, 0.7f);
    prim::cone(b, Vec3{0}, 0.1f, 0.1f, 4, pal::kEnemyJet);
    // Points the nose cone along +Z. The fuselage ends at z 3.0 with a radius of 0.55 * 0.7 =
    // 0.385, and the cone's 0.39 matches it. The reset afterwards is needed, or the wedge on top
    // would be tilted too.
    b.setTransform(glm::translate(eng::Mat4(1), Vec3{0, 0, 3.6f}) * glm::mat4_cast(eng::angleAxis(90, {1, 0, 0})));
    prim::cone(b, Vec3{0}, 0.39f, 1.2f, 8, pal::kEnemyJet);
    b.resetTransform();
    prim::wedge(b, {0, 0.45f, 1.3f}, {0.5f, 0.3f, 1.4f}, pal::kWarn, 0.1f);
  }));
  auto wing = [](float side) {
    return [side](MeshBuilder& b) {
      b.setTransform(glm::scale(eng::Mat4(1), Vec3{side, 1, 1}));
      prim::wedge(b, {1.6f, 0, 0}, {3.2f, 0.12f, 2.2f}, pal::kEnemyJet, 0.3f);
      prim::box(b, {3.0f, 0.02f, -0.5f}, {0.5f, 0.14f, 0.6f}, pal::kWarn);
    };
  };
  part("WingL", p, {-0.4f, -0.1f, -0.2f}, Vec3{0}, mesh("jet.wingL", wing(-1)));
  part("WingR", p, {0.4f, -0.1f, -0.2f}, Vec3{0}, mesh("jet.wingR", wing(1)));
  part("Tail", p, {0, 0.3f, -2.5f}, Vec3{0}, mesh("jet.tail", [](MeshBuilder& b) {
    prim::wedge(b, {0, 0.6f, 0}, {0.12f, 1.2f, 1.1f}, pal::kEnemyJet, 0.0f);
    prim::box(b, {0, 0, -0.1f}, {2.4f, 0.08f, 0.8f}, pal::kEnemyJet);
  }));
  part("Exhaust", p, {0, 0, -3.05f}, Vec3{0}, mesh("jet.exhaust", [](MeshBuilder& b) {
    tube(b, {0, 0, 0}, 0.34f, 0.2f, 8, Vec4{1});
  }), glow(Vec4{1.0f, 0.5f, 0.2f, 1}, 2.0f));
  return p;
}

GameObject& cargoPlane(Transform* parent) {
  GameObject& p = root("CargoPlane", parent);
  part("Fuselage", p, {0, 3.2f, 0}, Vec3{0}, mesh("cargo.fuselage", [](MeshBuilder& b) {
    tube(b, {0, 0, 1.0f}, 1.9f, 20.0f, 10, pal::kConcrete);
    // The nose section spans z 10 to 14 and the main tube ends at 11, so they overlap by one unit
    // and leave no gap at the joint.
    b.setTransform(glm::translate(eng::Mat4(1), Vec3{0, -0.1f, 12.0f}) * glm::mat4_cast(eng::angleAxis(90, {1, 0, 0})));
    prim::cylinder(b, Vec3{0}, 1.9f, 4.0f, 10, pal::kConcrete, 0.35f);
    b.resetTransform();
    prim::box(b, {0, 0.9f, 13.2f}, {1.6f, 0.5f, 0.8f}, pal::kWindow);
    prim::box(b, {0, -1.8f, 1.0f}, {2.4f, 0.6f, 12.0f}, pal::kConcreteDark);
    prim::box(b, {0, 0.4f, 1.0f}, {3.84f, 0.3f, 20.0f}, pal::kRoofGrey);
    // the tail cone, open underneath for the ramp
    b.setTransform(glm::translate(eng::Mat4(1), Vec3{0, 0.6f, -11.0f}) * glm::mat4_cast(eng::angleAxis(-90, {1, 0, 0})));
    prim::cylinder(b, Vec3{0}, 1.5f, 4.0f, 10, pal::kConcrete, 0.3f);
    b.resetTransform();
  }));
  auto wing = [](float side) {
    return [side](MeshBuilder& b) {
      b.setTransform(glm::scale(eng::Mat4(1), Vec3{side, 1, 1}));
      prim::wedge(b, {8.0f, 0, 0}, {16.0f, 0.4f, 4.0f}, pal::kConcrete, 0.5f);
      prim::box(b, {14.5f, 0.05f, -0.8f}, {2.0f, 0.45f, 2.0f}, pal::kTrim);
      // Two engines per wing. Their centres follow from the wing's place: x 1.2 + 4.5 = 5.7 and
      // 1.2 + 9.5 = 10.7, height 5.0 - 0.6 = 4.4.
      for (float x : {4.5f, 9.5f}) {
        tube(b, {x, -0.6f, 1.2f}, 0.7f, 3.6f, 8, pal::kSteel);
        tube(b, {x, -0.6f, 3.1f}, 0.3f, 0.4f, 6, pal::kJoint);
      }
    };
  };
  part("WingL", p, {-1.2f, 5.0f, 2.0f}, Vec3{0}, mesh("cargo.wingL", wing(-1)));
  part("WingR", p, {1.2f, 5.0f, 2.0f}, Vec3{0}, mesh("cargo.wingR", wing(1)));
  MeshPtr prop = mesh("cargo.prop", [](MeshBuilder& b) {
    prim::box(b, {0, 0, 0}, {3.2f, 0.3f, 0.08f}, pal::kGunMetal);
    prim::box(b, {0, 0, 0}, {0.3f, 3.2f, 0.08f}, pal::kGunMetal);
  });
  const char* props[4] = {"PropL1", "PropL2", "PropR1", "PropR2"};
  // These repeat the engine positions worked out from the wings, because the propellers hang on
  // the root and not on the wings. Moving an engine means changing both places. The hubs end at z
  // 5.3, so 5.35 sets the blades just in front.
  float px[4] = {-5.7f, -10.7f, 5.7f, 10.7f};
  // Each propeller starts 20 degrees further round than the one before, so the four do not stand
  // in step.
  for (int i = 0; i < 4; ++i) part(props[i], p, {px[i], 4.4f, 5.35f}, {0, 0, float(i) * 20.0f}, prop);
  part("Tail", p, {0, 5.2f, -12.0f}, Vec3{0}, mesh("cargo.tail", [](MeshBuilder& b) {
    prim::wedge(b, {0, 2.5f, 0}, {0.4f, 5.0f, 4.0f}, pal::kConcrete, 0.0f);
    prim::box(b, {0, 4.2f, -0.6f}, {0.44f, 1.0f, 1.6f}, pal::kTrim);
    prim::box(b, {0, 0.2f, -0.6f}, {11.0f, 0.3f, 2.6f}, pal::kConcrete);
  }));
  // The wheels reach 1.8 + 0.5 = 2.3 below the origin, and the three legs are mounted at 2.3, so
  // the aircraft stands with its tyres at height 0.
  MeshPtr leg = mesh("cargo.gear", [](MeshBuilder& b) {
    prim::box(b, {0, -0.8f, 0}, {0.25f, 1.6f, 0.25f}, pal::kSteel);
    wheel(b, {-0.3f, -1.8f, 0}, 0.5f, 0.35f);
    wheel(b, {0.3f, -1.8f, 0}, 0.5f, 0.35f);
  });
  part("GearFront", p, {0, 2.3f, 9.5f}, Vec3{0}, leg);
  part("GearLeft", p, {-1.9f, 2.3f, -0.5f}, Vec3{0}, leg);
  part("GearRight", p, {1.9f, 2.3f, -0.5f}, Vec3{0}, leg);
  // Rear doors, hinged at their front edges (local origin), made closed.
  part("RampUpper", p, {0, 4.3f, -9.0f}, {kRampUpperClosed, 0, 0}, mesh("cargo.rampUpper", [](MeshBuilder& b) {
    prim::box(b, {0, 0, -2.0f}, {2.6f, 0.15f, 4.0f}, pal::kConcreteDark);
  }));
  part("RampLower", p, {0, 1.5f, -9.0f}, {kRampLowerClosed, 0, 0}, mesh("cargo.rampLower", [](MeshBuilder& b) {
    prim::box(b, {0, 0, -2.0f}, {2.8f, 0.2f, 4.0f}, pal::kConcreteDark);
    // Five cross strips from z -0.5 to -3.5. The ramp's top is at 0.1 and the strips reach from
    // 0.09 to 0.15, sunk in slightly so they do not float.
    for (int i = 0; i < 5; ++i) prim::box(b, {0, 0.12f, -0.5f - float(i) * 0.75f}, {2.6f, 0.06f, 0.12f}, pal::kWarn);
  }));
  return p;
}

// -------------------------------------------------------------- scenery ----

GameObject& building(Transform* parent, int variant, Vec3 size) {
  GameObject& g = root("Building", parent);
  // Brings every variant into 0 to 2, negative ones too, since % keeps the sign in C++: -1 gives
  // -1, then 2, then 2. The result indexes the colour arrays, so it must not leave that range.
  int v = ((variant % 3) + 3) % 3;
  const Vec4 walls[3] = {pal::kConcrete, pal::kSand, pal::rgb(200, 190, 176)};
  const Vec4 roofs[3] = {pal::kRoofGrey, pal::kRoofRed, pal::kConcreteDark};
  // Unit-sized mesh scaled to the size, so every building of a variant shares it.
  MeshPtr m = mesh("building." + std::to_string(v), [&](MeshBuilder& b) {
    prim::box(b, {0, 0.5f, 0}, {1, 1, 1}, walls[v]);
    prim::box(b, {0, 1.01f, 0}, {1.04f, 0.03f, 1.04f}, roofs[v]);
    prim::box(b, {0.2f, 1.05f, -0.15f}, {0.22f, 0.06f, 0.2f}, pal::kSteel);
    // window rows on all four sides: flat panes just off the walls
    const float o = 0.503f, hw = 0.07f, hh = 0.05f;
    for (int row = 0; row < 4; ++row) {
      // Rows are centred at 0.18, 0.40, 0.62 and 0.84 of the height and columns from -0.36 to 0.36
      // of the width. The count is fixed, so larger buildings get larger windows, not more.
      float y = 0.18f + row * 0.22f;
      for (int col = 0; col < 4; ++col) {
        float u = -0.36f + col * 0.24f;
        // Front and back list their corners in the same order; the direction passed after them
        // says which way the pane must face.
        b.quadFacing({u - hw, y - hh, o}, {u + hw, y - hh, o}, {u + hw, y + hh, o}, {u - hw, y + hh, o}, {0, 0, 1},
                     pal::kWindow);
        b.quadFacing({u - hw, y - hh, -o}, {u + hw, y - hh, -o}, {u + hw, y + hh, -o}, {u - hw, y + hh, -o},
                     {0, 0, -1}, pal::kWindow);
        b.quadFacing({o, y - hh, u - hw}, {o, y - hh, u + hw}, {o, y + hh, u + hw}, {o, y + hh, u - hw}, {1, 0, 0},
                     pal::kWindow);
        b.quadFacing({-o, y - hh, u - hw}, {-o, y - hh, u + hw}, {-o, y + hh, u + hw}, {-o, y + hh, u - hw},
                     {-1, 0, 0}, pal::kWindow);
      }
    }
  });
  addMesh(g, m);
  // The mesh stands on y 0 and is one unit high, so size.y is the wall height and the base stays
  // on the ground. Anything later made a child of the building is stretched as well.
  g.transform().setLocalScale(size);
  return g;
}

GameObject& hangar(Transform* parent) {
  GameObject& g = root("Hangar", parent);
  addMesh(g, mesh("hangar", [](MeshBuilder& b) {
    const int n = 8;
    const float r = 9.0f, len = 24.0f;
    for (int i = 0; i < n; ++i) {
      // Eight flat strips of 22.5 degrees each go over the half circle from +X to -X, giving a
      // roof 18 wide and 9 high.
      float a0 = eng::kPi * float(i) / n, a1 = eng::kPi * float(i + 1) / n;
      Vec3 p0{std::cos(a0) * r, std::sin(a0) * r, -len / 2}, p1{std::cos(a1) * r, std::sin(a1) * r, -len / 2};
      Vec3 q0 = p0 + Vec3{0, 0, len}, q1 = p1 + Vec3{0, 0, len};
      // The middle of the strip's edge, with z cleared, points straight out from the hangar's axis
      // and tells the quad which side is outside.
      Vec3 out = (p0 + p1) * 0.5f;
      out.z = 0;
      b.quadFacing(p0, p1, q1, q0, out, pal::kRoofGrey);
      // Each strip also adds a slice to both end walls, a fan of triangles around the centre at
      // ground level.
      b.triangleFacing(Vec3{0, 0, -len / 2}, p0, p1, {0, 0, -1}, pal::kConcrete);
      b.triangleFacing(Vec3{0, 0, len / 2}, q0, q1, {0, 0, 1}, pal::kConcrete);
    }
    // The doors are on the +Z end only, set just proud of the end wall; the warning beam goes 0.01
    // further out than the doors where they overlap.
    prim::box(b, {0, 3.0f, len / 2 + 0.02f}, {10.0f, 6.0f, 0.05f}, pal::kConcreteDark);
    prim::box(b, {0, 6.2f, len / 2 + 0.03f}, {10.4f, 0.4f, 0.05f}, pal::kWarn);
  }));
  return g;
}

GameObject& controlTower(Transform* parent) {
  GameObject& g = root("ControlTower", parent);
  addMesh(g, mesh("tower", [](MeshBuilder& b) {
    prim::box(b, {0, 5.0f, 0}, {3.0f, 10.0f, 3.0f}, pal::kConcrete);
    prim::cylinder(b, {0, 11.2f, 0}, 3.2f, 2.4f, 8, pal::kWindow, 1.15f);
    prim::cylinder(b, {0, 12.6f, 0}, 3.8f, 0.4f, 8, pal::kConcreteDark);
    prim::cylinder(b, {0, 13.6f, 0}, 0.1f, 1.6f, 4, pal::kSteel);
    prim::box(b, {0, 1.2f, 1.51f}, {1.2f, 2.4f, 0.02f}, pal::kJoint);
  }));
  // Set apart from the tower so that it alone glows. The mast ends at 13.6 + 0.8 = 14.4 and the
  // lamp is centred just above that.
  part("Beacon", g, {0, 14.5f, 0}, Vec3{0}, mesh("tower.beacon", [](MeshBuilder& b) {
    prim::sphere(b, Vec3{0}, 0.25f, 6, Vec4{1});
  }), glow(pal::kTrim, 2.5f));
  return g;
}

GameObject& wall(Transform* parent, float length) {
  GameObject& g = root("Wall", parent);
  addMesh(g, mesh("wall", [](MeshBuilder& b) {
    prim::box(b, {0, 0.9f, 0}, {1.0f, 1.8f, 0.5f}, pal::kConcrete);
    prim::box(b, {0, 1.85f, 0}, {1.0f, 0.1f, 0.6f}, pal::kConcreteDark);
    prim::box(b, {0, 0.1f, 0}, {1.0f, 0.2f, 0.6f}, pal::kConcreteDark);
  }));
  // Only X is stretched: the mesh is one unit long, so height and thickness stay the same for any
  // length. The wall reaches half its length to either side of its origin.
  g.transform().setLocalScale({length, 1, 1});
  return g;
}

GameObject& tree(Transform* parent, int variant) {
  GameObject& g = root("Tree", parent);
  int v = ((variant % 3) + 3) % 3;
  // The reduced variant is in the key because it picks both the shape and the leaf colour; using
  // the raw number would build the same tree again for 0 and 3.
  addMesh(g, mesh("tree." + std::to_string(v), [v](MeshBuilder& b) {
    if (v == 0) {  // pine
      prim::cylinder(b, {0, 0.8f, 0}, 0.22f, 1.6f, 5, pal::kBark);
      prim::cone(b, {0, 2.4f, 0}, 1.7f, 2.4f, 7, pal::kLeafDark);
      prim::cone(b, {0, 3.6f, 0}, 1.3f, 2.0f, 7, pal::kLeafDark);
      prim::cone(b, {0, 4.7f, 0}, 0.9f, 1.6f, 7, pal::kLeafDark);
    } else {  // round leafy tree
      Vec4 leaf = v == 1 ? pal::kLeaf : pal::kLeafAutumn;
      prim::cylinder(b, {0, 1.1f, 0}, 0.25f, 2.2f, 5, pal::kBark, 0.7f);
      prim::sphere(b, {0, 3.0f, 0}, 1.6f, 7, leaf);
      prim::sphere(b, {0.9f, 2.6f, 0.3f}, 1.0f, 6, leaf);
      prim::sphere(b, {-0.7f, 2.7f, -0.5f}, 1.1f, 6, leaf);
    }
  }));
  return g;
}

GameObject& rock(Transform* parent, int variant, float size) {
  GameObject& g = root("Rock", parent);
  int v = ((variant % 4) + 4) % 4;
  addMesh(g, mesh("rock." + std::to_string(v), [v](MeshBuilder& b) {
    // A lumpy faceted blob: a coarse sphere with its corners pushed about.
    const int seg = 6, rings = 4;
    auto P = [&](int i, int j) {
      // Column 6 wraps to column 0 and so gets the same jitter, which makes the last faces meet
      // the first without a crack.
      int ii = i % seg;
      float a = 2.0f * eng::kPi * float(ii) / seg, t = -eng::kPi / 2 + eng::kPi * float(j) / rings;
      // The jitter keeps the radius between 0.75 and 1.25. It depends on the column, the ring and
      // the variant only, so a corner shared by several faces comes out the same for each.
      float r = 0.75f + 0.5f * hash(ii * 7 + v, j * 13 + v * 3);
      // At the poles all columns must meet in one point. A radius per column would give each its
      // own height there and tear the tip open.
      if (j == 0 || j == rings) r = 0.8f;
      return Vec3{std::cos(a) * std::cos(t) * r * 1.2f, (std::sin(t) * 0.6f + 0.35f) * r, std::sin(a) * std::cos(t) * r};
    };
    for (int j = 0; j < rings; ++j)
      for (int i = 0; i < seg; ++i) {
        Vec3 a = P(i, j), bb = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
        Vec4 col = hash(i, j + v) > 0.5f ? pal::kRock : pal::kRockDark;
        // The face's centre seen from the rock's middle at height 0.35 points outwards, which is
        // enough to orient both triangles.
        Vec3 mid = (a + bb + c + d) * 0.25f - Vec3{0, 0.35f, 0};
        // Each cell is split in two, but at the poles one edge shrinks to a point: on the lowest
        // ring a and bb coincide, on the highest c and d. The triangle without area is left out in
        // each case.
        if (j > 0) b.triangleFacing(a, bb, c, mid, col);
        if (j < rings - 1) b.triangleFacing(a, c, d, mid, col);
      }
  }));
  g.transform().setLocalScale(Vec3{size});
  return g;
}

GameObject& road(Transform* parent, float length, float width) {
  GameObject& g = root("Road", parent);
  GameObject& surface = part("Surface", g, Vec3{0}, Vec3{0}, mesh("road", [](MeshBuilder& b) {
    prim::box(b, {0, 0.02f, 0}, {1.0f, 0.04f, 1.0f}, pal::kAsphalt);
  }));
  // The stretch goes on this child and not on the root, so the dashes beside it in the tree keep
  // their own size. The unit slab becomes width across and length along Z.
  surface.transform().setLocalScale({width, 1, length});
  surface.getComponent<eng::MeshRenderer>()->castShadows = false;
  GameObject& marks = part("Markings", g, Vec3{0});
  // Roughly one dash per 6 units, and at least one on a short road. A length of 20 gives 3 dashes,
  // spaced 6.67 apart and centred at -6.67, 0 and 6.67.
  int dashes = std::max(1, int(length / 6.0f));
  // The slab's top is at 0.04 and the paint reaches from there to 0.05, so it lies on the asphalt.
  MeshPtr dash = mesh("road.dash", [](MeshBuilder& b) { prim::box(b, {0, 0.045f, 0}, {0.18f, 0.01f, 2.5f}, pal::kPaint); });
  for (int i = 0; i < dashes; ++i) {
    GameObject& d = part("Dash", marks, {0, 0, -length / 2 + (float(i) + 0.5f) * length / float(dashes)}, Vec3{0}, dash);
    d.getComponent<eng::MeshRenderer>()->castShadows = false;
  }
  return g;
}

GameObject& airfield(Transform* parent) {
  GameObject& g = root("Airfield", parent);
  addMesh(g, mesh("airfield", [](MeshBuilder& b) {
    const float len = 240.0f, w = 24.0f;
    // The layers differ by a few thousandths in height so that overlapping surfaces do not
    // flicker: asphalt up to 0.06, side lines up to 0.065 and the centre line up to 0.07. Keep the
    // order when changing one.
    prim::box(b, {0, 0.03f, 0}, {w, 0.06f, len}, pal::kAsphalt);
    prim::box(b, {w / 2 + 0.4f, 0.035f, 0}, {0.5f, 0.06f, len}, pal::kPaint);
    prim::box(b, {-w / 2 - 0.4f, 0.035f, 0}, {0.5f, 0.06f, len}, pal::kPaint);
    // Centre dashes run from z -105 to 105 in steps of 14, evenly about the middle. The last ends
    // at 108.5, short of the bars at the runway's end, which begin at 112.
    for (int i = 0; i < 16; ++i) prim::box(b, {0, 0.065f, -len / 2 + 15.0f + float(i) * 14.0f}, {0.8f, 0.01f, 7.0f}, pal::kPaint);
    for (int end = -1; end <= 1; end += 2)
      for (int i = 0; i < 8; ++i)
        prim::box(b, {-w / 2 + 2.5f + float(i) * 2.7f, 0.065f, float(end) * (len / 2 - 5.0f)}, {1.2f, 0.01f, 6.0f}, pal::kPaint);
    // taxiway and apron beside the runway
    prim::box(b, {w / 2 + 16.0f, 0.025f, 40.0f}, {10.0f, 0.05f, 60.0f}, pal::kAsphalt);
    // The apron covers x 33 to 83 and z 5 to 75, so its near edge meets the taxiway, which ends at
    // x 33.
    prim::box(b, {w / 2 + 46.0f, 0.028f, 40.0f}, {50.0f, 0.056f, 70.0f}, pal::kApron);
    prim::box(b, {w / 2 + 16.0f, 0.055f, 40.0f}, {0.3f, 0.01f, 60.0f}, pal::kWarn);
    // the apron's slab joints and parking marks
    for (int i = 1; i < 5; ++i)
      prim::box(b, {w / 2 + 21.0f + float(i) * 10.0f, 0.058f, 40.0f}, {0.12f, 0.01f, 70.0f}, pal::kConcreteDark);
    // Joints are 10 units apart, counted from the apron's edges at x 33 and z 5. Both loops start
    // at 1 and stop before the far edge, so no joint is drawn along the border.
    for (int i = 1; i < 7; ++i)
      prim::box(b, {w / 2 + 46.0f, 0.058f, 5.0f + float(i) * 10.0f}, {50.0f, 0.01f, 0.12f}, pal::kConcreteDark);
    for (int i = 0; i < 4; ++i) {
      float z = 18.0f + float(i) * 16.0f;
      prim::box(b, {w / 2 + 62.0f, 0.06f, z}, {12.0f, 0.01f, 0.3f}, pal::kWarn);
      prim::box(b, {w / 2 + 56.2f, 0.06f, z + 4.0f}, {0.3f, 0.01f, 8.0f}, pal::kWarn);
    }
  }));
  g.getComponent<eng::MeshRenderer>()->castShadows = false;
  return g;
}

GameObject& cloud(Transform* parent, int variant, float size) {
  GameObject& g = root("Cloud", parent);
  int v = ((variant % 3) + 3) % 3;
  addMesh(g, mesh("cloud." + std::to_string(v), [v](MeshBuilder& b) {
    const Vec4 white{0.92f, 0.94f, 0.97f, 1};
    int puffs = 4 + v;
    for (int i = 0; i < puffs; ++i) {
      // Spreads the puffs evenly from x -0.4 to 0.4. There are at least four of them, so the
      // division by puffs - 1 cannot be by zero.
      float x = (float(i) / float(puffs - 1) - 0.5f) * 0.8f;
      float r = 0.16f + 0.12f * hash(i, v * 5 + 1);
      float y = 0.02f + 0.05f * hash(i + 3, v);
      // The puff is squashed to three quarters of its height and widened by a fifth before it is
      // moved into place; the order of the product matters, since scaling last would shift it as
      // well.
      eng::Mat4 m = glm::translate(eng::Mat4(1), Vec3{x, y, 0.04f * hash(i, 9) - 0.02f}) *
                    glm::scale(eng::Mat4(1), Vec3{1.2f, 0.75f, 1.0f});
      b.setTransform(m);
      prim::sphere(b, Vec3{0}, r, 7, white);
    }
    b.resetTransform();
  }), eng::Material{Vec4{0.55f, 0.55f, 0.57f, 1}, Vec3{0.78f, 0.8f, 0.84f}});
  g.getComponent<eng::MeshRenderer>()->castShadows = false;
  g.transform().setLocalScale(Vec3{size});
  return g;
}

float terrainHeight(float x, float z) {
  float d = std::sqrt(x * x + z * z);
  // Zero up to 140 from the centre and 1 from 260 on. Inside the inner circle the height is
  // exactly -0.05, just under roads and runway, whose surfaces lie above 0. An airfield at the
  // origin fits, its farthest corner being about 121 away.
  float flat = std::clamp((d - 140.0f) / 120.0f, 0.0f, 1.0f);
  float h = (eng::perlinNoise(x * 0.012f + 3.1f, z * 0.012f + 7.7f) - 0.45f) * 22.0f +
            (eng::perlinNoise(x * 0.045f, z * 0.045f) - 0.5f) * 4.0f;
  // Adds a rim of hills: nothing up to 320, 20 at 400 and the full 40 from 480 on.
  float ridge = std::clamp((d - 320.0f) / 160.0f, 0.0f, 1.0f) * 40.0f;
  // Hollows are cut off at -1.5 before the ridge is added. At a distance of 200, where flat is
  // 0.5, a raw height of 6 becomes 2.95.
  return (std::max(h, -1.5f) + ridge) * flat - 0.05f;
}

GameObject& terrain(Transform* parent, float size, int cells) {
  GameObject& g = root("Terrain", parent);
  // In square chunks of a dozen or more cells, so the renderer can leave out
  // what the camera does not see; chunks share the grid's vertices exactly.
  int k = 1;
  // Finds the largest number of chunks per side that divides the grid evenly and leaves 12 cells
  // or more in each. 96 cells give 8 chunks of 12, 100 give 5 of 20, and a prime such as 97 stays
  // in one piece.
  for (int d = 1; d <= cells; ++d)
    if (cells % d == 0 && cells / d >= 12) k = d;
  const int per = cells / k;
  const float chunk = size / float(k);
  auto colour = [](float x, float y, float z) {
    float n = eng::perlinNoise(x * 0.05f + 11.0f, z * 0.05f);
    // Noise up to 0.25 is pure green grass and from 0.875 pure dry grass, with a blend between.
    Vec4 c = glm::mix(pal::kGrass, pal::kGrassDry, std::clamp(n * 1.6f - 0.4f, 0.0f, 1.0f));
    // Rock takes over gradually between heights 14 and 22. Dirt replaces the grass outright below
    // -0.8, which leaves the flat middle at -0.05 green.
    if (y > 14.0f) c = glm::mix(c, pal::kRock, std::clamp((y - 14.0f) / 8.0f, 0.0f, 1.0f));
    if (y < -0.8f) c = pal::kDirt;
    float shade = 0.94f + 0.12f * eng::perlinNoise(x * 0.3f, z * 0.3f);
    return Vec4(Vec3(c) * shade, 1.0f);
  };
  for (int cz = 0; cz < k; ++cz)
    for (int cx = 0; cx < k; ++cx) {
      // The chunk's place is built into its mesh; the object itself is given no position. With a
      // size of 800 and 8 chunks the centres run from -350 to 350. Neighbours take their edge
      // heights from the same function of x and z, so they meet.
      Vec3 centre{-size * 0.5f + (float(cx) + 0.5f) * chunk, 0, -size * 0.5f + (float(cz) + 0.5f) * chunk};
      // Grid and chunk place are all in the key, since each chunk has a shape of its own. The size
      // goes in as a whole number.
      std::string key = "terrain." + std::to_string(int(size)) + "." + std::to_string(cells) + "." +
                        std::to_string(cx) + "." + std::to_string(cz);
      std::string name = "TerrainChunk" + std::to_string(cx) + "_" + std::to_string(cz);
      GameObject& c = eng::createChild(name, g);
      addMesh(c, mesh(key, [&](MeshBuilder& b) { prim::terrain(b, centre, chunk, per, terrainHeight, colour); }));
      c.getComponent<eng::MeshRenderer>()->castShadows = false;
    }
  return g;
}

}  // namespace game::models
