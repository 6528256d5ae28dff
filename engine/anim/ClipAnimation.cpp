/*
 * Plays clips by writing sampled track values straight into the local transforms of the object's
 * parts. play marks one state as playing and poses it at once; advance then steps the time of a
 * playing state and poses it again. The component is registered with AnimationSystem while
 * attached, unless its object is a template.
 */
#include "engine/anim/ClipAnimation.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

const std::string& ClipState::name() const {
  static const std::string none;
  return clip ? clip->name : none;
}

ClipAnimation::ClipAnimation(const ClipAnimation& o) : Script(o), playAutomatically(o.playAutomatically) {
  // A copy shares the clips and keeps speed and time, but nothing in it plays until play is
  // called.
  for (const ClipState& s : o.clips_) clips_.push_back({s.clip, s.speed, s.time, false});
}

void ClipAnimation::onAttach() {
  if (!gameObject().isTemplate()) AnimationSystem::get().add(*this);
}

void ClipAnimation::onDetach() {
  if (AnimationSystem* s = AnimationSystem::current()) s->remove(*this);
}

void ClipAnimation::addClip(ClipRef clip) {
  if (clip) clips_.push_back({std::move(clip)});
}

ClipState* ClipAnimation::state(std::string_view name) {
  for (ClipState& s : clips_)
    if (s.name() == name) return &s;
  Log::errorOnce("clip." + gameObject().name() + "." + std::string(name),
                 "clip player on " + gameObject().name() + " has no clip " + std::string(name));
  return nullptr;
}

void ClipAnimation::start() {
  if (playAutomatically) play();
}

bool ClipAnimation::play() { return !clips_.empty() && play(clips_.front().name()); }

bool ClipAnimation::play(std::string_view name) {
  ClipState* s = state(name);
  if (!s) return false;
  // The others keep their time, so one that was interrupted resumes from there when played again.
  for (ClipState& o : clips_) o.playing = false;
  s->playing = true;
  apply(*s);
  return true;
}

void ClipAnimation::stop() {
  for (ClipState& s : clips_) {
    s.playing = false;
    s.time = 0.0f;
  }
}

bool ClipAnimation::isPlaying() const {
  for (const ClipState& s : clips_)
    if (s.playing) return true;
  return false;
}

bool ClipAnimation::isPlaying(std::string_view name) const {
  for (const ClipState& s : clips_)
    if (s.name() == name) return s.playing;
  return false;
}

void ClipAnimation::apply(ClipState& s) {
  if (!s.clip) return;
  float t = s.time;
  if (s.clip->loop && s.clip->length > 0.0f) {
    // s.time itself is not wrapped, only this copy. fmod keeps the sign: with length 2, a time of
    // -0.5 stays -0.5 and becomes 1.5 below.
    t = std::fmod(t, s.clip->length);
    if (t < 0.0f) t += s.clip->length;
  }
  for (const ClipTrack& track : s.clip->tracks) {
    Transform* target = track.path.empty() ? &transform() : transform().findDeep(track.path);
    if (!target) {
      Log::errorOnce("clip.part." + gameObject().name() + "." + track.path,
                     "clip " + s.clip->name + " finds no part " + track.path + " on " + gameObject().name());
      continue;
    }
    const Vec3 v = track.sample(t);
    switch (track.property) {
      case ClipProperty::Position: target->setLocalPosition(v); break;
      case ClipProperty::Rotation: target->setLocalEulerAngles(v); break;
      case ClipProperty::Scale: target->setLocalScale(v); break;
    }
  }
}

void ClipAnimation::advance(float dt) {
  for (ClipState& s : clips_) {
    if (!s.playing || !s.clip) continue;
    s.time += dt * s.speed;
    // A NaN or infinite time would otherwise persist and reach the transforms through sampling.
    if (!std::isfinite(s.time)) s.time = 0.0f;
    const float len = s.clip->length;
    // The last test keeps a clip held still at time 0 from ending. Played backwards from 0, a clip
    // ends on its first step, hence the need to start at its length.
    const bool ended = !s.clip->loop && (s.time >= len || s.time <= 0.0f) && dt * s.speed != 0.0f;
    if (ended) {
      s.time = s.time >= len ? len : 0.0f;
      // The end pose must be applied before the time is rewound, or the parts would snap to the
      // start.
      apply(s);
      s.playing = false;
      s.time = 0.0f;
      continue;
    }
    apply(s);
  }
}

}  // namespace eng
