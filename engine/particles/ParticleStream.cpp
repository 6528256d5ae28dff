/*
 * Simulates particles and reports what they hit. ParticleSystem::animate first advances the active
 * streams: each empties its last hits, spawns new particles, then ages, moves and collides the
 * live ones. Collision callbacks are raised after that, from the hit lists, which stay readable
 * until the stream's next advance() or clear(). Streams add themselves to the system on attach,
 * leave it on detach, and take from it the seed of their own random sequence.
 */
#include "engine/particles/ParticleStream.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

ParticleStream::ParticleStream() : rng_(ParticleSystem::get().nextStreamSeed()) {}

// Copies the settings but not the run state: the copy starts stopped, without particles or hits,
// and with a fresh seed so that it does not mirror the original's random sequence.
ParticleStream::ParticleStream(const ParticleStream& o)
    : Script(o),
      playOnAwake(o.playOnAwake),
      looping(o.looping),
      duration(o.duration),
      rateOverTime(o.rateOverTime),
      burstCount(o.burstCount),
      maxParticles(o.maxParticles),
      shape(o.shape),
      coneAngle(o.coneAngle),
      shapeRadius(o.shapeRadius),
      startSpeed(o.startSpeed),
      startLifetime(o.startLifetime),
      startSize(o.startSize),
      endSize(o.endSize),
      startColor(o.startColor),
      endColor(o.endColor),
      gravityModifier(o.gravityModifier),
      collision(o.collision),
      collidesWith(o.collidesWith),
      bounce(o.bounce),
      lifetimeLoss(o.lifetimeLoss),
      sendCollisionMessages(o.sendCollisionMessages),
      rng_(ParticleSystem::get().nextStreamSeed()) {}

void ParticleStream::onAttach() {
  if (!gameObject().isTemplate()) ParticleSystem::get().add(*this);
}

void ParticleStream::onDetach() {
  // Uses current() rather than get(), so that detaching while the engine is going away does not
  // create a new system.
  if (ParticleSystem* s = ParticleSystem::current()) s->remove(*this);
}

// Only sets a flag; the next advance() calls play(), which reads burstCount and maxParticles at
// once.
void ParticleStream::onEnable() { autoPlay_ = playOnAwake; }

void ParticleStream::onDisable() {
  autoPlay_ = false;
  // Clearing also empties the hit lists, so a stream switched off before callbacks are gathered
  // raises none.
  stop(true);
}

float ParticleStream::rand01() {
  // xorshift32: each stream has its own sequence, apart from the game's.
  rng_ ^= rng_ << 13;
  // These shifts keep a nonzero state nonzero, while zero would stay zero for good;
  // nextStreamSeed() therefore sets the lowest bit.
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleStream::play() {
  autoPlay_ = false;
  // A stream that is still emitting is left alone. A one-shot whose emission has ended but whose
  // particles still live starts a new cycle and keeps them.
  if (playing_ && emitting_) return;
  if (particles_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  playing_ = emitting_ = true;
  cycleTime_ = 0.0f;
  pending_ = 0.0f;
  emit(burstCount);
}

void ParticleStream::stop(bool clearToo) {
  autoPlay_ = false;
  emitting_ = false;
  // advance() moves particles whether or not `playing_` is set, so those left alive run out
  // normally.
  playing_ = false;
  if (clearToo) clear();
}

void ParticleStream::restart() {
  stop(true);
  play();
}

void ParticleStream::clear() {
  particles_.clear();
  hits_.clear();
  hitObjects_.clear();
}

void ParticleStream::emit(int count) {
  for (int i = 0; i < count; ++i) spawn(0.0f);
}

void ParticleStream::spawn(float preAge) {
  // At the limit a birth is dropped, not postponed: advance() has already taken it off `pending_`.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Transform& t = transform();
  const Quat rot = t.rotation();
  Vec3 localPos(0), localDir = kForward;
  switch (shape) {
    case EmitShape::Point: break;
    case EmitShape::Cone: {
      // A direction inside the cone, uniform over its cap.
      const float maxCos = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
      // Equal steps in z cover equal areas of a sphere, so a uniform z gives uniform directions.
      // At 25 degrees maxCos is about 0.906 and z lies between that and 1; at 0 degrees z is 1,
      // straight ahead.
      const float z = 1.0f - rand01() * (1.0f - maxCos);
      const float phi = rand01() * 2.0f * kPi;
      const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
      localDir = {s * std::cos(phi), s * std::sin(phi), z};
      // The square root evens out the density over the base disc; a plain random radius would
      // crowd the centre. Sharing `phi` with the direction makes particles lean outward from where
      // they start.
      const float r = shapeRadius * std::sqrt(rand01());
      localPos = {r * std::cos(phi), r * std::sin(phi), 0.0f};
      break;
    }
    case EmitShape::Sphere: {
      Vec3 d;
      // Draws points in a cube until one falls inside the unit ball, which favours no direction;
      // points almost at the centre are refused because normalize would divide by nearly zero.
      do d = Vec3(rand01(), rand01(), rand01()) * 2.0f - 1.0f;
      while (glm::dot(d, d) > 1.0f || glm::dot(d, d) < 1e-6f);
      localDir = glm::normalize(d);
      localPos = localDir * shapeRadius * rand01();
      break;
    }
    case EmitShape::Box:
      localPos = (Vec3(rand01(), rand01(), rand01()) * 2.0f - 1.0f) * shapeRadius;
      break;
  }
  Particle p;
  // The object's scale stretches the spawn offset but not the speed.
  p.position = t.position() + rot * (localPos * t.lossyScale());
  p.velocity = rot * localDir * startSpeed;
  // Keeps the later division of age by lifetime away from zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.age = preAge;
  p.position += p.velocity * preAge;
  p.size = startSize;
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleStream::advance(float dt) {
  // Done before the `dt` test, so even a frame of zero length drops the previous hits and starts a
  // waiting play on awake.
  hits_.clear();
  hitObjects_.clear();
  if (autoPlay_) play();
  if (!(dt > 0.0f)) return;
  // Emission.
  if (emitting_) {
    cycleTime_ += dt;
    pending_ += std::max(0.0f, rateOverTime) * dt;
    // The fraction is carried over: at 10 particles per second and a dt of 0.25, `pending_`
    // reaches 2.5, two are born and 0.5 waits for the next frame.
    int n = static_cast<int>(pending_);
    pending_ -= static_cast<float>(n);
    // Spread this frame's births over the frame so a fast stream is a line, not clumps.
    for (int i = 0; i < n; ++i) spawn(dt * (static_cast<float>(i) + 0.5f) / static_cast<float>(n));
    if (cycleTime_ >= duration) {
      if (looping) {
        // Keeps the overshoot so that cycles do not drift: with a duration of 5, a time of 5.02
        // becomes 0.02. A long frame that spans several cycles still gives one burst.
        cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
        emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  // Motion and collision.
  const Vec3 g = PhysicsWorld::get().gravity() * gravityModifier;
  PhysicsWorld* world = collision ? &PhysicsWorld::get() : nullptr;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, so removal is cheap but order is not kept. `i` stays put
      // because the moved particle has yet to be processed.
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += g * dt;
    const Vec3 from = p.position;
    Vec3 to = from + p.velocity * dt;
    RaycastHit hit;
    if (world && world->linecast(from, to, &hit, collidesWith, QueryTriggers::Ignore)) {
      // Stored before the bounce, so the event carries the incoming velocity, this frame's gravity
      // included.
      hits_.push_back({hit.touched.handle(), {hit.point, hit.normal, p.velocity, hit.collider}});
      if (std::find(hitObjects_.begin(), hitObjects_.end(), hit.touched.handle()) == hitObjects_.end())
        hitObjects_.push_back(hit.touched.handle());
      p.age += lifetimeLoss * p.lifetime;
      // Mirrors the velocity about the surface: (3, -4, 0) on a floor with normal (0, 1, 0)
      // becomes (3, 4, 0), and a bounce of 0.5 then gives (1.5, 2, 0). Bounce scales the sliding
      // part too.
      const Vec3 reflected = p.velocity - 2.0f * glm::dot(p.velocity, hit.normal) * hit.normal;
      p.velocity = reflected * bounce;
      // Stops slightly off the surface so that the next ray does not start on it; the rest of this
      // frame's travel is dropped.
      to = hit.point + hit.normal * 1e-3f;
    }
    p.position = to;
    const float life = clamp01(p.age / p.lifetime);
    p.size = lerp(startSize, endSize, life);
    p.color = glm::mix(startColor, endColor, life);
    // A hit may have used up the lifetime just now; with a lifetimeLoss of 1 it always does, and
    // the particle goes before it can be drawn again.
    if (p.age >= p.lifetime) {
      particles_[i] = particles_.back();
      particles_.pop_back();
      continue;
    }
    ++i;
  }
  if (!emitting_ && particles_.empty() && !looping) playing_ = false;
}

int ParticleStream::getCollisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  const Handle h = other.handle();
  for (const Hit& hit : hits_)
    if (hit.touched == h) out.push_back(hit.event);
  return static_cast<int>(out.size());
}

// ---- The system ---------------------------------------------------------------------

ParticleSystem::ParticleSystem() {
  streams_.reserve(64);
  raising_.reserve(16);
}

ParticleSystem::~ParticleSystem() = default;

ParticleSystem& ParticleSystem::get() { return installParticles(engine()); }

ParticleSystem* ParticleSystem::current() {
  return Engine::exists() ? static_cast<ParticleSystem*>(engine().subsystemAt(SubsystemSlot::Particles)) : nullptr;
}

ParticleSystem& installParticles(Engine& engine) {
  // Reuses the system already in the slot, so repeated calls do not replace it and lose its
  // registered streams.
  if (Subsystem* s = engine.subsystemAt(SubsystemSlot::Particles)) return static_cast<ParticleSystem&>(*s);
  return engine.addSubsystem(std::make_unique<ParticleSystem>());
}

uint32_t ParticleSystem::nextStreamSeed() {
  streamSeed_ = streamSeed_ * 1664525u + 1013904223u;
  return streamSeed_ | 1u;
}

void ParticleSystem::remove(ParticleStream& s) { std::erase(streams_, &s); }

void ParticleSystem::animate(float dt) {
  for (size_t i = 0; i < streams_.size(); ++i)
    if (streams_[i]->isActiveAndEnabled()) streams_[i]->advance(dt);
  // Callbacks after every stream has moved; by handle, since a callback may
  // switch streams and objects off.
  raising_.clear();
  for (ParticleStream* s : streams_)
    if (!s->hitObjects().empty() && s->sendCollisionMessages) raising_.push_back(s->handle());
  auto behavioursOf = [](GameObject& go, auto&& f) {
    for (size_t k = 0; k < go.components().size(); ++k)
      if (auto* b = dynamic_cast<Behaviour*>(go.components()[k]); b && b->isActiveAndEnabled()) f(*b);
  };
  for (const Handle& h : raising_) {
    auto* s = dynamic_cast<ParticleStream*>(static_cast<Component*>(componentSlots().resolve(h)));
    if (!s) continue;
    // The size is read again on each pass, and the handle below is copied, because a callback may
    // clear the stream and empty this list.
    for (size_t j = 0; j < s->hitObjects().size(); ++j) {
      const Handle target = s->hitObjects()[j];
      auto* other = static_cast<GameObject*>(objectSlots().resolve(target));
      if (!other || !s->gameObject().activeInHierarchy()) continue;
      behavioursOf(s->gameObject(), [&](Behaviour& b) { b.onParticleCollision(*other); });
      // Looked up again because the callbacks just run may have destroyed or switched off the hit
      // object.
      other = static_cast<GameObject*>(objectSlots().resolve(target));
      if (!other || !other->activeInHierarchy()) continue;
      GameObject& streamObject = s->gameObject();
      // A stream that hits its own object has already told it above, so it is not told twice.
      if (other != &streamObject) behavioursOf(*other, [&](Behaviour& b) { b.onParticleCollision(streamObject); });
    }
  }
}

}  // namespace eng
