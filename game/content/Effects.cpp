/*
 * Assembles weapon and impact effects from particle streams, meshes, sounds and behaviour
 * components. The functions ending in Template make objects to be copied, while the other makers
 * create a single object for the caller to keep and set off: sparks, muzzle flash and bullet
 * stream do not play on their own, and the stomp wave comes back inactive. Two helpers hold the
 * settings common to one-shot bursts and positioned sounds. killEffect differs in that it works on
 * an object that exists already, changing its materials and adding fire to it.
 */
#include "game/content/Effects.h"

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleStream.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleLook.h"
#include "engine/render/Primitives.h"
#include "game/cameras/ImpactShake.h"
#include "game/combat/MissileMover.h"
#include "game/combat/MoverBullet.h"
#include "game/combat/StompWave.h"
#include "game/content/Sounds.h"

namespace game::effects {
namespace {
using eng::Vec3;
using eng::Vec4;

// Everything is emitted at once, as the rate is zero and burstCount gives the number. Particles
// grow to 2.2 times their size, so 1.2 ends at 2.64, and they fade out when `to` has alpha 0.
// Callers adjust the returned stream, as impactSparks does to keep it from playing at once.
eng::ParticleStream& burst(eng::GameObject& go, int count, float speed, float life, float size, Vec4 from, Vec4 to) {
  auto& p = go.addComponent<eng::ParticleStream>();
  p.looping = false;
  p.duration = life;
  p.rateOverTime = 0.0f;
  p.burstCount = count;
  p.shape = eng::EmitShape::Sphere;
  p.shapeRadius = 0.3f;
  p.startSpeed = speed;
  p.startLifetime = life;
  p.startSize = size;
  p.endSize = size * 2.2f;
  p.startColor = from;
  p.endColor = to;
  return p;
}

eng::AudioSource& sound(eng::GameObject& go, const char* clip, bool onAwake, float volume = 1.0f) {
  // Has to come before the find below, which looks the clip up by name.
  sounds::registerSounds();
  auto& a = go.addComponent<eng::AudioSource>();
  a.clip = eng::AudioClips::find(clip);
  a.playOnAwake = onAwake;
  a.spatialBlend = 1.0f;
  a.minDistance = 12.0f;
  a.volume = volume;
  return a;
}
}  // namespace

eng::GameObject& explosionTemplate(const std::string& name) {
  eng::Engine& e = eng::engine();
  eng::GameObject& root = e.createTemplate(name);
  burst(root, 60, 7.0f, 0.7f, 1.2f, Vec4{1.0f, 0.75f, 0.3f, 1}, Vec4{0.6f, 0.1f, 0.0f, 0});
  root.addComponent<eng::ParticleLook>().brightness = 1.8f;
  // The white-hot flash at the heart of the blast, over in a blink.
  eng::GameObject& flash = e.create("Flash", &root.transform());
  auto& f = burst(flash, 10, 1.5f, 0.18f, 3.2f, Vec4{1.0f, 0.95f, 0.8f, 1}, Vec4{1.0f, 0.6f, 0.2f, 0});
  f.shapeRadius = 0.2f;
  flash.addComponent<eng::ParticleLook>().brightness = 3.0f;
  eng::GameObject& smoke = e.create("Smoke", &root.transform());
  // The smoke lives longest of the parts, 1.8 s, which fits in the 2 seconds a copy is given; a
  // life beyond that would be cut off.
  auto& s = burst(smoke, 30, 2.5f, 1.8f, 2.0f, Vec4{0.35f, 0.3f, 0.28f, 0.8f}, Vec4{0.1f, 0.1f, 0.1f, 0});
  s.gravityModifier = -0.15f;
  eng::GameObject& debris = e.create("Debris", &root.transform());
  auto& d = burst(debris, 24, 14.0f, 1.2f, 0.25f, Vec4{1.0f, 0.9f, 0.5f, 1}, Vec4{0.5f, 0.2f, 0.0f, 0});
  d.gravityModifier = 1.0f;
  debris.addComponent<eng::ParticleLook>().shape = eng::ParticleShape::Streak;
  sound(root, "Explosion", true);
  return root;
}

eng::GameObject& impactSparks(eng::Transform& parent) {
  eng::GameObject& go = eng::engine().create("BulletHit", &parent);
  go.transform().setParent(nullptr, true);  // lives in the world, moved to each hit
  auto& p = burst(go, 14, 9.0f, 0.35f, 0.12f, Vec4{1.0f, 0.85f, 0.4f, 1}, Vec4{1.0f, 0.4f, 0.1f, 0});
  p.playOnAwake = false;
  p.gravityModifier = 1.5f;
  auto& look = go.addComponent<eng::ParticleLook>();
  look.shape = eng::ParticleShape::Streak;
  look.brightness = 1.6f;
  return go;
}

eng::GameObject& muzzleFlash(eng::Transform& parent, const std::string& name) {
  eng::GameObject& go = eng::engine().create(name, &parent);
  auto& p = go.addComponent<eng::ParticleStream>();
  p.playOnAwake = false;
  // At 30 a second and 0.06 s of life about two particles exist at once (30 * 0.06 = 1.8), so the
  // flash flickers and is gone almost as soon as the stream stops.
  p.rateOverTime = 30.0f;
  p.coneAngle = 12.0f;
  p.startSpeed = 2.0f;
  p.startLifetime = 0.06f;
  p.startSize = 0.5f;
  p.endSize = 0.2f;
  p.startColor = Vec4{1.0f, 0.9f, 0.5f, 1};
  p.endColor = Vec4{1.0f, 0.5f, 0.1f, 0};
  go.addComponent<eng::ParticleLook>().brightness = 2.0f;
  return go;
}

eng::GameObject& bulletStream(eng::Transform& parent, const std::string& name, float rate) {
  eng::GameObject& go = eng::engine().create(name, &parent);
  auto& p = go.addComponent<eng::ParticleStream>();
  p.playOnAwake = false;
  p.rateOverTime = rate;
  p.coneAngle = 1.5f;
  p.startSpeed = 140.0f;
  // Sets the range: 140 m/s for 0.8 s carries a tracer 112 m, unless it hits something first.
  p.startLifetime = 0.8f;
  p.startSize = 0.12f;
  p.endSize = 0.12f;
  p.startColor = Vec4{1.0f, 0.95f, 0.6f, 1};
  p.endColor = Vec4{1.0f, 0.6f, 0.2f, 1};
  p.collision = true;
  auto& look = go.addComponent<eng::ParticleLook>();
  look.shape = eng::ParticleShape::Streak;
  look.streakSeconds = 0.02f;
  look.brightness = 1.8f;
  sound(go, "GunBurst", false, 0.8f);
  return go;
}

eng::GameObject& missileTemplate(eng::GameObject& explosion, float damage, const std::string& name) {
  eng::Engine& e = eng::engine();
  eng::GameObject& m = e.createTemplate(name);
  auto& body = m.addComponent<eng::Rigidbody>();
  body.setUseGravity(false);
  // At 70 m/s the 0.36 m wide sphere covers its own width in about 5 ms, less than a step of 1/60
  // s, so without this it could pass through a thin wall between two steps.
  body.continuousCollision = true;
  m.addComponent<eng::SphereCollider>().setRadius(0.18f);
  eng::GameObject& shell = e.create("Shell", &m.transform());
  shell.transform().setLocalEulerAngles({90, 0, 0});  // the capsule lies along the flight
  shell.addComponent<eng::MeshRenderer>(eng::prim::capsuleMesh(0.12f, 0.9f, 8, Vec4{0.75f, 0.78f, 0.8f, 1}));
  eng::GameObject& trail = e.create("Trail", &m.transform());
  trail.transform().setLocalPosition({0, 0, -0.5f});
  trail.transform().setLocalEulerAngles({0, 180, 0});
  auto& t = trail.addComponent<eng::ParticleStream>();
  t.rateOverTime = 60.0f;
  t.coneAngle = 6.0f;
  t.startSpeed = 3.0f;
  t.startLifetime = 0.5f;
  t.startSize = 0.35f;
  t.endSize = 1.1f;
  t.startColor = Vec4{1.0f, 0.7f, 0.3f, 0.9f};
  t.endColor = Vec4{0.3f, 0.3f, 0.3f, 0};
  sound(m, "MissileLaunch", true, 0.9f);
  auto& mover = m.addComponent<MissileMover>();
  mover.Lifetime = 4;
  mover.Speed = 70.0f;  // an impulse on a 1 kg body: 70 m/s
  mover.damage = damage;
  // Only the address is taken, so the explosion template has to exist for as long as missiles can
  // hit.
  mover.collisionEffect = &explosion;
  return m;
}

eng::GameObject& tracerTemplate(const std::string& name) {
  eng::Engine& e = eng::engine();
  eng::GameObject& b = e.createTemplate(name);
  auto& body = b.addComponent<eng::Rigidbody>();
  body.setUseGravity(false);
  // Mass and the mover's Speed belong together, since the speed in flight is impulse divided by
  // mass: 3 / 0.05 = 60 m/s, but only 30 m/s at 0.1 kg.
  body.setMass(0.05f);
  // A trigger: the tracer is seen to strike and is gone, but gives no knock
  // (50 g at 60 m/s would shove the 1 kg robot a few centimetres a shot).
  auto& shape = b.addComponent<eng::SphereCollider>();
  shape.setRadius(0.05f);
  shape.setTrigger(true);
  b.addComponent<eng::MeshRenderer>(eng::prim::capsuleMesh(0.04f, 0.5f, 6, Vec4{1.0f, 0.5f, 0.3f, 1}))
      .material.emission = Vec3{2.0f, 0.8f, 0.3f};
  auto& mover = b.addComponent<MoverBullet>();
  mover.Lifetime = 2;
  mover.Speed = 3.0f;  // an impulse on 50 g: 60 m/s
  return b;
}

eng::GameObject& stompWave(eng::Transform& parent) {
  eng::GameObject& go = eng::engine().create("StompWave", &parent);
  auto& dust = go.addComponent<eng::ParticleStream>();
  dust.looping = false;
  dust.duration = 0.8f;
  dust.rateOverTime = 0.0f;
  dust.burstCount = 50;
  dust.shape = eng::EmitShape::Sphere;
  dust.shapeRadius = 0.6f;
  dust.startSpeed = 6.0f;
  dust.startLifetime = 0.7f;
  dust.startSize = 0.9f;
  dust.endSize = 2.4f;
  dust.startColor = Vec4{0.75f, 0.65f, 0.5f, 0.8f};
  dust.endColor = Vec4{0.5f, 0.45f, 0.4f, 0};
  // What the wave does: soldiers within a few metres are hurt and thrown back.
  auto& wave = go.addComponent<StompWave>();
  wave.reach = 6.0f;
  wave.damage = 25.0f;
  wave.knockback = 2.5f;
  // Inactive, so that neither dust nor wave acts before the stomp switches the object on.
  go.setActive(false);
  return go;
}

namespace {
void darken(eng::Transform& t) {
  for (eng::Component* c : t.gameObject().components())
    if (auto* r = dynamic_cast<eng::MeshRenderer*>(c)) {
      r->material.color = Vec4(Vec3(r->material.color) * 0.22f, r->material.color.a);
      r->material.emission = Vec3{0.0f};
    }
  for (eng::Transform* child : t.children()) darken(*child);
}
}  // namespace

// Meant to run once per wreck: a second call would darken it again and add another fire. The fire
// hangs under the wreck, so it moves with it and goes when the wreck is removed.
void killEffect(eng::GameObject& wreck) {
  eng::Engine& e = eng::engine();
  darken(wreck.transform());
  // Flames licking up from the wreck, with sparks thrown out of them.
  eng::GameObject& fire = e.create("WreckFire", &wreck.transform());
  // Position and rotation are set in world space, so a wreck lying on its side still has its fire
  // above it and burning upwards.
  fire.transform().setPosition(wreck.transform().position() + Vec3{0.0f, 0.5f, 0.0f});
  fire.transform().setRotation(eng::fromEuler(-90.0f, 0.0f, 0.0f));  // the stream's forward points up
  auto& flames = fire.addComponent<eng::ParticleStream>();
  flames.rateOverTime = 45.0f;
  flames.coneAngle = 18.0f;
  flames.shapeRadius = 0.5f;
  flames.startSpeed = 2.2f;
  flames.startLifetime = 0.75f;
  flames.startSize = 1.0f;
  flames.endSize = 0.25f;
  flames.startColor = Vec4{1.0f, 0.7f, 0.25f, 1};
  flames.endColor = Vec4{0.8f, 0.15f, 0.02f, 0};
  fire.addComponent<eng::ParticleLook>().brightness = 1.7f;
  eng::GameObject& sparks = e.create("WreckSparks", &fire.transform());
  auto& embers = sparks.addComponent<eng::ParticleStream>();
  embers.rateOverTime = 12.0f;
  embers.coneAngle = 35.0f;
  embers.startSpeed = 5.0f;
  embers.startLifetime = 0.9f;
  embers.startSize = 0.08f;
  embers.endSize = 0.05f;
  embers.startColor = Vec4{1.0f, 0.8f, 0.4f, 1};
  embers.endColor = Vec4{1.0f, 0.3f, 0.05f, 0};
  embers.gravityModifier = 0.6f;
  auto& look = sparks.addComponent<eng::ParticleLook>();
  look.shape = eng::ParticleShape::Streak;
  look.brightness = 1.8f;
  if (ImpactShake* jolt = e.findObjectOfType<ImpactShake>()) {
    const float d = glm::length(jolt->transform().position() - wreck.transform().position());
    // The jolt falls off linearly: 0.45 m at the wreck, 0.36 at 7 m, 0.225 at 17.5 m. Without the
    // distance test the factor would turn negative beyond the reach and grow again.
    if (d < kKillShakeReach) jolt->kick(kKillShake * (1.0f - d / kKillShakeReach), 0.5f);
  }
}

}  // namespace game::effects
