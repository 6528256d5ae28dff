/*
 * Follows a map from its text to the objects in the scene. parseMap either fills a MapData or
 * refuses the text with a reason, and buildGameMap turns that data into children of one root
 * object. MapYard runs both on small maps written in the tests, so that places, colliders and
 * scatters can be checked against known numbers. Other tests load the gameplay scene through the
 * harness, once with the game's own map and once with the map file missing or broken. Heights are
 * measured from mapGroundHeight, so the expected values are offsets from the ground.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/DestroyPlayer.h"
#include "game/combat/HitScript.h"
#include "game/content/Effects.h"
#include "game/gameplay/Layers.h"
#include "game/gameplay/MissionData.h"
#include "game/scenes/GameMap.h"
#include "tests/game/DataFolder.h"
#include "tests/game/GamePlayHarness.h"

namespace game {
namespace {

using eng::Vec2;
using eng::Vec3;
using testing::DataFolder;
using testing::GamePlayHarness;

// Level design: no target and no start point may be buried in, or stand
// under, the map's solid scenery. A ray from high above comes down on the
// ground (or the platform it stands on) at the point's own height.
TEST(GameMap, TargetsAndStartPointsStandClearOfScenery) {
  GamePlayHarness h;
  h.load();
  // The ray starts 40 above the point and ends 40 below it, and sees the scenery layer alone. No
  // hit means nothing solid is there. A hit up to 0.3 above the point counts as the ground it
  // stands on: for a point at height 10, a hit at 10.2 passes, while a roof at 13 fails.
  auto clear = [&](const eng::Transform& t) {
    const eng::Vec3 p = t.position();
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(p + eng::Vec3(0, 40, 0), {0, -1, 0}, hit, 80.0f, layers::bit(layers::kScenery)))
      return true;
    return hit.point.y <= p.y + 0.3f;
  };
  // With no missions the loop would check nothing and the test would still pass.
  ASSERT_GT(missionCount(), 0);
  for (int mission = 1; mission <= missionCount(); ++mission) {
    const std::string n = std::to_string(mission);
    EXPECT_TRUE(clear(h.obj("Mission" + n + "Start")->transform())) << "start of mission " << n;
    eng::GameObject* group = h.obj("Mission" + n);
    ASSERT_NE(group, nullptr);
    for (const eng::Transform* target : group->transform().children()) {
      // Soldiers carry the "Enemy" tag as well, so height has to tell aircraft from them: over
      // ground at 3, a target at 24 is skipped and one at 22 is checked.
      if (target->gameObject().compareTag("Enemy") && target->position().y > mapGroundHeight(target->position().x, target->position().z) + 20.0f)
        continue;  // aircraft
      EXPECT_TRUE(clear(*target)) << target->gameObject().name();
    }
  }
}

// A map file around `pieces` (the inside of a site's "pieces" list).
std::string mapText(const std::string& pieces) {
  // The figures here are checked again after building: 200 units in 20 cells, the fog's end at 300
  // and the sun at 0.8. The pieces are pasted in unchecked, which lets the refusal cases pass
  // broken ones through the same frame.
  return R"({"ground": {"size": 200, "cells": 20},
             "environment": {"fogStart": 50, "fogEnd": 300, "sun": {"euler": [40, 10, 0], "intensity": 0.8}},
             "sites": [{"site": "the test yard", "pieces": [)" +
         pieces + "]}]}";
}

// A fresh engine with physics and a blast template, for building maps.
struct MapYard {
  // The body runs after both members are built, so the log starts empty for the test, and physics
  // is in place before build() adds colliders.
  MapYard() {
    eng::Log::setEcho(false);
    eng::Log::clear();
    eng::installPhysics(engine);
  }
  // A parse error is reported with its reason but does not stop the test here. The reference
  // returned is the map's root, whose children are the pieces.
  eng::GameObject& build(const std::string& pieces) {
    MapData map;
    std::string error;
    EXPECT_TRUE(parseMap(mapText(pieces), map, error)) << error;
    return buildGameMap(&blast, map);
  }
  // Has to stay above `blast`: members are built in the order they are declared, and the template
  // needs a living engine to be made in.
  eng::Engine engine;
  eng::GameObject& blast = effects::explosionTemplate("blast");
};

TEST(GameMap, AFixtureBuildsEachKindOfPiece) {
  MapYard yard;
  // Pieces without a "name" are found under one taken from their kind or model, so "fuelTank"
  // becomes FuelTank and "tree" becomes Tree. An "at" pair is x and z, with the height coming from
  // the ground.
  eng::GameObject& map = yard.build(R"(
      {"kind": "block", "name": "Crate", "size": [2, 1, 3], "color": "dirt", "at": [10, 20], "heading": 30, "lift": 0.5},
      {"kind": "building", "variant": 1, "size": [10, 6, 8], "at": [-20, 5]},
      {"kind": "model", "model": "hangar", "at": [30, -30], "heading": 90,
       "collider": {"size": [18, 9, 24], "center": [0, 4.5, 0]}},
      {"kind": "model", "model": "fuelTank", "at": [-10, -20], "collider": {"size": [5.6, 5, 5.6]}},
      {"kind": "road", "length": 60, "width": 6, "at": [0, 40], "heading": 90},
      {"kind": "surface", "name": "Pond", "size": [20, 0.1, 10], "color": "water", "at": [40, 40], "lift": 0.05},
      {"kind": "lethal", "name": "PondDeep", "size": [20, 1, 10], "at": [40, 40], "trigger": true},
      {"kind": "lethal", "name": "Fence", "size": [10, 2, 0.4], "at": [-40, -40]},
      {"kind": "mine", "at": [5, -5]},
      {"kind": "wall", "from": [-60, 0], "to": [-60, 18]},
      {"kind": "tree", "variant": 2, "at": [60, 0]},
      {"kind": "rock", "variant": 1, "scale": 2, "at": [60, 10]})");

  enum class Shape { None, Box, Capsule, Sphere };
  struct Case {
    const char* name;
    // Holds x and z, so at.y is compared with the z position.
    Vec2 at;
    // The expected height of the object's origin above the ground, which can differ from the
    // "lift" in the text. The crate is lifted 0.5 and is 1 high with its origin in the middle,
    // giving 0.5 + 0.5 = 1. The fence, 2 high and not lifted, also gives 1. The hangar stays at 0
    // because its collider has a centre of its own.
    float lift, heading;
    Shape shape;
    Vec3 size;  // a box's size; a capsule's radius and height; a sphere's radius
    bool trigger = false;
    bool deadly = false;  // ends the player who touches it
    bool trap = false;    // blows up the player who steps on it
    // Some pieces get their size from the scale instead of the collider: the building is a unit
    // box scaled to 10 by 6 by 8. The rock's radius of 0.75 at scale 2 comes to 1.5 in the world.
    Vec3 scale{1.0f};
  };
  // The wall's second section is centred at 9, halfway along the 18. Its length of 6.1 against a
  // spacing of 6 makes neighbouring sections overlap a little, so no gap shows between them.
  const Case cases[] = {
      {"Crate", {10, 20}, 1.0f, 30, Shape::Box, {2, 1, 3}},
      {"Building", {-20, 5}, 0, 0, Shape::Box, {1, 1, 1}, false, false, false, {10, 6, 8}},
      {"Hangar", {30, -30}, 0, 90, Shape::Box, {18, 9, 24}},
      {"FuelTank", {-10, -20}, 2.5f, 0, Shape::Box, {5.6f, 5, 5.6f}},
      {"Road", {0, 40}, 0, 90, Shape::None, {}},
      {"Pond", {40, 40}, 0.05f, 0, Shape::None, {}},
      {"PondDeep", {40, 40}, 0.5f, 0, Shape::Box, {20, 1, 10}, true, true},
      {"Fence", {-40, -40}, 1.0f, 0, Shape::Box, {10, 2, 0.4f}, false, true},
      {"Mine", {5, -5}, 0.06f, 0, Shape::Box, {2.2f, 1, 2.2f}, true, false, true},
      // 18 m of wall in three sections, the middle one here.
      {"Wall2", {-60, 9}, 0, 90, Shape::Box, {1, 1.9f, 0.55f}, false, false, false, {6.1f, 1, 1}},
      {"Tree", {60, 0}, 0, 60, Shape::Capsule, {0.35f, 4, 0}},
      {"Rock", {60, 10}, 0.4f, 230, Shape::Sphere, {0.75f, 0, 0}, false, false, false, Vec3{2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::GameObject* go = yard.engine.find(c.name);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().parent(), &map.transform());
    const Vec3 p = go->transform().position();
    EXPECT_NEAR(p.x, c.at.x, 1e-4f);
    EXPECT_NEAR(p.z, c.at.y, 1e-4f);
    EXPECT_NEAR(p.y, mapGroundHeight(c.at.x, c.at.y) + c.lift, 1e-4f);
    EXPECT_NEAR(go->transform().eulerAngles().y, c.heading, 1e-3f);
    const Vec3 scale = go->transform().localScale();
    EXPECT_NEAR(glm::length(scale - c.scale), 0.0f, 1e-4f);
    auto* box = go->getComponent<eng::BoxCollider>();
    auto* capsule = go->getComponent<eng::CapsuleCollider>();
    auto* sphere = go->getComponent<eng::SphereCollider>();
    // Presence and absence are checked together, so a piece with an extra collider of another
    // shape fails too, and Shape::None demands that none of the three is there.
    EXPECT_EQ(box != nullptr, c.shape == Shape::Box);
    EXPECT_EQ(capsule != nullptr, c.shape == Shape::Capsule);
    EXPECT_EQ(sphere != nullptr, c.shape == Shape::Sphere);
    if (box) {
      EXPECT_NEAR(glm::length(box->size() - c.size), 0.0f, 1e-4f);
      EXPECT_EQ(box->isTrigger, c.trigger);
    }
    if (capsule) {
      EXPECT_FLOAT_EQ(capsule->radius(), c.size.x);
      EXPECT_FLOAT_EQ(capsule->height(), c.size.y);
    }
    if (sphere) {
      EXPECT_FLOAT_EQ(sphere->radius(), c.size.x);
    }
    // Triggers go on the layer that raycasts ignore, while solid pieces stay where rays can find
    // them. The road and the pond belong to the scenery layer although they have no collider.
    EXPECT_EQ(go->layer(), c.trigger ? layers::kIgnoreRaycast : layers::kScenery);
    EXPECT_EQ(go->getComponent<DestroyPlayer>() != nullptr, c.deadly);
    HitScript* trap = go->getComponent<HitScript>();
    EXPECT_EQ(trap != nullptr, c.trap);
    if (trap) {
      // Compares addresses: the mine must hold the very template given to buildGameMap.
      EXPECT_EQ(trap->blast.get(), &yard.blast);
    }
  }
  // The water is drawn without a shadow; the map holds nothing more than the
  // pieces, the sun and the ground.
  EXPECT_FALSE(yard.engine.find("Pond")->getComponent<eng::MeshRenderer>()->castShadows);
  // Collected in a set, so the order in which the pieces are built does not matter.
  std::set<std::string> names;
  for (const eng::Transform* t : map.transform().children()) names.insert(t->gameObject().name());
  EXPECT_EQ(names, (std::set<std::string>{"Sun", "Terrain", "GroundCollider", "Crate", "Building", "Hangar",
                                          "FuelTank", "Road", "Pond", "PondDeep", "Fence", "Mine", "Wall1", "Wall2",
                                          "Wall3", "Tree", "Rock"}));
  // The ground and the light the file asks for.
  auto* field = yard.engine.find("GroundCollider")->getComponent<eng::HeightFieldCollider>();
  ASSERT_NE(field, nullptr);
  // Heights sit at the corners of the cells, so 20 cells need 21 columns, and 200 / 20 gives the
  // spacing of 10.
  EXPECT_EQ(field->columns(), 21);
  EXPECT_FLOAT_EQ(field->spacing(), 10.0f);
  EXPECT_FLOAT_EQ(eng::Environment::current().fogEnd, 300.0f);
  EXPECT_FLOAT_EQ(yard.engine.find("Sun")->getComponent<eng::DirectionalLight>()->intensity, 0.8f);
}

// A ring scatter keeps to its ring and out of its gap; a box scatter keeps to
// its box and out of its keep-outs.
TEST(GameMap, ScattersKeepToTheirGroundAndOutOfTheirKeepOuts) {
  MapYard yard;
  // A null leaves that side of a keep-out open: [-20, null] bars everything from x = -20 upwards,
  // and the strip from -40 to -20 remains of the box. "tries" counts attempts, not results, so a
  // spot on barred ground simply yields fewer pieces.
  eng::GameObject& map = yard.build(R"(
      {"kind": "scatter", "seed": 3, "tries": 60, "place": ["tree", "rock"], "rockScale": [1, 2],
       "ring": {"center": [0, -60], "radius": [5, 10], "gapToward": 0, "gapHalfWidth": 1}},
      {"kind": "scatter", "seed": 5, "tries": 60, "place": ["tree"], "box": {"center": [0, 0], "size": [80, 80]},
       "avoid": [{"x": [-20, null]}, {"circle": [-30, -30], "radius": 5}]})");
  int inRing = 0, inBox = 0, rocks = 0;
  for (const eng::Transform* t : map.transform().children()) {
    const std::string name = t->gameObject().name();
    // rfind with position 0 asks whether the name begins with the prefix; the sun and the ground
    // objects are passed over.
    if (name.rfind("Tree", 0) != 0 && name.rfind("Rock", 0) != 0) continue;
    const Vec3 p = t->position();
    SCOPED_TRACE(name);
    // The ring spans z from -70 to -50 and the box from -40 to 40, so a line at -45 tells which
    // scatter a piece came from.
    if (p.z < -45.0f) {
      ++inRing;
      const float r = std::hypot(p.x, p.z + 60.0f);
      EXPECT_GE(r, 5.0f - 1e-3f);
      EXPECT_LE(r, 10.0f + 1e-3f);
      // The angle is taken about the ring's centre, in radians from +x. A piece at 5 along both
      // axes lies at 0.785 and would be inside the gap, while one straight along +z lies at 1.57
      // and is allowed.
      EXPECT_GE(std::fabs(std::atan2(p.z + 60.0f, p.x)), 1.0f - 1e-3f);  // the gap faces +x
      if (name.rfind("Rock", 0) == 0) {
        ++rocks;
        EXPECT_GE(t->localScale().x, 1.0f);
        EXPECT_LE(t->localScale().x, 2.0f);
      }
    } else {
      ++inBox;
      EXPECT_EQ(name.rfind("Tree", 0), 0u);
      EXPECT_GE(p.x, -40.0f);
      EXPECT_LE(p.x, -20.0f);
      EXPECT_GE(p.z, -40.0f);
      EXPECT_LE(p.z, 40.0f);
      EXPECT_GE(std::hypot(p.x + 30.0f, p.z + 30.0f), 5.0f);
    }
  }
  // Some of each, and the gap and keep-outs did leave ground empty.
  EXPECT_GT(inRing, 20);
  EXPECT_LT(inRing, 60);
  EXPECT_GT(rocks, 0);
  EXPECT_GT(inBox, 5);
  EXPECT_LT(inBox, 30);
}

TEST(GameMap, AMalformedFileIsRefusedSayingWhere) {
  // A valid piece placed ahead of a bad one, so that the message has to give index 1 and not just
  // the first piece.
  const std::string crate = R"({"kind": "block", "name": "Crate", "size": [2, 1, 3], "color": "dirt", "at": [1, 2]})";
  struct Case {
    std::string text;
    const char* says;
  };
  // Messages about a piece begin with its site and its place in the list, both counted from 0;
  // those about the rest name the section. The misspelt "heding" is deliberate: an unknown field
  // is refused instead of being ignored.
  const Case cases[] = {
      {"{ \"ground\": ", "not a JSON object"},
      {R"({"sites": []})", "ground: missing \"ground\""},
      {R"({"ground": 3, "sites": []})", "ground: the ground is not an object"},
      {mapText("7"), "sites[0].pieces[0]: expected an object holding \"kind\""},
      {R"({"ground": {"size": 200, "cells": 20}, "sites": []})", "environment: missing \"environment\""},
      {mapText(crate + R"(, {"kind": "tower", "at": [0, 0]})"), "sites[0].pieces[1]: there is no kind of piece \"tower\""},
      {mapText(R"({"kind": "mine", "at": [0, 0], "heding": 4})"), "a mine has no field \"heding\""},
      {mapText(R"({"kind": "block", "name": "Crate", "color": "dirt", "at": [1, 2]})"), "a block needs \"size\""},
      {mapText(R"({"kind": "block", "name": "C", "size": [1, 1, 1], "color": "mauve", "at": [1, 2]})"),
       "there is no colour \"mauve\""},
      {mapText(R"({"kind": "model", "model": "castle", "at": [1, 2]})"), "there is no model \"castle\""},
      {mapText(R"({"kind": "mine", "at": [1]})"), "\"at\" is not a pair of numbers"},
      {mapText(R"({"kind": "building", "variant": 1.5, "size": [1, 1, 1], "at": [0, 0]})"),
       "\"variant\" is not a whole number"},
      {mapText(R"({"kind": "scatter", "seed": 1, "tries": 3, "place": ["tree"]})"),
       "a scatter needs a \"box\" or a \"ring\""},
      {mapText(R"({"kind": "scatter", "seed": 1, "tries": 3, "place": ["mine"], "box": {"center": [0, 0], "size": [9, 9]}})"),
       "a scatter places trees and rocks, not \"mine\""},
  };
  for (const Case& c : cases) {
    MapData map;
    map.groundCells = 7;  // untouched by a refused file
    std::string error;
    EXPECT_FALSE(parseMap(c.text, map, error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Finding the prefix at position 0 means that the message opens with the file's name.
    EXPECT_EQ(error.rfind("map.json: ", 0), 0u) << error;
    // Most of these texts hold a valid ground of 20 cells, so a 7 here shows that parsed values
    // reach the caller only when the whole text is accepted.
    EXPECT_EQ(map.groundCells, 7);
    EXPECT_TRUE(map.pieces.empty());
  }
}

// Without a readable map file the gameplay scene still loads and plays, on
// bare ground, and the log says why once.
TEST(GameMap, AMissingOrBrokenFileLeavesBareGroundAndTheSceneLoads) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "broken");
    // Must exist before the harness loads the scene. Being declared first, it is also destroyed
    // after the harness.
    DataFolder data({"map.json"});
    // The text breaks off inside the list of sites, so the file can be opened but not parsed.
    if (!missing) data.write("map.json", R"({"ground": {"size": 200, "cells": 20}, "sites": [)");
    GamePlayHarness h;
    h.load();
    // Running on for a moment would bring out an error that is repeated every frame; the count
    // below has to stay at one.
    h.run(0.2);
    int errors = 0;
    for (const eng::LogLine& l : eng::Log::lines())
      if (l.level == eng::LogLevel::Error) {
        ++errors;
        EXPECT_NE(l.text.find("map.json"), std::string::npos) << l.text;
      }
    EXPECT_EQ(errors, 1);
    eng::GameObject* map = h.obj("Map");
    ASSERT_NE(map, nullptr);
    std::set<std::string> names;
    for (const eng::Transform* t : map->transform().children()) names.insert(t->gameObject().name());
    EXPECT_EQ(names, (std::set<std::string>{"Sun", "Terrain", "GroundCollider"}));
    // Missions do not come from the map file, so their start points and targets must be there
    // without it.
    EXPECT_NE(h.obj("Mission1Start"), nullptr);
    EXPECT_NE(h.obj("Mission1Target1"), nullptr);
  }
}

}  // namespace
}  // namespace game
