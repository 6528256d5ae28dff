// A particle stream (simulation side): emission over time and in bursts from
// a shape, speed, lifetime, gravity, size and colour over life, and world
// collision by a ray per particle per frame. A hit raises onParticleCollision
// on the stream's object (with the hit object) and on the hit object (with
// the stream's object); getCollisionEvents fills a caller's reused list with
// the hit points. The live particles are a plain array for drawing.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

struct Particle {
  Vec3 position{0};  // world space
  Vec3 velocity{0};
  float age = 0.0f;       // seconds lived
  float lifetime = 1.0f;  // seconds it lives
  float size = 1.0f;
  Vec4 color{1};
};

struct ParticleCollisionEvent {
  Vec3 intersection{0};
  Vec3 normal{0};
  Vec3 velocity{0};  // the particle's, at the hit
  Ref<Collider> collider;
};

enum class EmitShape { Point, Cone, Sphere, Box };

class ParticleStream : public Script<ParticleStream> {
 public:
  ParticleStream();
  ParticleStream(const ParticleStream& o);

  // Emission.
  bool playOnAwake = true;  // plays each time the object becomes active (from its next frame)
  bool looping = true;
  float duration = 5.0f;      // seconds of one emission cycle
  float rateOverTime = 10.0f;  // particles per second
  int burstCount = 0;          // emitted at the start of each cycle
  int maxParticles = 1000;
  EmitShape shape = EmitShape::Cone;
  float coneAngle = 25.0f;   // degrees from the forward axis
  float shapeRadius = 0.0f;  // spawn spread: cone base, sphere or half box edge
  // Each particle at birth, and over its life.
  float startSpeed = 5.0f;
  float startLifetime = 5.0f;
  float startSize = 1.0f;
  float endSize = 1.0f;
  Vec4 startColor{1};
  Vec4 endColor{1};
  float gravityModifier = 0.0f;  // times the world's gravity
  // World collision.
  bool collision = false;
  int collidesWith = kDefaultRaycastLayers;
  float bounce = 0.0f;        // share of the speed kept off the surface
  float lifetimeLoss = 1.0f;  // share of the lifetime a hit takes away (1: it dies)
  bool sendCollisionMessages = true;

  void play();
  // Stops emitting; live particles run out unless `clear`.
  void stop(bool clear = false);
  // From the beginning of a cycle, with no particles left over.
  void restart();
  void clear();
  void emit(int count);
  // From play until stop, or until a one-shot cycle has ended and its particles died.
  bool isPlaying() const { return playing_ || autoPlay_; }
  bool isEmitting() const { return emitting_; }
  size_t particleCount() const { return particles_.size(); }
  std::span<const Particle> particles() const { return particles_; }

  // The hits of this stream's particles on `other` (the touched object) during
  // the last frame, into `out` (emptied first; its capacity is kept).
  int getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
  // Objects hit during the last frame, each once.
  const std::vector<Handle>& hitObjects() const { return hitObjects_; }

  void onEnable() override;
  void onDisable() override;
  // One frame (the particle system calls it).
  void advance(float dt);

 private:
  void onAttach() override;
  void onDetach() override;
  void spawn(float preAge);
  float rand01();
  struct Hit {
    Handle touched;
    ParticleCollisionEvent event;
  };
  std::vector<Particle> particles_;
  std::vector<Hit> hits_;
  std::vector<Handle> hitObjects_;
  float cycleTime_ = 0.0f;
  float pending_ = 0.0f;
  bool playing_ = false, emitting_ = false;
  bool autoPlay_ = false;  // play on awake, once the scene has set the fields up
  uint32_t rng_ = 1;
};

// Advances every stream once per frame and then raises their collision callbacks.
class ParticleSystem : public Subsystem {
 public:
  ParticleSystem();
  ~ParticleSystem() override;
  // The running engine's, made and installed on first use.
  static ParticleSystem& get();
  // The running engine's, or null while it has none.
  static ParticleSystem* current();
  SubsystemSlot slot() const override { return SubsystemSlot::Particles; }
  void animate(float dt) override;
  // The random seed of the next stream made: each stream draws its own
  // sequence, and a new engine's streams repeat the first engine's.
  uint32_t nextStreamSeed();
  void add(ParticleStream& s) { streams_.push_back(&s); }
  void remove(ParticleStream& s);
  const std::vector<ParticleStream*>& streams() const { return streams_; }

 private:
  std::vector<ParticleStream*> streams_;
  uint32_t streamSeed_ = 0x9e3779b9u;
  std::vector<Handle> raising_;
};

ParticleSystem& installParticles(Engine& engine);

}  // namespace eng
