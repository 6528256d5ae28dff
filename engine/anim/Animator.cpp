/*
 * Plays a controller's states on one object. Each advance takes at most one transition, moves the
 * state's clock, sums weighted samples per channel, writes them to the bound transforms, hands out
 * root motion and fires events last. Callers steer it through named parameters, held as floats in
 * values_ in the controller's order. A state index of -1 means no state is entered, and the next
 * advance then enters the default one. During a fade the old state keeps running beside the new
 * one with falling weight.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Animator::Animator(const Animator& o)
    : Script(o), applyRootMotion(o.applyRootMotion), speed(o.speed), controller_(o.controller_), values_(o.values_) {
  // The copy shares the controller and takes the parameter values, but not the current state, fade
  // or bound parts. It needs one damping velocity per value, starting at rest.
  dampVelocity_.assign(values_.size(), 0.0f);
}

void Animator::onAttach() {
  // Templates stay off the list and so are not advanced.
  if (!gameObject().isTemplate()) AnimationSystem::get().add(*this);
}

void Animator::onDetach() {
  // Uses current() because get() would need a running engine and could install a system just to
  // remove from it.
  if (AnimationSystem* s = AnimationSystem::current()) s->remove(*this);
}

// Indexes belong to one controller, so values restart at its defaults, and state, fade and part
// bindings are dropped for the next advance to set up again.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  controller_ = std::move(c);
  values_.clear();
  if (controller_)
    for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue);
  dampVelocity_.assign(values_.size(), 0.0f);
  state_ = -1;
  fadeFrom_ = -1;
  bound_ = false;
}

// ---- Parameters ----------------------------------------------------------------------------

int Animator::param(std::string_view name, ParamType type) const {
  // Gives the index into values_, or -1 after logging the name once. A Bool request also accepts a
  // trigger, so setBool and getBool work on both; other types must match.
  const int i = controller_ ? controller_->parameterIndex(name) : -1;
  const bool ok = i >= 0 && static_cast<size_t>(i) < values_.size() &&
                  (controller_->parameters()[static_cast<size_t>(i)].type == type ||
                   (type == ParamType::Bool && controller_->parameters()[static_cast<size_t>(i)].type == ParamType::Trigger));
  if (!ok) {
    Log::errorOnce("animator.param." + gameObject().name() + "." + std::string(name),
                   "animator on " + gameObject().name() + " has no parameter " + std::string(name) + " of that type");
    return -1;
  }
  return i;
}

void Animator::setBool(std::string_view name, bool v) {
  if (int i = param(name, ParamType::Bool); i >= 0) values_[static_cast<size_t>(i)] = v ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
  const int i = param(name, ParamType::Bool);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0.0f;
}
void Animator::setFloat(std::string_view name, float v) {
  if (!std::isfinite(v)) return;
  if (int i = param(name, ParamType::Float); i >= 0) values_[static_cast<size_t>(i)] = v;
}
void Animator::setFloat(std::string_view name, float v, float dampTime, float dt) {
  // The old value is kept: a NaN passed to smoothDamp would stay in both the value and its
  // velocity.
  if (!std::isfinite(v)) return;
  const int i = param(name, ParamType::Float);
  if (i < 0) return;
  const auto k = static_cast<size_t>(i);
  if (!(dampTime > 0.0f) || !(dt > 0.0f)) {
    values_[k] = v;
    return;
  }
  values_[k] = smoothDamp(values_[k], v, dampVelocity_[k], dampTime, dt);
}
float Animator::getFloat(std::string_view name) const {
  const int i = param(name, ParamType::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0.0f;
}
void Animator::setInteger(std::string_view name, int v) {
  if (int i = param(name, ParamType::Int); i >= 0) values_[static_cast<size_t>(i)] = static_cast<float>(v);
}
int Animator::getInteger(std::string_view name) const {
  const int i = param(name, ParamType::Int);
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}
void Animator::setTrigger(std::string_view name) {
  // Stays set until a transition that tests it is taken or resetTrigger is called.
  if (int i = param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = param(name, ParamType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0.0f;
}

// ---- States ----------------------------------------------------------------------------------

const std::string& Animator::currentStateName() const {
  static const std::string none;
  if (!controller_ || controller_->states().empty()) return none;
  const int s = state_ >= 0 ? state_ : controller_->defaultState;
  if (s < 0 || s >= static_cast<int>(controller_->states().size())) return none;
  return controller_->states()[static_cast<size_t>(s)].name;
}

namespace {
// The two motions of a 1D blend around `v` and the weight of the second.
void blendPair(const AnimatorState& s, float v, size_t& i0, size_t& i1, float& w1) {
  // Outside the thresholds one motion gets full weight and i0 equals i1. With thresholds 0, 2 and
  // 6, v = 3 gives motions 1 and 2 and w1 = (3 - 2) / (6 - 2) = 0.25. The search relies on
  // ascending thresholds.
  i0 = i1 = 0;
  w1 = 0.0f;
  const auto& b = s.blend;
  if (b.size() < 2 || v <= b.front().threshold) return;
  if (v >= b.back().threshold) {
    i0 = i1 = b.size() - 1;
    return;
  }
  for (size_t i = 0; i + 1 < b.size(); ++i)
    if (v <= b[i + 1].threshold) {
      i0 = i;
      i1 = i + 1;
      const float span = b[i + 1].threshold - b[i].threshold;
      w1 = span > 0.0f ? (v - b[i].threshold) / span : 1.0f;
      return;
    }
}
float clipLength(const ClipRef& c) { return c && c->length > 0.0f ? c->length : 0.0f; }
float localTime(const AnimationClip& c, float t) {
  if (!(c.length > 0.0f)) return 0.0f;
  if (c.loop) {
    // fmod keeps the sign of t, so playing backwards needs the shift: -0.3 in a 1 s clip is read
    // at 0.7.
    const float r = std::fmod(t, c.length);
    return r < 0.0f ? r + c.length : r;
  }
  return std::clamp(t, 0.0f, c.length);
}
}  // namespace

// A blend lasts the weighted mean of its two clips: 1.0 s and 0.6 s at w1 = 0.25 give 0.9 s. The
// result moves with the blend parameter, so it is computed afresh on each call. The index s must
// be valid.
float Animator::stateLength(int s) const {
  const AnimatorState& st = controller_->states()[static_cast<size_t>(s)];
  if (st.blend.empty()) return clipLength(st.clip);
  size_t i0, i1;
  float w1;
  const int p = controller_->parameterIndex(st.blendParameter);
  blendPair(st, p >= 0 ? values_[static_cast<size_t>(p)] : 0.0f, i0, i1, w1);
  return clipLength(st.blend[i0].clip) * (1.0f - w1) + clipLength(st.blend[i1].clip) * w1;
}

// Not wrapped for loops: 2.5 is halfway through the third pass, so with constant length and
// forward play an exit time of 0.9 stays satisfied once passed.
float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  const float len = stateLength(state_);
  return len > 0.0f ? time_ / len : 0.0f;
}

float Animator::currentStateLength() const { return (controller_ && state_ >= 0) ? stateLength(state_) : 0.0f; }

void Animator::play(std::string_view stateName, float normalized) {
  const int s = controller_ ? controller_->stateIndex(stateName) : -1;
  if (s < 0) {
    Log::errorOnce("animator.state." + std::string(stateName), "animator has no state " + std::string(stateName));
    return;
  }
  enterState(s, normalized, 0.0f);
}

void Animator::enterState(int s, float normalized, float fade) {
  // Only a different current state can be faded from; otherwise the change is a cut. The outgoing
  // state carries on from its own time.
  if (fade > 0.0f && state_ >= 0 && state_ != s) {
    fadeFrom_ = state_;
    fadeFromTime_ = time_;
    fadeTime_ = 0.0f;
    fadeDuration_ = fade;
  } else {
    fadeFrom_ = -1;
  }
  state_ = s;
  time_ = normalized * stateLength(s);
}

// All conditions must hold: an empty list passes and an unknown parameter fails.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const TransitionCondition& c : t.conditions) {
    const int i = controller_->parameterIndex(c.parameter);
    if (i < 0) return false;
    const float v = values_[static_cast<size_t>(i)];
    bool ok = false;
    switch (c.mode) {
      case Condition::If: ok = v != 0.0f; break;
      case Condition::IfNot: ok = v == 0.0f; break;
      case Condition::Greater: ok = v > c.threshold; break;
      case Condition::Less: ok = v < c.threshold; break;
      case Condition::Equals: ok = v == c.threshold; break;
      case Condition::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only for the transition being taken, so a trigger tested by a rejected one, or set during
// a fade, stays pending.
void Animator::consumeTriggers(const AnimatorTransition& t) {
  for (const TransitionCondition& c : t.conditions) {
    const int i = controller_->parameterIndex(c.parameter);
    if (i >= 0 && controller_->parameters()[static_cast<size_t>(i)].type == ParamType::Trigger)
      values_[static_cast<size_t>(i)] = 0.0f;
  }
}

// ---- Poses, root motion, events ----------------------------------------------------------------

void Animator::bind() {
  const auto& ch = controller_->channels();
  // These arrays run parallel to the controller's channels. A part not found leaves an empty Ref,
  // which advance skips while the others still move.
  targets_.assign(ch.size(), Ref<Transform>());
  values3_.assign(ch.size(), Vec3(0));
  weights_.assign(ch.size(), 0.0f);
  for (size_t i = 0; i < ch.size(); ++i) {
    Transform* t = ch[i].path.empty() ? &transform() : transform().findDeep(ch[i].path);
    if (!t)
      Log::errorOnce("animator.part." + gameObject().name() + "." + ch[i].path,
                     "animator on " + gameObject().name() + " finds no part " + ch[i].path);
    targets_[i] = t;
  }
  bound_ = true;
}

// Only adds to the channel sums, so advance can accumulate two fading states before it writes a
// transform.
void Animator::pose(int s, float time, float weight) {
  if (!(weight > 0.0f)) return;
  const AnimatorState& st = controller_->states()[static_cast<size_t>(s)];
  auto sample = [&](const ClipRef& clip, float t, float w) {
    if (!clip || !(w > 0.0f)) return;
    const float lt = localTime(*clip, t);
    const std::vector<int>& ids = controller_->channelsOf(clip.get());
    for (size_t k = 0; k < clip->tracks.size() && k < ids.size(); ++k) {
      const auto c = static_cast<size_t>(ids[k]);
      values3_[c] += clip->tracks[k].sample(lt) * w;
      weights_[c] += w;
    }
  };
  if (st.blend.empty()) {
    sample(st.clip, time, weight);
    return;
  }
  size_t i0, i1;
  float w1;
  const int p = controller_->parameterIndex(st.blendParameter);
  blendPair(st, p >= 0 ? values_[static_cast<size_t>(p)] : 0.0f, i0, i1, w1);
  const float len = stateLength(s);
  // Both clips are read at the same fraction of their length to keep them in step: 0.45 s into a
  // 0.9 s blend, n is 0.5, and clips of 1.0 s and 0.6 s are read at 0.5 s and 0.3 s.
  const float n = len > 0.0f ? time / len : 0.0f;
  sample(st.blend[i0].clip, n * clipLength(st.blend[i0].clip), weight * (1.0f - w1));
  if (i1 != i0) sample(st.blend[i1].clip, n * clipLength(st.blend[i1].clip), weight * w1);
}

Vec3 Animator::stateRootDelta(int s, float a, float b) const {
  const AnimatorState& st = controller_->states()[static_cast<size_t>(s)];
  if (st.blend.empty()) return st.clip ? st.clip->rootDelta(a, b) : Vec3(0);
  size_t i0, i1;
  float w1;
  const int p = controller_->parameterIndex(st.blendParameter);
  blendPair(st, p >= 0 ? values_[static_cast<size_t>(p)] : 0.0f, i0, i1, w1);
  const float len = stateLength(s);
  if (!(len > 0.0f)) return Vec3(0);
  // Maps state time to clip time: in a 0.9 s blend, 0.09 s of the state is 0.06 s of a 0.6 s clip.
  auto part = [&](size_t i) {
    const ClipRef& c = st.blend[i].clip;
    const float l = clipLength(c);
    return c ? c->rootDelta(a / len * l, b / len * l) : Vec3(0);
  };
  return part(i0) * (1.0f - w1) + (i1 != i0 ? part(i1) * w1 : Vec3(0));
}

float Animator::stateYawDelta(int s, float a, float b) const {
  const AnimatorState& st = controller_->states()[static_cast<size_t>(s)];
  if (st.blend.empty()) return st.clip ? st.clip->yawDelta(a, b) : 0.0f;
  return 0.0f;
}

// Covers the times after a up to and including b, so an event on a frame boundary fires in one
// frame, not two. fromStart also admits an event exactly at a, such as one at time 0 of a state
// just entered.
void Animator::fireEvents(int s, float a, float b, bool fromStart) {
  const AnimatorState& st = controller_->states()[static_cast<size_t>(s)];
  const AnimationClip* clip = st.clip.get();
  float scale = 1.0f;
  if (!clip && !st.blend.empty()) {
    // A blend fires the events of its heaviest motion.
    size_t i0, i1;
    float w1;
    const int p = controller_->parameterIndex(st.blendParameter);
    blendPair(st, p >= 0 ? values_[static_cast<size_t>(p)] : 0.0f, i0, i1, w1);
    clip = st.blend[w1 > 0.5f ? i1 : i0].clip.get();
    const float len = stateLength(s);
    if (clip && len > 0.0f) scale = clip->length / len;
  }
  if (!clip || clip->events.empty() || !(clip->length > 0.0f) || !(b > a || fromStart)) return;
  float na = a * scale / clip->length, nb = b * scale / clip->length;
  if (!clip->loop) {
    if (na >= 1.0f && !fromStart) return;
    nb = std::min(nb, 1.0f);
  }
  // k counts passes: in a looping 1 s clip going from 0.9 to 1.1 s, an event at 0 has x = 1 in
  // pass 1 and fires. The limit of 8 bounds the calls after a very long frame.
  const float first = clip->loop ? std::floor(na) : 0.0f;
  const float last = clip->loop ? std::min(std::floor(nb), first + 8.0f) : 0.0f;
  for (float k = first; k <= last; k += 1.0f) {
    for (size_t i = 0; i < clip->events.size(); ++i) {
      const AnimationEvent& ev = clip->events[i];
      const float x = k + std::clamp(ev.time / clip->length, 0.0f, 1.0f);
      if (!((x > na || (fromStart && x == na)) && x <= nb)) continue;
      bool handled = false;
      GameObject& go = gameObject();
      // The |= does not short-circuit, so each component gets the call. The list is indexed and
      // its size reread because a method may add components.
      for (size_t c = 0; c < go.components().size(); ++c) handled |= go.components()[c]->callMethod(ev.function, ev.argument);
      if (!handled)
        Log::errorOnce("animator.event." + go.name() + "." + ev.function,
                       "animation event " + ev.function + " finds no method on " + go.name());
      // setController resets state_ and can release this clip, so the test must come before the
      // clip is read again.
      if (!isActiveAndEnabled() || state_ != s) return;  // the event switched us off or moved on
    }
  }
}

void Animator::advance(float frameDt) {
  deltaPosition_ = Vec3(0);
  deltaRotation_ = Quat(1, 0, 0, 0);
  velocity_ = Vec3(0);
  if (!controller_ || controller_->states().empty()) return;
  if (!bound_) bind();
  bool fromStart = false;
  if (state_ < 0 || state_ >= static_cast<int>(controller_->states().size())) {
    enterState(std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states().size()) - 1), 0, 0);
    fromStart = true;
  }
  const float dt = std::isfinite(frameDt * speed) ? frameDt * speed : 0.0f;

  // Transitions: from any state first, then from this one; none while fading.
  if (fadeFrom_ < 0) {
    // Pass 0 takes transitions with from == -1, pass 1 those leaving the current state; the first
    // match in list order wins. Excluding the current state as a target in pass 0 stops a lasting
    // condition from restarting it every frame.
    for (int pass = 0; pass < 2; ++pass) {
      bool moved = false;
      for (const AnimatorTransition& t : controller_->transitions()) {
        const bool applies = pass == 0 ? (t.from == -1 && t.to != state_) : t.from == state_;
        if (!applies || !conditionsHold(t) || (t.hasExitTime && normalizedTime() < t.exitTime)) continue;
        consumeTriggers(t);
        enterState(t.to, 0.0f, t.duration);
        fromStart = true;
        moved = true;
        break;
      }
      if (moved) break;
    }
  }

  const AnimatorState& st = controller_->states()[static_cast<size_t>(state_)];
  const float a = time_, b = time_ + dt * st.speed;
  time_ = b;
  float w = 1.0f;
  float fa = 0.0f, fb = 0.0f;
  // Copied because fadeFrom_ is cleared below in the frame that ends the fade.
  const int from = fadeFrom_;
  if (from >= 0) {
    fa = fadeFromTime_;
    fb = fadeFromTime_ + dt * controller_->states()[static_cast<size_t>(from)].speed;
    fadeFromTime_ = fb;
    // Absolute, so a fade also ends when playing backwards. At speed 2 a 0.2 s fade takes 0.1 s of
    // frame time.
    fadeTime_ += std::fabs(dt);
    w = fadeDuration_ > 0.0f ? std::clamp(fadeTime_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
    if (w >= 1.0f) fadeFrom_ = -1;
  }

  // The pose of the parts.
  std::fill(values3_.begin(), values3_.end(), Vec3(0));
  std::fill(weights_.begin(), weights_.end(), 0.0f);
  pose(state_, b, w);
  if (from >= 0 && w < 1.0f) pose(from, fb, 1.0f - w);
  const auto& ch = controller_->channels();
  for (size_t i = 0; i < ch.size(); ++i) {
    if (!(weights_[i] > 0.0f)) continue;
    Transform* t = targets_[i].get();
    if (!t) continue;
    // Dividing by the summed weight gives a part its full value when only one fading state drives
    // it: at weight 0.3 a sample of 10 is summed as 3, and 3 / 0.3 is 10.
    const Vec3 v = values3_[i] / weights_[i];
    switch (ch[i].property) {
      case ClipProperty::Position: t->setLocalPosition(v); break;
      case ClipProperty::Rotation: t->setLocalEulerAngles(v); break;
      case ClipProperty::Scale: t->setLocalScale(v); break;
    }
  }

  // Root motion.
  Vec3 d = stateRootDelta(state_, a, b) * w;
  float yaw = stateYawDelta(state_, a, b) * w;
  if (from >= 0 && w < 1.0f) {
    d += stateRootDelta(from, fa, fb) * (1.0f - w);
    yaw += stateYawDelta(from, fa, fb) * (1.0f - w);
  }
  // Turns the object-frame displacement into world space, using the heading from before this
  // frame's yaw.
  deltaPosition_ = transform().rotation() * d;
  deltaRotation_ = angleAxis(yaw, kUp);
  // Divided by the frame time, not the scaled dt, so it is the real speed of the root motion.
  velocity_ = frameDt > 0.0f ? deltaPosition_ / frameDt : Vec3(0);
  GameObject& go = gameObject();
  if (go.components().size() != scannedComponents_) {
    // The behaviours that take root motion, looked up again only when the
    // object's components change.
    scannedComponents_ = go.components().size();
    movers_.clear();
    for (Component* c : go.components())
      if (auto* beh = dynamic_cast<Behaviour*>(c); beh && (beh->callbackMask() & kOnAnimatorMove))
        movers_.push_back(beh->handle());
  }
  bool handled = false;
  for (size_t i = 0; i < movers_.size(); ++i) {
    // Handles are resolved on each use, so a mover destroyed since the scan gives null and is
    // skipped.
    auto* beh = static_cast<Behaviour*>(static_cast<Component*>(componentSlots().resolve(movers_[i])));
    if (!beh) continue;
    // Set even for a disabled mover: its presence alone turns off the default movement below.
    handled = true;
    if (beh->isActiveAndEnabled()) beh->onAnimatorMove();
  }
  if (!handled && applyRootMotion && (d != Vec3(0) || yaw != 0.0f)) {
    Transform& t = transform();
    t.setPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
  }
  // Events come last because they may change the state, and the check is needed because
  // onAnimatorMove may have disabled this animator.
  if (isActiveAndEnabled()) fireEvents(state_, a, b, fromStart);
}

}  // namespace eng
