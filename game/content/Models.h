// The game's low-poly models, built from primitives into objects of named
// parts. Each function makes the model as a child of `parent` (or a root
// when null; a template when the parent is one) and returns its root. Meshes
// are made once and shared by every copy. Models face +Z, stand on y = 0
// and are in metres.
//
// Part names (what animations, form changes and scenes look up):
//   Robot        Hips > LegL > ShinL > FootL, LegR > ShinR > FootR,
//                Hips > UpperBody > Head (> Visor), ArmL, ArmR > Gun > Muzzle,
//                ChestLights
//   Plane        Body, WingL, WingR, Tail, Exhaust, GunL, GunR (muzzle points)
//   Car          Body, WheelFL, WheelFR, WheelRL, WheelRR, GunL, GunR
//   TransformEffect  RingLow, RingMid, RingHigh, Shards
//   Soldier      Hips > LegL, LegR; Body > Head, Gun > Muzzle
//   Turret       Base > Head > Barrel > Muzzle
//   EnemyVehicle Chassis (child 0) > WheelsFront, WheelsRear, Gunner (child 2) > Barrel > Muzzle
//   EnemyPlane   Body, WingL, WingR, Tail, Exhaust
//   CargoPlane   Fuselage, WingL, WingR, Tail, PropL1, PropL2, PropR1, PropR2,
//                GearFront, GearLeft, GearRight (legs, turned up to stow),
//                RampUpper, RampLower (rear doors, hinged at their front edges;
//                they are made closed, see the angles below)
#pragma once

#include "engine/core/Engine.h"

namespace game::models {

// Pitch (local X, degrees) of the cargo plane's rear doors: closed, and open
// (the lower ramp then rests on the ground, the upper door is tucked up).
inline constexpr float kRampLowerClosed = 32.0f;
inline constexpr float kRampLowerOpen = -22.0f;
inline constexpr float kRampUpperClosed = -14.0f;
inline constexpr float kRampUpperOpen = 20.0f;

eng::GameObject& robot(eng::Transform* parent = nullptr);
eng::GameObject& plane(eng::Transform* parent = nullptr);
eng::GameObject& car(eng::Transform* parent = nullptr);
eng::GameObject& transformEffect(eng::Transform* parent = nullptr);
eng::GameObject& soldier(eng::Transform* parent = nullptr);
eng::GameObject& turret(eng::Transform* parent = nullptr);
eng::GameObject& enemyVehicle(eng::Transform* parent = nullptr);
eng::GameObject& enemyPlane(eng::Transform* parent = nullptr);
eng::GameObject& cargoPlane(eng::Transform* parent = nullptr);

// Scenery. `variant` picks one of a few shapes or colourings.
eng::GameObject& building(eng::Transform* parent, int variant, eng::Vec3 size);
eng::GameObject& hangar(eng::Transform* parent);
eng::GameObject& controlTower(eng::Transform* parent);
eng::GameObject& wall(eng::Transform* parent, float length);
eng::GameObject& tree(eng::Transform* parent, int variant);
eng::GameObject& rock(eng::Transform* parent, int variant, float size);
eng::GameObject& road(eng::Transform* parent, float length, float width = 8.0f);
// A runway with markings, a taxiway and an apron, centred on its object.
eng::GameObject& airfield(eng::Transform* parent);
// A soft low-poly cloud about `size` metres long, lit by its own glow so it
// stays white in the sky; it casts no shadow.
eng::GameObject& cloud(eng::Transform* parent, int variant, float size);

// Rolling ground `size` metres across in `cells` cells a side, with its
// height function (for placing things on it and for its collider); flat near
// the centre where the airfield goes. Drawn in chunks (children
// "TerrainChunk<x>_<z>") so what is out of view costs nothing.
float terrainHeight(float x, float z);
eng::GameObject& terrain(eng::Transform* parent, float size, int cells);

}  // namespace game::models
