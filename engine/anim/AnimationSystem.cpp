/*
 * Keeps plain pointers to the animators and clip players and advances the enabled ones each frame,
 * animators first. Components add and remove themselves, so the lists own nothing. The system is
 * installed in the engine once and found again through its slot.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipAnimation.h"

namespace eng {

AnimationSystem::AnimationSystem() {
  animators_.reserve(64);
  players_.reserve(16);
}

AnimationSystem::~AnimationSystem() = default;

AnimationSystem& AnimationSystem::get() { return installAnimation(engine()); }

AnimationSystem* AnimationSystem::current() {
  return Engine::exists() ? static_cast<AnimationSystem*>(engine().subsystemAt(SubsystemSlot::Animation)) : nullptr;
}

AnimationSystem& installAnimation(Engine& engine) {
  if (Subsystem* s = engine.subsystemAt(SubsystemSlot::Animation)) return static_cast<AnimationSystem&>(*s);
  return engine.addSubsystem(std::make_unique<AnimationSystem>());
}

void AnimationSystem::remove(Animator& a) { std::erase(animators_, &a); }
void AnimationSystem::remove(ClipAnimation& c) { std::erase(players_, &c); }

void AnimationSystem::animate(float dt) {
  // Indexes: an event may add animators (spawned effects).
  for (size_t i = 0; i < animators_.size(); ++i)
    if (animators_[i]->isActiveAndEnabled()) animators_[i]->advance(dt);
  // Starts after the whole animator pass, so an animator added by a clip player waits for the next
  // frame.
  for (size_t i = 0; i < players_.size(); ++i)
    if (players_[i]->isActiveAndEnabled()) players_[i]->advance(dt);
}

}  // namespace eng
