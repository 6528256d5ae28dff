#include "game/scenes/GameMap.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Lighting.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/combat/DestroyPlayer.h"
#include "game/combat/HitScript.h"
#include "game/content/Models.h"
#include "game/content/Palette.h"

namespace game {
namespace {
using eng::Vec3;
using eng::Vec4;

constexpr float kMapSize = 1400.0f;
constexpr int kMapCells = 90;

// A fixed sequence, so the map is the same whatever the run's seed.
struct Scatter {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
};

eng::GameObject& put(eng::GameObject& go, float x, float z, float heading = 0.0f, float lift = 0.0f) {
  go.transform().setPosition({x, mapGroundHeight(x, z) + lift, z});
  go.transform().setEulerAngles({0, heading, 0});
  return go;
}

void solid(eng::GameObject& go, Vec3 size, Vec3 center) {
  auto& c = go.addComponent<eng::BoxCollider>();
  c.setSize(size);
  c.setCenter(center);
}

// A plain coloured block with its collider: cover, crates, sandbags, decks.
eng::GameObject& block(eng::Transform& parent, const char* name, Vec3 size, Vec4 color, float x, float z,
                       float heading = 0.0f, float lift = 0.0f) {
  eng::GameObject& go = eng::engine().create(name, &parent);
  go.addComponent<eng::MeshRenderer>(eng::prim::boxMesh(size, color));
  solid(go, size, Vec3{0});
  return put(go, x, z, heading, lift + size.y * 0.5f);
}

eng::GameObject& building(eng::Transform& parent, int variant, Vec3 size, float x, float z, float heading = 0.0f) {
  eng::GameObject& b = models::building(&parent, variant, size);
  solid(b, {1, 1, 1}, {0, 0.5f, 0});  // the model is a unit box scaled to the size
  return put(b, x, z, heading);
}

void wallLine(eng::Transform& parent, Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.z * d.z);
  const int pieces = std::max(1, int(length / 6.0f));
  const float heading = std::atan2(d.x, d.z) * eng::kRad2Deg + 90.0f;
  for (int i = 0; i < pieces; ++i) {
    const float t = (float(i) + 0.5f) / float(pieces);
    eng::GameObject& w = models::wall(&parent, length / float(pieces) + 0.1f);
    solid(w, {1, 1.9f, 0.55f}, {0, 0.95f, 0});
    put(w, from.x + d.x * t, from.z + d.z * t, heading);
  }
}

void tree(eng::Transform& parent, int variant, float x, float z) {
  eng::GameObject& t = models::tree(&parent, variant);
  auto& trunk = t.addComponent<eng::CapsuleCollider>();
  trunk.setRadius(0.35f);
  trunk.setHeight(4.0f);
  trunk.setCenter({0, 2.0f, 0});
  put(t, x, z, x * 37.0f);
}

void rock(eng::Transform& parent, int variant, float size, float x, float z) {
  eng::GameObject& r = models::rock(&parent, variant, size);
  r.addComponent<eng::SphereCollider>().setRadius(0.75f);
  put(r, x, z, z * 23.0f, size * 0.2f);
}

// A mine: a trigger that blows up the player who steps on it.
void mine(eng::Transform& parent, eng::GameObject* blast, float x, float z) {
  eng::GameObject& m = eng::engine().create("Mine", &parent);
  m.addComponent<eng::MeshRenderer>(eng::prim::cylinderMesh(0.35f, 0.12f, 8, palette::kWarn));
  auto& c = m.addComponent<eng::BoxCollider>();
  c.setSize({2.2f, 1.0f, 2.2f});  // a pressure plate wider than the charge
  c.setTrigger(true);
  m.setLayer(kZoneLayer);
  m.addComponent<HitScript>().blast = blast;
  put(m, x, z, 0, 0.06f);
}

// A lethal volume: whoever touches it is done for.
eng::GameObject& lethal(eng::Transform& parent, const char* name, Vec3 size, float x, float z, float heading,
                        bool trigger) {
  eng::GameObject& go = eng::engine().create(name, &parent);
  auto& c = go.addComponent<eng::BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
  if (trigger) go.setLayer(kZoneLayer);
  go.addComponent<DestroyPlayer>();
  return put(go, x, z, heading, size.y * 0.5f);
}

void fuelTank(eng::Transform& parent, float x, float z) {
  eng::GameObject& t = eng::engine().create("FuelTank", &parent);
  t.addComponent<eng::MeshRenderer>(eng::prim::cylinderMesh(3.0f, 5.0f, 12, palette::kConcrete));
  eng::GameObject& band = eng::engine().create("FuelTankBand", &t.transform());
  band.addComponent<eng::MeshRenderer>(eng::prim::cylinderMesh(3.05f, 0.5f, 12, palette::kWarn));
  band.transform().setLocalPosition({0, 1.0f, 0});
  solid(t, {5.6f, 5.0f, 5.6f}, Vec3{0});
  put(t, x, z, 0, 2.5f);
}

}  // namespace

float mapGroundHeight(float x, float z) { return models::terrainHeight(x, z); }

eng::GameObject& buildGameMap(eng::GameObject* blast) {
  eng::Engine& e = eng::engine();
  namespace pal = palette;
  eng::GameObject& map = e.create("Map");
  eng::Transform& m = map.transform();

  eng::Environment& env = eng::Environment::current();
  env = eng::Environment{};
  env.fogStart = 140.0f;
  env.fogEnd = 760.0f;
  eng::GameObject& sun = e.create("Sun", &m);
  sun.transform().setEulerAngles({50, -35, 0});
  sun.addComponent<eng::DirectionalLight>().intensity = 1.05f;

  // The ground: the drawn terrain and a height field sampled at its vertices.
  eng::GameObject& ground = models::terrain(&m, kMapSize, kMapCells);
  eng::GameObject& field = e.create("GroundCollider", &m);
  const int n = kMapCells + 1;
  const float spacing = kMapSize / float(kMapCells);
  std::vector<float> heights(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col)
      heights[static_cast<size_t>(row * n + col)] =
          mapGroundHeight(-kMapSize * 0.5f + float(col) * spacing, -kMapSize * 0.5f + float(row) * spacing);
  field.addComponent<eng::HeightFieldCollider>().setHeights(n, n, spacing, std::move(heights));
  field.transform().setPosition({-kMapSize * 0.5f, 0, -kMapSize * 0.5f});
  (void)ground;

  // The airfield west of the valley's centre, runway north to south.
  eng::GameObject& airfield = models::airfield(&m);
  put(airfield, -70, -20);
  for (int i = 0; i < 2; ++i) {
    eng::GameObject& h = models::hangar(&m);
    solid(h, {18, 9, 24}, {0, 4.5f, 0});
    put(h, -112, -40.0f + float(i) * 34.0f, 90);
  }
  eng::GameObject& tower = models::controlTower(&m);
  solid(tower, {3.2f, 14, 3.2f}, {0, 7, 0});
  put(tower, -100, 30);
  eng::GameObject& cargo = models::cargoPlane(&m);
  solid(cargo, {4.4f, 4.6f, 30}, {0, 3.2f, 1});
  put(cargo, -46, -42, 0);  // parked on the taxiway, nose north
  cargo.setName("CargoPlane");

  // Crossroads and the fuel depot (first mission): cover on the way in.
  eng::GameObject& ns = models::road(&m, 260.0f);
  put(ns, 20, 40);
  eng::GameObject& ew = models::road(&m, 200.0f);
  put(ew, 20, 40, 90);
  for (int i = 0; i < 3; ++i) fuelTank(m, 34.0f + float(i) * 8.0f, 56.0f);
  block(m, "Sandbags", {5, 1.2f, 1.2f}, pal::kSand, 12, 31, 10);
  block(m, "Sandbags", {5, 1.2f, 1.2f}, pal::kSand, 26, 33, -15);
  block(m, "Crates", {2.2f, 2.2f, 2.2f}, pal::kDirt, 6, 36, 20);
  block(m, "Crates", {2.2f, 2.2f, 2.2f}, pal::kDirt, 30, 38, 40);
  block(m, "Crates", {1.6f, 1.6f, 1.6f}, pal::kDirt, 18, 51, 5);
  building(m, 0, {10, 6, 8}, 40, 30, 0);

  // The river west-east at z 72 with its bridge on the bridge road (second mission).
  eng::GameObject& river = e.create("River", &m);
  river.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({160, 0.1f, 8}, pal::kWater)).castShadows = false;
  put(river, -40, 72, 0, 0.04f);
  lethal(m, "RiverDeep", {160, 1.0f, 7}, -40, 72, 0, true);
  block(m, "BridgeDeck", {6, 0.4f, 12}, pal::kConcreteDark, -25, 72, 0, 0.0f);
  block(m, "BridgeRail", {0.3f, 1.0f, 12}, pal::kSteel, -28.2f, 72, 0, 0.4f);
  block(m, "BridgeRail", {0.3f, 1.0f, 12}, pal::kSteel, -21.8f, 72, 0, 0.4f);
  eng::GameObject& bridgeRoad = models::road(&m, 70.0f, 6.0f);
  put(bridgeRoad, -25, 66);
  block(m, "Sandbags", {4, 1.2f, 1.2f}, pal::kSand, -30, 52, 0);
  block(m, "Sandbags", {4, 1.2f, 1.2f}, pal::kSand, -19, 55, 20);
  for (int i = 0; i < 7; ++i) mine(m, blast, -41.0f + float(i) * 2.0f, 60.0f + float(i % 2) * 1.5f);
  for (int i = 0; i < 6; ++i) mine(m, blast, -10.0f + float(i) * 2.0f, 62.0f + float(i % 2) * 1.5f);

  // The quarry east of the centre (third mission): rock piles around the convoy.
  // The rocks ring the pit but leave the track in from the north-west open.
  Scatter q{7};
  for (int i = 0; i < 18; ++i) {
    const float a = q.next() * 6.2832f, r = 17.0f + q.next() * 10.0f;
    const float track = 2.32f;  // radians: toward the road the convoy came in by
    if (std::fabs(std::remainder(a - track, 6.2832f)) < 1.0f) continue;
    rock(m, i, 2.0f + q.next() * 2.5f, 64.0f + std::cos(a) * r, -20.0f + std::sin(a) * r);
  }
  block(m, "QuarryShed", {8, 4, 6}, pal::kSand, 78, -34, 15);
  block(m, "GravelHeap", {6, 2.2f, 6}, pal::kDirt, 52, -30, 30);

  // The town to the north.
  for (int i = 0; i < 14; ++i) {
    const float x = -40.0f + float(i % 7) * 14.0f, z = 98.0f + float(i / 7) * 22.0f;
    building(m, i, {10.0f + float(i % 3) * 2.0f, 8.0f + float((i * 5) % 4) * 5.0f, 10.0f}, x, z);
  }
  eng::GameObject& mainStreet = models::road(&m, 120.0f);
  put(mainStreet, 5, 109, 90);

  // The harbour to the north-east: quay, pier and the water beyond.
  eng::GameObject& sea = e.create("Sea", &m);
  sea.addComponent<eng::MeshRenderer>(eng::prim::boxMesh({90, 0.1f, 120}, pal::kWater)).castShadows = false;
  put(sea, 165, 80, 0, 0.05f);
  lethal(m, "SeaDeep", {90, 1.0f, 120}, 165, 80, 0, true);
  block(m, "Quay", {4, 0.8f, 120}, pal::kConcreteDark, 118, 80);
  block(m, "Pier", {30, 0.8f, 5}, pal::kDirt, 134, 90, 0, 0.2f);
  // Containers stacked behind the quay road, cover on the way to the pier.
  for (int i = 0; i < 5; ++i) block(m, "Container", {6, 2.6f, 2.6f}, i % 2 ? pal::kRoofRed : pal::kTrim,
                                    90.0f + float(i) * 6.5f, 56.0f + float(i % 2) * 3.0f, 0.0f);

  // The radar hill to the south-east: a mound with the radar on top.
  block(m, "RadarHill", {34, 8, 30}, pal::kRock, 44, -118);
  block(m, "RadarHillRamp", {10, 4, 16}, pal::kRock, 22, -112, 0, 0.0f);
  block(m, "RadarMast", {1, 8, 1}, pal::kSteel, 54, -126, 0, 8.0f);

  // The old factory to the south: sheds, chimneys and an electric fence.
  building(m, 2, {24, 9, 14}, -32, -110, 0);
  building(m, 1, {12, 6, 10}, -12, -122, 10);
  block(m, "Chimney", {2.5f, 18, 2.5f}, pal::kConcreteDark, -40, -122);
  lethal(m, "ElectricFence", {30, 2.4f, 0.4f}, -30, -132, 0, false);
  block(m, "FenceWire", {30, 2.4f, 0.1f}, pal::kWarn, -30, -132.3f);
  block(m, "LoadingDock", {10, 1.2f, 6}, pal::kConcrete, -22, -96);

  // The walled command post in the south-eastern hills.
  const Vec3 c{145, 0, -145};
  wallLine(m, c + Vec3{-30, 0, -30}, c + Vec3{30, 0, -30});
  wallLine(m, c + Vec3{30, 0, -30}, c + Vec3{30, 0, 30});
  wallLine(m, c + Vec3{-30, 0, 30}, c + Vec3{-6, 0, 30});
  wallLine(m, c + Vec3{6, 0, 30}, c + Vec3{30, 0, 30});  // the gate faces north-west
  wallLine(m, c + Vec3{-30, 0, -30}, c + Vec3{-30, 0, 30});
  building(m, 0, {14, 7, 10}, c.x + 13, c.z - 17);  // the command post itself, in the far corner
  eng::GameObject& baseRoad = models::road(&m, 90.0f);
  put(baseRoad, 120, -110, 45);

  // Trees and rocks scattered over the open ground, away from the sites.
  Scatter s{42};
  for (int i = 0; i < 120; ++i) {
    const float x = (s.next() - 0.5f) * 560.0f, z = (s.next() - 0.5f) * 560.0f;
    const bool nearSite = (std::fabs(x + 70) < 30 && std::fabs(z + 20) < 140) || std::fabs(x - 20) < 12 ||
                          std::fabs(z - 40) < 10 || (x > -50 && x < 100 && z > 85 && z < 135) ||
                          (x > 110 && z > 15 && z < 145) || (x * x + z * z < 60 * 60);
    if (nearSite) continue;
    if (i % 4 == 3)
      rock(m, i, 1.5f + s.next() * 2.5f, x, z);
    else
      tree(m, i % 3, x, z);
  }
  // Names are unique in a scene: pieces of the same kind are numbered.
  std::map<std::string, int> total, seen;
  for (const eng::Transform* c : m.children()) ++total[c->gameObject().name()];
  for (eng::Transform* c : m.children()) {
    eng::GameObject& g = c->gameObject();
    if (total[g.name()] > 1) g.setName(g.name() + std::to_string(++seen[g.name()]));
  }
  return map;
}

}  // namespace game
