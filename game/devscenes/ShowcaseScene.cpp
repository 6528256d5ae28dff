/*
 * Assembles a static display in stages split by co_yield: landscape, then machines with particles,
 * sound and camera, then the HUD and the director that animates it all. Small helpers place
 * objects and attach particle streams and health bars. Scattered props get their places from the
 * loop index instead of random numbers, so the layout is the same on every run. Icons and sounds
 * are registered first, because later steps look them up by name. The director comes last, since
 * it is handed references to objects from the earlier stages.
 */
#include "game/devscenes/ShowcaseScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleStream.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/ParticleLook.h"
#include "engine/ui/UiBuilder.h"
#include "game/content/Effects.h"
#include "game/content/Icons.h"
#include "game/content/Models.h"
#include "game/content/Palette.h"
#include "game/content/Sounds.h"
#include "game/devscenes/ShowcaseDirector.h"
#include "game/gameplay/InputNames.h"

namespace game {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
namespace ui = eng::ui;

namespace {

// Sets position and yaw, clearing pitch and roll, and returns the same object so that a model can
// be made, placed and kept in one expression.
eng::GameObject& at(eng::GameObject& go, Vec3 pos, float heading = 0.0f) {
  go.transform().setPosition(pos);
  go.transform().setEulerAngles({0, heading, 0});
  return go;
}

// Puts a point on the terrain surface. Props away from the flat airfield go through this, or they
// would float or sink.
Vec3 ground(float x, float z) { return {x, models::terrainHeight(x, z), z}; }

// Adds a particle stream on its own child object, so it follows the parent and can be aimed
// without turning it.
eng::ParticleStream& stream(eng::GameObject& parent, const char* name, Vec3 local, Vec3 euler) {
  eng::GameObject& go = eng::engine().create(name, &parent.transform());
  go.transform().setLocalPosition(local);
  go.transform().setLocalEulerAngles(euler);
  return go.addComponent<eng::ParticleStream>();
}

// A world-space health bar above a target.
eng::Transform& healthBar(eng::GameObject& target, float height, float fill) {
  // At a scale of 0.01 the 220 by 34 canvas measures 2.2 by 0.34 m in the world. Its transform is
  // returned so that the director can turn the bar to the camera.
  eng::Canvas& c = ui::worldCanvas("HealthCanvas", target.transform(), {220, 34}, 0.01f);
  c.transform().setLocalPosition({0, height, 0});
  eng::Slider& s = ui::slider(c.gameObject(), "healthSlider", {0.5f, 0.5f}, {0, 0}, {220, 34}, palette::kTrim);
  s.setRange(0, 100);
  s.setValue(fill * 100);
  return c.transform();
}

}  // namespace

eng::BuildSteps buildShowcaseScene(eng::Scene&) {
  eng::Engine& e = eng::engine();
  icons::registerIcons();
  sounds::registerSounds();
  eng::installParticles(e);

  eng::Environment& env = eng::Environment::current();
  // Starts from the defaults, so nothing set by an earlier scene remains, and then changes the fog
  // alone.
  env = eng::Environment{};
  env.fogStart = 120.0f;
  env.fogEnd = 700.0f;

  eng::GameObject& sun = e.create("Sun");
  sun.transform().setEulerAngles({48, -35, 0});
  sun.addComponent<eng::DirectionalLight>().intensity = 1.05f;

  // Ground, airfield and town.
  models::terrain(nullptr, 1400.0f, 90);
  models::airfield(nullptr);
  at(models::hangar(nullptr), {-40, 0, 30}, 90);
  at(models::hangar(nullptr), {-40, 0, -10}, 90);
  at(models::controlTower(nullptr), {-30, 0, 70});
  // Two rows of five buildings. Building 7 stands at x = 70 + 2 * 22 = 114 and z = -60 - 26 = -86,
  // and is 14 + 3 = 17 wide and 10 + 4 * 6 = 34 high.
  for (int i = 0; i < 10; ++i) {
    float x = 70.0f + float(i % 5) * 22.0f, z = -60.0f - float(i / 5) * 26.0f;
    at(models::building(nullptr, i, {14.0f + float(i % 3) * 3, 10.0f + float((i * 7) % 5) * 6, 14.0f}), ground(x, z));
  }
  at(models::road(nullptr, 160.0f), ground(110, -20), 90);
  at(models::road(nullptr, 120.0f), ground(60, 40));
  for (int i = 0; i < 8; ++i) at(models::wall(nullptr, 6.0f), {38.0f + float(i) * 6.2f, 0, 82.0f});
  for (int i = 0; i < 60; ++i) {
    // Each tree is turned 2.4 radians (137.5 degrees) from the one before, which spreads them
    // round the field without visible rows. The remainder keeps the radius between 90 and 239 m.
    float a = float(i) * 2.39996f, r = 90.0f + float((i * 37) % 150);
    float x = std::cos(a) * r, z = std::sin(a) * r;
    // Keeps the strip along the middle of the airfield free of trees.
    if (std::abs(x) < 20.0f && std::abs(z) < 130.0f) continue;
    at(models::tree(nullptr, i), ground(x, z), float(i * 47));
  }
  for (int i = 0; i < 16; ++i) {
    float a = float(i) * 1.7f + 0.4f, r = 70.0f + float((i * 53) % 200);
    models::rock(nullptr, i, 1.2f + float(i % 4) * 0.8f).transform().setPosition(ground(std::cos(a) * r, std::sin(a) * r));
  }

  for (int i = 0; i < 14; ++i) {
    // Clouds lie 180 to 439 m out and 42 to 71 m up, beyond the nearer props.
    float a = float(i) * 0.9f, r = 180.0f + float((i * 71) % 260);
    models::cloud(nullptr, i, 40.0f + float(i % 4) * 14.0f)
        .transform()
        .setPosition({std::cos(a) * r, 42.0f + float((i * 13) % 30), std::sin(a) * r});
  }

  co_yield 0.4f;

  // The machines on the apron.
  const Vec3 apron{55, 0, 40};
  eng::GameObject& robot = at(models::robot(nullptr), apron + Vec3{0, 0, 0}, 200);
  at(models::plane(nullptr), apron + Vec3{-7, 0, 4}, 150);
  at(models::car(nullptr), apron + Vec3{6, 0, 3}, 230);
  eng::GameObject& fx = at(models::transformEffect(nullptr), apron + Vec3{0, 0, -6});
  eng::GameObject& cargo = at(models::cargoPlane(nullptr), {0, 0, -40}, 0);
  eng::GameObject& soldier1 = at(models::soldier(nullptr), apron + Vec3{-12, 0, -14}, 20);
  at(models::soldier(nullptr), apron + Vec3{-10, 0, -16}, 35);
  eng::GameObject& turret = at(models::turret(nullptr), apron + Vec3{12, 0, -14}, 200);
  eng::GameObject& truck = at(models::enemyVehicle(nullptr), apron + Vec3{20, 0, -4}, 250);
  // Gets no position here, because the director sets it on every update.
  eng::GameObject& jet = models::enemyPlane(nullptr);

  // Particles: the robot's gun, the truck's smoke, the jet's trail, sparks.
  if (eng::Transform* muzzle = robot.transform().findDeep("Muzzle")) {
    // The game's own gun stream, firing without pause.
    auto* gun = effects::bulletStream(*muzzle, "gunStream", 30.0f).getComponent<eng::ParticleStream>();
    // The stream has to start by itself, as no weapon script triggers it here.
    gun->playOnAwake = true;
    gun->collision = false;
  }
  {
    // The pitch of -90 degrees turns the stream from forward to straight up. At 14 particles a
    // second living 3 seconds, about 42 are alive at once; they grow fourfold while fading out.
    auto& smoke = stream(truck, "smoke", {0.6f, 1.6f, 1.6f}, {-90, 0, 0});
    smoke.rateOverTime = 14;
    smoke.startSpeed = 2.5f;
    smoke.startLifetime = 3.0f;
    smoke.coneAngle = 15;
    smoke.startSize = 0.6f;
    smoke.endSize = 2.4f;
    smoke.startColor = Vec4{0.35f, 0.33f, 0.32f, 0.5f};
    smoke.endColor = Vec4{0.1f, 0.1f, 0.1f, 0.0f};
    // Starts just below the smoke with short-lived, shrinking particles, so the flames stay at the
    // truck while the smoke rises on.
    auto& fire = stream(truck, "fire", {0.6f, 1.4f, 1.6f}, {-90, 0, 0});
    fire.rateOverTime = 40;
    fire.startSpeed = 2.0f;
    fire.startLifetime = 0.6f;
    fire.coneAngle = 20;
    fire.startSize = 0.7f;
    fire.endSize = 0.1f;
    fire.startColor = Vec4{1.0f, 0.6f, 0.15f, 1};
    fire.endColor = Vec4{0.8f, 0.1f, 0.0f, 0.2f};
  }
  {
    // Turned by 180 degrees so that it streams out behind the jet. About 60 * 1.5 = 90 particles
    // are alive at a time.
    auto& trail = stream(jet, "trail", {0, 0, -3.3f}, {0, 180, 0});
    trail.rateOverTime = 60;
    trail.startSpeed = 1.0f;
    trail.startLifetime = 1.5f;
    trail.coneAngle = 5;
    trail.startSize = 0.5f;
    trail.endSize = 1.6f;
    trail.startColor = Vec4{1.0f, 0.7f, 0.4f, 0.6f};
    trail.endColor = Vec4{0.3f, 0.3f, 0.35f, 0.0f};
  }
  {
    auto& sparks = stream(fx, "sparks", {0, 0.2f, 0}, {-90, 0, 0});
    sparks.rateOverTime = 50;
    sparks.startSpeed = 5.0f;
    sparks.startLifetime = 0.8f;
    sparks.coneAngle = 40;
    sparks.startSize = 0.08f;
    sparks.endSize = 0.02f;
    // Pulls the sparks back down, so they rise and fall in arcs.
    sparks.gravityModifier = 0.8f;
    sparks.startColor = Vec4{0.5f, 0.95f, 1.0f, 1};
    sparks.endColor = Vec4{0.2f, 0.5f, 1.0f, 0.3f};
    auto& look = sparks.gameObject().addComponent<eng::ParticleLook>();
    look.shape = eng::ParticleShape::Streak;
    look.streakSeconds = 0.05f;
    look.brightness = 1.5f;
  }

  // Sound: the idle hum of the robot, heard in 3D.
  if (eng::AudioClipPtr idle = eng::AudioClips::find("IdleLoop")) {
    auto& src = robot.addComponent<eng::AudioSource>();
    src.clip = idle;
    src.loop = true;
    // Fully spatial, so the loudness depends on the distance to the listener, which sits on the
    // camera: zooming out makes the hum quieter.
    src.spatialBlend = 1.0f;
    src.volume = 0.5f;
    src.playOnAwake = true;
  }

  // Camera rig.
  eng::GameObject& rig = e.create("MainCamera");
  auto& cam = rig.addComponent<eng::Camera>();
  cam.fieldOfView = 55;
  rig.addComponent<eng::AudioListener>();

  co_yield 0.7f;

  // The HUD.
  eng::Canvas& hud = ui::canvas("HUD");
  eng::GameObject& h = hud.gameObject();
  const Vec4 panel{0.08f, 0.1f, 0.14f, 0.72f};
  // health, top left
  ui::image(h, "HealthIcon", {0, 1}, {24, -22}, {44, 44}, palette::kTrim, "IconHeart");
  eng::Slider& health = ui::slider(h, "playerHealthSlider", {0, 1}, {80, -32}, {300, 24}, Vec4{0.35f, 0.85f, 0.4f, 1});
  // The director drives the bar between 0.2 and 0.9 of this range, so 30 to 135; the value set
  // next lasts only until its first update.
  health.setRange(0, 150);
  health.setValue(120);
  // countdown, top centre
  ui::image(h, "TimerPanel", {0.5f, 1}, {0, -14}, {360, 64}, panel, "Panel");
  ui::image(h, "TimerIcon", {0.5f, 1}, {-150, -24}, {40, 40}, Vec4{1}, "IconClock");
  eng::Slider& timer = ui::slider(h, "timeSlider", {0.5f, 1}, {20, -58}, {260, 12}, palette::kWarn);
  // The range must match the 240 seconds the director counts down from, and so must the text 4:00
  // below.
  timer.setRange(0, 240);
  eng::Text& timeText = ui::text(h, "TimerText", {0.5f, 1}, {20, -18}, {200, 36}, "4:00", 30);
  timeText.shadowColor = Vec4{0, 0, 0, 0.6f};
  // coins, top right
  ui::image(h, "CoinPanel", {1, 1}, {-100, -18}, {150, 52}, panel, "Panel");
  ui::image(h, "CoinIcon", {1, 1}, {-196, -24}, {40, 40}, Vec4{1}, "IconCoin");
  ui::text(h, "coinsText", {1, 1}, {-112, -22}, {90, 44}, "125", 30, Vec4{1, 0.9f, 0.5f, 1}, eng::TextAnchor::MiddleLeft);
  eng::Button& pause = ui::button(h, "PauseGame", {1, 1}, {-24, -18}, {56, 56}, "", panel);
  // The icon lies over the button, so it has to let touches through to it.
  ui::image(pause.gameObject(), "PauseIcon", {0.5f, 0.5f}, {0, 0}, {36, 36}, Vec4{1}, "IconPause").raycastTarget = false;
  // stick, bottom left
  auto& stick = ui::stick(h, "Joystick", {0, 0}, {60, 50}, 220);
  // The director reads these two axes: sideways turns the orbit, up and down changes its radius.
  stick.horizontalAxis = inputs::kHorizontal;
  stick.verticalAxis = inputs::kVertical;
  // action buttons, bottom right
  ui::holdButton(h, "fireButton", {1, 0}, {-60, 60}, {150, 150}, inputs::kFireBullets, "IconFire",
                 Vec4{0.75f, 0.16f, 0.16f, 0.85f});
  ui::holdButton(h, "missileButton", {1, 0}, {-230, 60}, {104, 104}, inputs::kFireMissile, "IconMissile");
  ui::holdButton(h, "jumpBtn", {1, 0}, {-70, 230}, {96, 96}, inputs::kJump, "IconJump");
  eng::Button& carBtn = ui::button(h, "carBtn", {1, 0}, {-200, 200}, {84, 84}, "", panel, "Circle");
  ui::image(carBtn.gameObject(), "CarIcon", {0.5f, 0.5f}, {0, 0}, {56, 56}, Vec4{1}, "IconCar").raycastTarget = false;
  eng::Button& planeBtn = ui::button(h, "planeBtn", {1, 0}, {-300, 180}, {84, 84}, "", panel, "Circle");
  ui::image(planeBtn.gameObject(), "PlaneIcon", {0.5f, 0.5f}, {0, 0}, {56, 56}, Vec4{1}, "IconPlane").raycastTarget = false;
  // crosshair
  eng::Image& cross = ui::image(h, "crossHair", {0.5f, 0.5f}, {0, 0}, {64, 64}, Vec4{1, 1, 1, 0.9f}, "Crosshair");
  // The director moves the crosshair over the screen, where it would otherwise take touches meant
  // for the controls under it.
  cross.raycastTarget = false;
  // a loading ring (radial fill)
  eng::Image& ring = ui::image(h, "LoadingRing", {0, 0.5f}, {40, 120}, {64, 64}, Vec4{0.4f, 0.9f, 1, 0.9f}, "Ring");
  // The director sweeps the fill from 0 to 1 again and again, about once every 2.9 seconds.
  ring.fillMethod = eng::FillMethod::Radial360;
  ring.fillOrigin = 2;
  // mission dialog
  eng::Image& dlg = ui::image(h, "missionDailog", {0, 1}, {24, -84}, {400, 210}, Vec4{0.06f, 0.08f, 0.12f, 0.85f}, "Panel");
  // Stripe, texts and button are made as children of this object, so switching it off closes the
  // whole dialog.
  eng::GameObject& d = dlg.gameObject();
  ui::image(d, "DialogStripe", {0.5f, 1}, {0, 0}, {400, 8}, palette::kTrim, "");
  ui::text(d, "DialogTitle", {0.5f, 1}, {0, -20}, {360, 40}, "MISSION 3", 32, palette::kWarn);
  ui::text(d, "missionText", {0.5f, 0.5f}, {0, 4}, {360, 80},
           "Destroy the armed truck and the turret guarding the airfield before time runs out.", 20,
           Vec4{0.9f, 0.92f, 0.95f, 1}, eng::TextAnchor::UpperLeft);
  eng::Button& ok = ui::button(d, "CloseDialog", {0.5f, 0}, {0, 18}, {160, 50}, "OK", Vec4{0.2f, 0.55f, 0.3f, 1});

  // World-space health bars over the enemies.
  eng::GameObject& director = e.create("Showcase");
  auto& dir = director.addComponent<ShowcaseDirector>();
  // References are set directly on the component, so they must be in place before its first
  // update.
  dir.cameraRig = &rig.transform();
  dir.focus = apron;
  dir.robot = &robot.transform();
  // If the model has no such part the reference stays empty, and the director leaves the turret
  // still.
  dir.turretHead = turret.transform().findDeep("Head");
  dir.enemyPlane = &jet.transform();
  dir.effect = &fx.transform();
  // The bars are handed over as canvas transforms; the last argument is the filled share, so 0.7
  // shows 70 of 100.
  dir.healthBars.push_back(&healthBar(soldier1, 2.3f, 0.7f));
  dir.healthBars.push_back(&healthBar(turret, 3.4f, 0.45f));
  dir.healthBars.push_back(&healthBar(truck, 3.6f, 0.9f));
  // A propeller that is not found is left out, so the list holds just those that can spin.
  for (const char* prop : {"PropL1", "PropL2", "PropR1", "PropR2"})
    if (eng::Transform* t = cargo.transform().find(prop)) dir.spinners.push_back(t);
  dir.healthSlider = &health;
  dir.timeSlider = &timer;
  dir.timeText = &timeText;
  dir.loadingRing = &ring;
  dir.crossHair = &cross.transform();
  // The crosshair follows the truck, which the mission text names as a target.
  dir.aimTarget = &truck.transform();
  dir.dialog = &d;
  // Handlers are bound by name, so these strings must match those in the director's
  // registerMethods.
  ok.addHandler(dir, "CloseDialog");
  pause.addHandler(dir, "ToggleOrbit");
  co_yield 1.0f;
}

}  // namespace game
