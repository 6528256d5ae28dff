// Advances every animator and clip player of the running engine once per
// frame, after timed calls and routines.
#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace eng {

class Animator;
class ClipAnimation;

class AnimationSystem : public Subsystem {
 public:
  AnimationSystem();
  ~AnimationSystem() override;
  // The running engine's, made and installed on first use.
  static AnimationSystem& get();
  // The running engine's, or null while it has none.
  static AnimationSystem* current();
  SubsystemSlot slot() const override { return SubsystemSlot::Animation; }

  void animate(float dt) override;

  void add(Animator& a) { animators_.push_back(&a); }
  void remove(Animator& a);
  void add(ClipAnimation& c) { players_.push_back(&c); }
  void remove(ClipAnimation& c);

 private:
  std::vector<Animator*> animators_;
  std::vector<ClipAnimation*> players_;
};

AnimationSystem& installAnimation(Engine& engine);

}  // namespace eng
