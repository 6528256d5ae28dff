// The one map every mission is fought on, as data/map.json describes it
// (docs/map-data.md): rolling ground with hills beyond the valley, and on it
// pieces of a few kinds — blocks, buildings, models, roads, water, lethal
// volumes, mines, walls, trees, rocks and scatters of trees and rocks.
// Everything solid has a collider on the scenery layer; mines and the deep
// water are triggers on the layer no ray sees.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace game {

// The ground height of the map at a point.
float mapGroundHeight(float x, float z);

// A box collider in the piece's own frame.
struct MapCollider {
  eng::Vec3 size{1.0f};
  eng::Vec3 center{0.0f};
};

// Ground a scatter leaves empty: a box (open bounds are infinite), or a circle.
struct MapKeepOut {
  eng::Vec2 min{-std::numeric_limits<float>::infinity()};  // x, z
  eng::Vec2 max{std::numeric_limits<float>::infinity()};
  bool circle = false;
  eng::Vec2 center{0.0f};
  float radius = 0.0f;
};

// Trees and rocks strewn by a fixed sequence from `seed`, so the map is the
// same whatever the run's seed: `tries` points in a box or a ring, those in
// the ring's gap or a keep-out left out; try i places place[i % n] with
// variant i.
struct MapScatter {
  uint32_t seed = 0;
  int tries = 0;
  bool ring = false;
  eng::Vec2 center{0.0f};
  eng::Vec2 size{0.0f};    // box: extent along x and z
  eng::Vec2 radius{0.0f};  // ring: inner and outer radius
  float gapToward = 0.0f;  // ring: the gap's middle, radians from +x toward +z
  float gapHalfWidth = 0.0f;
  std::vector<MapKeepOut> avoid;
  std::vector<std::string> place;  // "tree", "rock"
  eng::Vec2 rockScale{1.0f};       // smallest and largest rock
};

// One piece; which fields count depends on its kind.
struct MapPiece {
  std::string kind;
  std::string name;   // block, surface, lethal: the object's name
  std::string model;  // model: which one
  eng::Vec2 at{0.0f};  // x, z; the ground height is added (a wall's start)
  eng::Vec2 to{0.0f};  // a wall's end
  float heading = 0.0f;
  float lift = 0.0f;  // above the ground
  eng::Vec3 size{1.0f};
  eng::Vec4 color{1.0f};
  int variant = 0;
  float scale = 1.0f;   // rock
  float length = 0.0f;  // road
  float width = 8.0f;   // road
  bool trigger = false;  // lethal: a trigger on the ray-blind layer, else solid
  std::optional<MapCollider> collider;  // model
  MapScatter scatter;
};

// The whole map. The defaults are the bare ground a map file that cannot be
// read leaves.
struct MapData {
  float groundSize = 1400.0f;  // metres a side
  int groundCells = 90;        // cells a side, for the drawn terrain and its height field
  float fogStart = 140.0f;
  float fogEnd = 760.0f;
  eng::Vec3 sunEuler{50.0f, -35.0f, 0.0f};
  float sunIntensity = 1.0f;
  std::vector<MapPiece> pieces;
};

// Parses the map file's text; false with `error` (saying where) when it is
// malformed or names a kind, field, model or colour the game does not know.
bool parseMap(const std::string& text, MapData& out, std::string& error);
// Reads data/map.json.
bool loadMap(MapData& out, std::string& error);

// Builds `map` under a new root object named "Map" and returns it. `blast` is
// the explosion template the mines leave.
eng::GameObject& buildGameMap(eng::GameObject* blast, const MapData& map);
// Builds the map of data/map.json; when it cannot be read, logs one error and
// builds the bare ground so that the scene still loads.
eng::GameObject& buildGameMap(eng::GameObject* blast);

}  // namespace game
