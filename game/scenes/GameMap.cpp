/*
 * Reads the map's JSON into a list of pieces and turns that list into scene objects under one
 * root. The two halves share one table of kinds: it tells the parser which fields a piece needs
 * and may have, and it holds the function that builds the piece. Parsing throws BadMap from any
 * depth, and parseMap catches it, adds the place in the file and hands out a map only when all of
 * it is good. Building sets the light and fog, lays the ground and its collider, then runs each
 * piece's builder and numbers repeated names last. Drawn terrain aside, heights come from
 * mapGroundHeight, so pieces and ground collider agree.
 */
#include "game/scenes/GameMap.h"
#include "game/scenes/CargoPlane.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DataPath.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/combat/DestroyPlayer.h"
#include "game/combat/HitScript.h"
#include "game/content/Models.h"
#include "game/content/Palette.h"
#include "game/gameplay/Layers.h"

namespace game {
namespace {
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using nlohmann::json;

// ------------------------------------------------ what the pieces are made of

// A tree's trunk stops the robot; its crown lets bullets through.
constexpr float kTrunkRadius = 0.35f;
constexpr float kTrunkHeight = 4.0f;
// A rock is a unit lump scaled to its size; its pivot sits a fifth of that
// below the lump's middle.
constexpr float kRockRadius = 0.75f;
constexpr float kRockLiftPerSize = 0.2f;
// Trees and rocks turn with their place, so that neighbours do not look alike.
constexpr float kTreeTurnPerMetreX = 37.0f;  // degrees
constexpr float kRockTurnPerMetreZ = 23.0f;
// Walls go up in sections of about this length, overlapping at the joints;
// a section is the unit wall model stretched along its x.
constexpr float kWallSection = 6.0f;
constexpr float kWallOverlap = 0.1f;
// One unit along x, like the model it covers, and centred at half its 1.9 height so that it rises
// from the pivot at ground level.
const MapCollider kWallCollider{{1.0f, 1.9f, 0.55f}, {0.0f, 0.95f, 0.0f}};
// A building is the unit box model scaled to its size.
const MapCollider kBuildingCollider{{1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f}};
// A mine: a small charge under a pressure plate wider than it.
constexpr float kMineRadius = 0.35f;
constexpr float kMineHeight = 0.12f;
constexpr int kMineSides = 8;
constexpr float kMineLift = 0.06f;
// Only x and z matter for stepping on it: the plate reaches 1.1 m to each side, against 0.35 m for
// the drawn charge.
const Vec3 kMinePlate{2.2f, 1.0f, 2.2f};
// A fuel tank: a drum with a warning band, its pivot at its middle.
constexpr float kTankRadius = 3.0f;
constexpr float kTankHeight = 5.0f;
constexpr int kTankSides = 12;
constexpr float kBandRadius = 3.05f;
constexpr float kBandHeight = 0.5f;
constexpr float kBandRise = 1.0f;
// The full turn a ring scatter draws its angles from (to four places: the
// quarry was laid out with it).
constexpr float kTurn = 6.2832f;

// A fixed sequence, so the map is the same whatever the run's seed.
struct Sequence {
  uint32_t s;
  // Steps the state modulo 2^32 by unsigned wrap-around and returns its top 24 bits as a fraction
  // from 0 up to, but not including, 1. A float holds 24 bits exactly, so nothing rounds up to 1.
  // From seed 0 the state becomes 1013904223, and the result is 3960563 / 16777216, about 0.236.
  float next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
};

// ----------------------------------------------------------- the builders

struct Site {
  // What every builder gets besides its piece: the parent for new objects, and the explosion
  // template that mines pass on.
  eng::Transform& root;
  eng::GameObject* blast;
};

// Stands an object on the ground: the Vec2's y is the world's z, and `lift` is the height of the
// pivot above the terrain at that point. Builders whose pivot is at the middle must add half the
// height themselves.
eng::GameObject& put(eng::GameObject& go, Vec2 at, float heading, float lift) {
  go.transform().setPosition({at.x, mapGroundHeight(at.x, at.y) + lift, at.y});
  go.transform().setEulerAngles({0, heading, 0});
  return go;
}

void solid(eng::GameObject& go, const MapCollider& shape) {
  auto& c = go.addComponent<eng::BoxCollider>();
  c.setSize(shape.size);
  c.setCenter(shape.center);
}

eng::GameObject& fuelTank(eng::Transform& parent) {
  eng::GameObject& t = eng::engine().create("FuelTank", &parent);
  t.addComponent<eng::MeshRenderer>(eng::prim::cylinderMesh(kTankRadius, kTankHeight, kTankSides, palette::kConcrete));
  eng::GameObject& band = eng::engine().create("FuelTankBand", &t.transform());
  band.addComponent<eng::MeshRenderer>(eng::prim::cylinderMesh(kBandRadius, kBandHeight, kTankSides, palette::kWarn));
  // Measured from the drum's middle, so the band is 3.5 m above the ground on a tank 5 m high; its
  // radius is 5 cm larger so that it shows outside the drum.
  band.transform().setLocalPosition({0, kBandRise, 0});
  return t;
}

// The models a "model" piece may name, and how high their pivots stand.
struct Model {
  std::string_view name;
  eng::GameObject& (*make)(eng::Transform& parent);
  float pivotLift;
};
// The lambdas capture nothing, so they convert to the plain function pointer that Model holds.
// Only the fuel tank needs a lift, 2.5 m, because its pivot is at its middle.
const Model kModels[] = {
    {"airfield", [](eng::Transform& p) -> eng::GameObject& { return models::airfield(&p); }, 0.0f},
    {"hangar", [](eng::Transform& p) -> eng::GameObject& { return models::hangar(&p); }, 0.0f},
    {"controlTower", [](eng::Transform& p) -> eng::GameObject& { return models::controlTower(&p); }, 0.0f},
    {"cargoPlane", [](eng::Transform& p) -> eng::GameObject& { return cargoPlaneWithSequence(p); }, 0.0f},
    {"fuelTank", fuelTank, kTankHeight * 0.5f},
};
// Used twice: by the parser to refuse an unknown name with its place in the file, and by the
// builder to get the maker.
const Model* findModel(std::string_view name) {
  for (const Model& m : kModels)
    if (m.name == name) return &m;
  return nullptr;
}

// The colours a piece may name: the scenery's share of the palette.
const std::map<std::string, Vec4, std::less<>>& colours() {
  namespace pal = palette;
  static const std::map<std::string, Vec4, std::less<>> c = {
      {"concrete", pal::kConcrete}, {"concreteDark", pal::kConcreteDark}, {"dirt", pal::kDirt},
      {"rock", pal::kRock},         {"rockDark", pal::kRockDark},         {"roofGrey", pal::kRoofGrey},
      {"roofRed", pal::kRoofRed},   {"sand", pal::kSand},                 {"steel", pal::kSteel},
      {"trim", pal::kTrim},         {"warn", pal::kWarn},                 {"water", pal::kWater},
      {"asphalt", pal::kAsphalt},   {"olive", pal::kOlive},
  };
  return c;
}

void model(const MapPiece& p, const Site& site) {
  const Model* m = findModel(p.model);
  // The parser refuses unknown models, so this is reached only by a MapData that was filled in
  // some other way; the piece is skipped and the rest of the map still goes up.
  if (!m) {
    eng::Log::errorOnce("map-model:" + p.model, "Scene error: the map has no model \"" + p.model + "\"");
    return;
  }
  eng::GameObject& go = m->make(site.root);
  if (p.collider) solid(go, *p.collider);
  put(go, p.at, p.heading, p.lift + m->pivotLift);
}

// A plain coloured block with its collider: cover, crates, sandbags, decks.
void block(const MapPiece& p, const Site& site) {
  eng::GameObject& go = eng::engine().create(p.name, &site.root);
  go.addComponent<eng::MeshRenderer>(eng::prim::boxMesh(p.size, p.color));
  solid(go, {p.size, Vec3{0}});
  // The box's pivot is at its middle, so a block 2 m high with no lift has its pivot 1 m up and
  // its underside on the ground.
  put(go, p.at, p.heading, p.lift + p.size.y * 0.5f);
}

void building(const MapPiece& p, const Site& site) {
  eng::GameObject& b = models::building(&site.root, p.variant, p.size);
  solid(b, kBuildingCollider);
  put(b, p.at, p.heading, 0.0f);
}

void road(const MapPiece& p, const Site& site) {
  put(models::road(&site.root, p.length, p.width), p.at, p.heading, 0.0f);
}

// Drawn water and the like: no collider, no shadow.
void surface(const MapPiece& p, const Site& site) {
  eng::GameObject& go = eng::engine().create(p.name, &site.root);
  go.addComponent<eng::MeshRenderer>(eng::prim::boxMesh(p.size, p.color)).castShadows = false;
  // Unlike a block, no half height is added: `lift` places the slab's middle, so with no lift half
  // its thickness is below the ground.
  put(go, p.at, p.heading, p.lift);
}

// A volume that is the end of whoever touches it.
void lethal(const MapPiece& p, const Site& site) {
  eng::GameObject& go = eng::engine().create(p.name, &site.root);
  auto& c = go.addComponent<eng::BoxCollider>();
  c.setSize(p.size);
  c.setTrigger(p.trigger);
  // A trigger has no body to hit, so it goes on the layer that rays skip; a solid lethal piece
  // stays on its default layer and can still stop them.
  if (p.trigger) go.setLayer(layers::kIgnoreRaycast);
  go.addComponent<DestroyPlayer>();
  put(go, p.at, p.heading, p.size.y * 0.5f);
}

// A trigger that blows up the player who steps on it.
void mine(const MapPiece& p, const Site& site) {
  eng::GameObject& m = eng::engine().create("Mine", &site.root);
  m.addComponent<eng::MeshRenderer>(eng::prim::cylinderMesh(kMineRadius, kMineHeight, kMineSides, palette::kWarn));
  auto& c = m.addComponent<eng::BoxCollider>();
  c.setSize(kMinePlate);
  c.setTrigger(true);
  m.setLayer(layers::kIgnoreRaycast);
  m.addComponent<HitScript>().blast = site.blast;
  put(m, p.at, 0.0f, kMineLift);
}

void wall(const MapPiece& p, const Site& site) {
  const Vec2 d = p.to - p.at;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // The division is cut to a whole number, so sections come out at 6 m or longer: a 20 m wall gets
  // 3 of about 6.67 m, each 0.1 m longer for the joint. A wall under 6 m, even one of no length,
  // still gets one section.
  const int sections = std::max(1, int(length / kWallSection));
  const float heading = std::atan2(d.x, d.y) * eng::kRad2Deg + 90.0f;  // the model runs along its x
  for (int i = 0; i < sections; ++i) {
    // The middle of section i as a fraction of the line: 1/6, 1/2 and 5/6 for three sections. Each
    // section takes the ground height at its own middle, so a wall follows a slope in steps.
    const float t = (float(i) + 0.5f) / float(sections);
    eng::GameObject& w = models::wall(&site.root, length / float(sections) + kWallOverlap);
    solid(w, kWallCollider);
    put(w, {p.at.x + d.x * t, p.at.y + d.y * t}, heading, 0.0f);
  }
}

void tree(const MapPiece& p, const Site& site) {
  eng::GameObject& t = models::tree(&site.root, p.variant);
  // Only the trunk is given a collider. Its centre is raised by half its height, 2 m, so that the
  // capsule begins at the pivot on the ground.
  auto& trunk = t.addComponent<eng::CapsuleCollider>();
  trunk.setRadius(kTrunkRadius);
  trunk.setHeight(kTrunkHeight);
  trunk.setCenter({0, kTrunkHeight * 0.5f, 0});
  // The heading follows from x alone, so it needs no random draw: a tree at x = 10 turns 370
  // degrees, the same as 10.
  put(t, p.at, p.at.x * kTreeTurnPerMetreX, 0.0f);
}

void rock(const MapPiece& p, const Site& site) {
  eng::GameObject& r = models::rock(&site.root, p.variant, p.scale);
  r.addComponent<eng::SphereCollider>().setRadius(kRockRadius);
  // A rock of scale 2 is lifted 0.4 m. The collider's radius is that of the unit lump and is not
  // multiplied by the scale here.
  put(r, p.at, p.at.y * kRockTurnPerMetreZ, p.scale * kRockLiftPerSize);
}

// The comparisons are strict, so a point exactly on the edge is outside. In the box, min.y and
// max.y bound the world's z, and an infinite bound leaves that side open.
bool inside(const MapKeepOut& k, Vec2 at) {
  if (k.circle) {
    const float dx = at.x - k.center.x, dz = at.y - k.center.y;
    return dx * dx + dz * dz < k.radius * k.radius;
  }
  return at.x > k.min.x && at.x < k.max.x && at.y > k.min.y && at.y < k.max.y;
}

// Makes at most `tries` pieces, since a try that lands in a gap or a keep-out is dropped and not
// repeated. The positions hang on the order of the draws: two for the place, then one more for a
// rock that is kept. Dropping one rock through a new keep-out therefore shifts every later draw of
// this scatter.
void scatter(const MapPiece& p, const Site& site) {
  const MapScatter& s = p.scatter;
  Sequence q{s.seed};
  for (int i = 0; i < s.tries; ++i) {
    MapPiece one;
    if (s.ring) {
      // The angle is in radians from the x axis towards z, unlike a piece's heading, which is in
      // degrees from z. Both numbers are drawn before the gap test, so changing the gap does not
      // change how many this step takes.
      const float a = q.next() * kTurn, r = s.radius.x + q.next() * (s.radius.y - s.radius.x);
      // The remainder folds the difference into half a turn either way. With a = 6.2 and the gap
      // towards 0.1, the plain difference is 6.1, but the folded one is about -0.18, which a half
      // width of 0.2 rightly counts as in the gap.
      if (s.gapHalfWidth > 0.0f && std::fabs(std::remainder(a - s.gapToward, kTurn)) < s.gapHalfWidth) continue;
      one.at = {s.center.x + std::cos(a) * r, s.center.y + std::sin(a) * r};
    } else {
      // Shifts the draw to run from -0.5 to 0.5, so a box 40 m wide spreads its pieces up to 20 m
      // either side of the centre.
      const float x = s.center.x + (q.next() - 0.5f) * s.size.x;
      const float z = s.center.y + (q.next() - 0.5f) * s.size.y;
      one.at = {x, z};
    }
    if (std::any_of(s.avoid.begin(), s.avoid.end(), [&](const MapKeepOut& k) { return inside(k, one.at); })) continue;
    one.variant = i;
    // The kinds repeat by the number of the try, dropped ones included: with tree, tree, rock,
    // tries 2, 5 and 8 are rocks. The list must not be empty, or the modulo divides by zero; the
    // parser demands the field and refuses an empty list.
    if (s.place[static_cast<size_t>(i) % s.place.size()] == "rock") {
      one.scale = s.rockScale.x + q.next() * (s.rockScale.y - s.rockScale.x);
      rock(one, site);
    } else {
      tree(one, site);
    }
  }
}

// ------------------------------------------------------------ the parser

struct BadMap {
  // Thrown by the reading functions below and caught in parseMap, which puts the place in the file
  // before the text; so the text names only the field or value.
  std::string what;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Returns a reference into the document, so it is good only as long as the document lives.
const json& member(const json& j, std::string_view key) {
  if (!j.is_object()) throw BadMap{"expected an object holding " + inQuotes(key)};
  const auto it = j.find(key);
  if (it == j.end()) throw BadMap{"missing " + inQuotes(key)};
  return *it;
}

// Every key of `j` must be one of `known`: a misspelt field is an error, not a default.
void onlyKnown(const json& j, std::initializer_list<std::string_view> known, std::string_view what) {
  if (!j.is_object()) throw BadMap{std::string(what) + " is not an object"};
  for (const auto& item : j.items())
    if (std::find(known.begin(), known.end(), item.key()) == known.end())
      throw BadMap{std::string(what) + " has no field " + inQuotes(item.key())};
}

// Takes whole numbers as well as fractions, so the file may say 5 for 5.0.
float number(const json& j, std::string_view field) {
  if (!j.is_number()) throw BadMap{inQuotes(field) + " is not a number"};
  return j.get<float>();
}

// Stricter than it looks: 3.0 is stored as a fraction by the JSON library and is refused.
int whole(const json& j, std::string_view field) {
  if (!j.is_number_integer()) throw BadMap{inQuotes(field) + " is not a whole number"};
  return j.get<int>();
}

bool flag(const json& j, std::string_view field) {
  if (!j.is_boolean()) throw BadMap{inQuotes(field) + " is not true or false"};
  return j.get<bool>();
}

std::string word(const json& j, std::string_view field) {
  if (!j.is_string()) throw BadMap{inQuotes(field) + " is not a string"};
  return j.get<std::string>();
}

// A pair of numbers; null stands for `open` (a keep-out's unbounded side).
Vec2 pair(const json& j, std::string_view field, std::optional<Vec2> open = std::nullopt) {
  if (!j.is_array() || j.size() != 2) throw BadMap{inQuotes(field) + " is not a pair of numbers"};
  Vec2 v;
  for (int i = 0; i < 2; ++i) {
    const json& e = j[static_cast<size_t>(i)];
    // Null passes only where the caller gave `open`, and then takes the bound for its own
    // position: [null, 40] with infinite bounds reads as minus infinity to 40. Elsewhere null is
    // refused as not a number.
    v[i] = open && e.is_null() ? (*open)[i] : number(e, field);
  }
  return v;
}

Vec3 triple(const json& j, std::string_view field) {
  if (!j.is_array() || j.size() != 3) throw BadMap{inQuotes(field) + " is not three numbers"};
  return {number(j[0], field), number(j[1], field), number(j[2], field)};
}

MapKeepOut keepOut(const json& j) {
  MapKeepOut k;
  // The presence of "circle" decides the shape. On a value that is not an object, contains() is
  // false, and onlyKnown below then reports it.
  if (j.contains("circle")) {
    onlyKnown(j, {"circle", "radius"}, "a round keep-out");
    k.circle = true;
    k.center = pair(j["circle"], "circle");
    k.radius = number(member(j, "radius"), "radius");
    return k;
  }
  onlyKnown(j, {"x", "z"}, "a keep-out");
  const Vec2 open{-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  // Either axis may be left out, and then keeps the bounds a new MapKeepOut starts with.
  if (j.contains("x")) {
    const Vec2 x = pair(j["x"], "x", open);
    k.min.x = x[0];
    k.max.x = x[1];
  }
  if (j.contains("z")) {
    const Vec2 z = pair(j["z"], "z", open);
    k.min.y = z[0];
    k.max.y = z[1];
  }
  return k;
}

// How each field of a piece is read.
using Reader = void (*)(const json&, MapPiece&);
// Keyed by the field's name in the file and shared by all kinds, so a field is read the same way
// wherever it appears. "at" and "from" both fill `at`, which is a wall's starting point. Every
// field listed in kinds() must have an entry here, because piece() uses the entry without testing
// that it was found.
const std::map<std::string, Reader, std::less<>>& readers() {
  static const std::map<std::string, Reader, std::less<>> r = {
      {"name", [](const json& j, MapPiece& p) { p.name = word(j, "name"); }},
      {"model",
       [](const json& j, MapPiece& p) {
         p.model = word(j, "model");
         if (!findModel(p.model)) throw BadMap{"there is no model " + inQuotes(p.model)};
       }},
      {"at", [](const json& j, MapPiece& p) { p.at = pair(j, "at"); }},
      {"from", [](const json& j, MapPiece& p) { p.at = pair(j, "from"); }},
      {"to", [](const json& j, MapPiece& p) { p.to = pair(j, "to"); }},
      {"heading", [](const json& j, MapPiece& p) { p.heading = number(j, "heading"); }},
      {"lift", [](const json& j, MapPiece& p) { p.lift = number(j, "lift"); }},
      {"size", [](const json& j, MapPiece& p) { p.size = triple(j, "size"); }},
      {"color",
       [](const json& j, MapPiece& p) {
         const std::string name = word(j, "color");
         const auto it = colours().find(name);
         if (it == colours().end()) throw BadMap{"there is no colour " + inQuotes(name)};
         p.color = it->second;
       }},
      {"variant", [](const json& j, MapPiece& p) { p.variant = whole(j, "variant"); }},
      {"scale", [](const json& j, MapPiece& p) { p.scale = number(j, "scale"); }},
      {"length", [](const json& j, MapPiece& p) { p.length = number(j, "length"); }},
      {"width", [](const json& j, MapPiece& p) { p.width = number(j, "width"); }},
      {"trigger", [](const json& j, MapPiece& p) { p.trigger = flag(j, "trigger"); }},
      {"collider",
       [](const json& j, MapPiece& p) {
         onlyKnown(j, {"size", "center"}, "a collider");
         MapCollider c;
         c.size = triple(member(j, "size"), "size");
         if (j.contains("center")) c.center = triple(j["center"], "center");
         p.collider = c;
       }},
      {"seed",
       [](const json& j, MapPiece& p) {
         // The library stores a number with a minus sign as signed, so -1 fails this test and
         // never wraps into a large seed.
         if (!j.is_number_unsigned()) throw BadMap{"\"seed\" is not a whole number of 0 or more"};
         p.scatter.seed = j.get<uint32_t>();
       }},
      {"tries", [](const json& j, MapPiece& p) { p.scatter.tries = std::max(0, whole(j, "tries")); }},
      {"box",
       [](const json& j, MapPiece& p) {
         onlyKnown(j, {"center", "size"}, "a scatter's box");
         p.scatter.center = pair(member(j, "center"), "center");
         p.scatter.size = pair(member(j, "size"), "size");
       }},
      {"ring",
       [](const json& j, MapPiece& p) {
         onlyKnown(j, {"center", "radius", "gapToward", "gapHalfWidth"}, "a scatter's ring");
         MapScatter& s = p.scatter;
         // This flag is what scatter() goes by. `center` is shared with the box form, which is one
         // reason a piece may not have both.
         s.ring = true;
         s.center = pair(member(j, "center"), "center");
         s.radius = pair(member(j, "radius"), "radius");
         if (j.contains("gapToward")) s.gapToward = number(j["gapToward"], "gapToward");
         if (j.contains("gapHalfWidth")) s.gapHalfWidth = number(j["gapHalfWidth"], "gapHalfWidth");
       }},
      {"avoid",
       [](const json& j, MapPiece& p) {
         if (!j.is_array()) throw BadMap{"\"avoid\" is not a list"};
         for (const json& k : j) p.scatter.avoid.push_back(keepOut(k));
       }},
      {"place",
       [](const json& j, MapPiece& p) {
         if (!j.is_array() || j.empty()) throw BadMap{"\"place\" is not a list of kinds"};
         for (const json& k : j) {
           const std::string kind = word(k, "place");
           if (kind != "tree" && kind != "rock") throw BadMap{"a scatter places trees and rocks, not " + inQuotes(kind)};
           p.scatter.place.push_back(kind);
         }
       }},
      {"rockScale", [](const json& j, MapPiece& p) { p.scatter.rockScale = pair(j, "rockScale"); }},
  };
  return r;
}

// The kinds of piece: the fields each needs and may have, and its builder.
struct Kind {
  std::string_view name;
  std::vector<std::string_view> needs;
  std::vector<std::string_view> may;
  void (*build)(const MapPiece&, const Site&);
};
// To add a kind, add a row here with its builder, and a reader for any field that is new. The
// table is built once and never changed, so pointers from findKind stay good.
const std::vector<Kind>& kinds() {
  static const std::vector<Kind> k = {
      {"model", {"model", "at"}, {"heading", "lift", "collider"}, model},
      {"block", {"name", "size", "color", "at"}, {"heading", "lift"}, block},
      {"building", {"variant", "size", "at"}, {"heading"}, building},
      {"road", {"length", "at"}, {"width", "heading"}, road},
      {"surface", {"name", "size", "color", "at"}, {"heading", "lift"}, surface},
      {"lethal", {"name", "size", "at"}, {"heading", "trigger"}, lethal},
      {"mine", {"at"}, {}, mine},
      {"wall", {"from", "to"}, {}, wall},
      {"tree", {"variant", "at"}, {}, tree},
      {"rock", {"variant", "scale", "at"}, {}, rock},
      {"scatter", {"seed", "tries", "place"}, {"box", "ring", "avoid", "rockScale"}, scatter},
  };
  return k;
}
const Kind* findKind(std::string_view name) {
  for (const Kind& k : kinds())
    if (k.name == name) return &k;
  return nullptr;
}

// Reads the kind first, since it decides which other fields are allowed. Fields are then checked
// and read in one pass, and missing ones are looked for last, so a wrong value is reported before
// an absent field.
MapPiece piece(const json& j) {
  MapPiece p;
  p.kind = word(member(j, "kind"), "kind");
  const Kind* kind = findKind(p.kind);
  if (!kind) throw BadMap{"there is no kind of piece " + inQuotes(p.kind)};
  auto listed = [](const std::vector<std::string_view>& l, std::string_view f) {
    return std::find(l.begin(), l.end(), f) != l.end();
  };
  for (const auto& item : j.items()) {
    if (item.key() == "kind") continue;
    if (!listed(kind->needs, item.key()) && !listed(kind->may, item.key()))
      throw BadMap{"a " + p.kind + " has no field " + inQuotes(item.key())};
    // No test for end() is needed: the check above lets through only names from the kind's lists,
    // and each of those has a reader.
    readers().find(item.key())->second(item.value(), p);
  }
  for (std::string_view f : kind->needs)
    if (!j.contains(f)) throw BadMap{"a " + p.kind + " needs " + inQuotes(f)};
  // Equal answers mean both or neither, and either case is refused, so exactly one form is left.
  if (p.kind == "scatter" && j.contains("box") == j.contains("ring"))
    throw BadMap{"a scatter needs a \"box\" or a \"ring\""};
  return p;
}

}  // namespace

float mapGroundHeight(float x, float z) { return models::terrainHeight(x, z); }

bool parseMap(const std::string& text, MapData& out, std::string& error) {
  // The false turns exceptions off: text that is not JSON comes back as a discarded value, tested
  // on the next line.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "map.json: not a JSON object";
    return false;
  }
  // Filled locally and moved to `out` only at the end, so a failure at any point leaves the
  // caller's map as it was.
  MapData map;
  // Kept up to date as the reading goes on, so that an error can say, for example,
  // sites[0].pieces[3].
  std::string where = "the top";
  try {
    onlyKnown(doc, {"ground", "environment", "sites"}, "the map");
    where = "ground";
    const json& ground = member(doc, "ground");
    onlyKnown(ground, {"size", "cells"}, "the ground");
    map.groundSize = number(member(ground, "size"), "size");
    map.groundCells = whole(member(ground, "cells"), "cells");
    // buildGameMap divides the size by the number of cells, so zero cells must not get through.
    if (map.groundSize <= 0.0f || map.groundCells < 1) throw BadMap{"the ground needs a size and a cell or more"};
    where = "environment";
    const json& env = member(doc, "environment");
    onlyKnown(env, {"fogStart", "fogEnd", "sun"}, "the environment");
    map.fogStart = number(member(env, "fogStart"), "fogStart");
    map.fogEnd = number(member(env, "fogEnd"), "fogEnd");
    const json& sun = member(env, "sun");
    onlyKnown(sun, {"euler", "intensity"}, "the sun");
    map.sunEuler = triple(member(sun, "euler"), "euler");
    map.sunIntensity = number(member(sun, "intensity"), "intensity");
    where = "sites";
    const json& sites = member(doc, "sites");
    if (!sites.is_array()) throw BadMap{"\"sites\" is not a list"};
    for (size_t s = 0; s < sites.size(); ++s) {
      where = "sites[" + std::to_string(s) + "]";
      onlyKnown(sites[s], {"site", "pieces"}, "a site");
      // Called only for its check that the value is a string; the text itself is dropped.
      if (sites[s].contains("site")) word(sites[s]["site"], "site");  // what the site is, for whoever edits the file
      const json& pieces = member(sites[s], "pieces");
      if (!pieces.is_array()) throw BadMap{"\"pieces\" is not a list"};
      for (size_t i = 0; i < pieces.size(); ++i) {
        where = "sites[" + std::to_string(s) + "].pieces[" + std::to_string(i) + "]";
        map.pieces.push_back(piece(pieces[i]));
      }
    }
  } catch (const BadMap& e) {
    error = "map.json: " + where + ": " + e.what;
    return false;
  } catch (const json::exception& e) {
    error = "map.json: " + where + ": " + e.what();
    return false;
  }
  out = std::move(map);
  return true;
}

bool loadMap(MapData& out, std::string& error) {
  std::string text;
  // Parsing starts only if the file was read, so `error` comes from the step that failed.
  return eng::readDataFile("map.json", text, error) && parseMap(text, out, error);
}

eng::GameObject& buildGameMap(eng::GameObject* blast) {
  MapData map;
  std::string error;
  if (!loadMap(map, error)) {
    eng::Log::error(error + "; the map is bare ground");
    // A bad file does not stop the scene: the build goes on with the defaults of MapData.
    map = MapData{};
  }
  return buildGameMap(blast, map);
}

eng::GameObject& buildGameMap(eng::GameObject* blast, const MapData& map) {
  eng::Engine& e = eng::engine();
  eng::GameObject& root = e.create("Map");
  eng::Transform& m = root.transform();

  eng::Environment& env = eng::Environment::current();
  // `env` refers to the current environment itself, so this puts every setting back to its default
  // before the map's fog is set, and nothing from an earlier scene stays.
  env = eng::Environment{};
  env.fogStart = map.fogStart;
  env.fogEnd = map.fogEnd;
  eng::GameObject& sun = e.create("Sun", &m);
  sun.transform().setEulerAngles(map.sunEuler);
  sun.addComponent<eng::DirectionalLight>().intensity = map.sunIntensity;

  // The ground: the drawn terrain and a height field sampled at its vertices.
  const float size = map.groundSize;
  const int cells = map.groundCells;
  models::terrain(&m, size, cells);
  eng::GameObject& field = e.create("GroundCollider", &m);
  // Cells have vertices on both edges, hence one more: a 100 m ground of 50 cells takes 51 by 51
  // samples, 2 m apart. Rows run along z and columns along x, from -50 to 50.
  const int n = cells + 1;
  const float spacing = size / float(cells);
  std::vector<float> heights(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col)
      heights[static_cast<size_t>(row * n + col)] =
          mapGroundHeight(-size * 0.5f + float(col) * spacing, -size * 0.5f + float(row) * spacing);
  field.addComponent<eng::HeightFieldCollider>().setHeights(n, n, spacing, std::move(heights));
  // The samples start at the corner with the lowest x and z, so the field is moved there to lie
  // centred under the map. Its y stays 0 because the samples are already world heights.
  field.transform().setPosition({-size * 0.5f, 0, -size * 0.5f});

  const Site site{m, blast};
  for (const MapPiece& p : map.pieces) {
    if (const Kind* kind = findKind(p.kind))
      kind->build(p, site);
    else
      eng::Log::errorOnce("map-kind:" + p.kind, "Scene error: the map has no kind of piece " + inQuotes(p.kind));
  }

  // Names are unique in a scene: pieces of the same kind are numbered.
  std::map<std::string, int> total, seen;
  // Counting comes first, since the renaming needs to know whether a name is repeated. Two
  // children called "Mine" become "Mine1" and "Mine2", while a name used once keeps its plain
  // form. Only direct children of the root are counted and renamed.
  for (const eng::Transform* c : m.children()) ++total[c->gameObject().name()];
  for (eng::Transform* c : m.children()) {
    eng::GameObject& g = c->gameObject();
    if (total[g.name()] > 1) g.setName(g.name() + std::to_string(++seen[g.name()]));
  }
  return root;
}

}  // namespace game
