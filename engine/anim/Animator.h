// Runs an AnimatorController on an object: parameters, the current state and
// its normalised time, cross-fades, poses of the object's parts, root motion
// (handed to the object's onAnimatorMove when a behaviour defines it, else
// applied to the transform when `applyRootMotion` is set) and animation events
// that call methods by name. Advanced once per frame by the animation system.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace eng {

class Animator : public Script<Animator> {
 public:
  Animator() = default;
  Animator(const Animator& o);

  void setController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controller() const { return controller_.get(); }

  bool applyRootMotion = false;
  float speed = 1.0f;

  // Parameters. An unknown name is a scene error, logged once.
  void setBool(std::string_view name, bool v);
  bool getBool(std::string_view name) const;
  void setFloat(std::string_view name, float v);
  // Moves toward `v` with a critically damped spring of `dampTime` over `dt`.
  void setFloat(std::string_view name, float v, float dampTime, float dt);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int v);
  int getInteger(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  // The current state (the destination while cross-fading).
  const std::string& currentStateName() const;
  bool isName(std::string_view stateName) const { return currentStateName() == stateName; }
  // Whole loops plus the fraction of this one: 2.25 is a quarter into the third loop.
  float normalizedTime() const;
  float currentStateLength() const;
  bool isInTransition() const { return fadeFrom_ >= 0; }
  // Jumps to a state at a normalised time, with no cross-fade.
  void play(std::string_view stateName, float normalizedTime = 0.0f);

  // This frame's root motion, in world space.
  const Vec3& deltaPosition() const { return deltaPosition_; }
  const Quat& deltaRotation() const { return deltaRotation_; }
  // Root velocity of this frame (delta / frame time).
  Vec3 velocity() const { return velocity_; }

  // One frame of `dt` seconds (the animation system calls it).
  void advance(float dt);

 private:
  void onAttach() override;
  void onDetach() override;
  int param(std::string_view name, ParamType type) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  void consumeTriggers(const AnimatorTransition& t);
  void enterState(int state, float normalizedTime, float fade);
  float stateLength(int state) const;
  void pose(int state, float time, float weight);
  Vec3 stateRootDelta(int state, float a, float b) const;
  float stateYawDelta(int state, float a, float b) const;
  void fireEvents(int state, float a, float b, bool fromStart);
  void bind();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<float> values_;
  std::vector<float> dampVelocity_;
  int state_ = -1;
  float time_ = 0.0f;  // seconds into the current state
  int fadeFrom_ = -1;
  float fadeTime_ = 0.0f, fadeDuration_ = 0.0f, fadeFromTime_ = 0.0f;
  Vec3 deltaPosition_{0};
  Quat deltaRotation_{1, 0, 0, 0};
  Vec3 velocity_{0};
  // Per channel of the controller: its part, and this frame's blended value.
  std::vector<Ref<Transform>> targets_;
  std::vector<Vec3> values3_;
  std::vector<float> weights_;
  bool bound_ = false;
  std::vector<Handle> movers_;  // behaviours of the object with onAnimatorMove
  size_t scannedComponents_ = static_cast<size_t>(-1);
};

}  // namespace eng
