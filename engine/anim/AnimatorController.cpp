/*
 * Builds the tables an Animator runs on. The lists only grow, so an index given out for a state,
 * parameter or channel keeps its meaning. Adding a state also maps the tracks of its clips to
 * channels, one per distinct path and property, so clips that key the same part share a slot.
 * States must be added before a transition that names them, because names become indices at once.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace eng {

AnimatorController& AnimatorController::addParameter(std::string name, ParamType type, float defaultValue) {
  // The first definition of a name wins; adding it again keeps the old type and default.
  if (parameterIndex(name) < 0) parameters_.push_back({std::move(name), type, defaultValue});
  return *this;
}

void AnimatorController::addChannels(const ClipRef& clip) {
  if (!clip) return;
  for (const auto& e : clipChannels_)
    if (e.first == clip.get()) return;
  // ids[i] is the channel of track i. If one clip keys hand rotation then hand position, they get
  // 0 and 1; a later clip keying only hand position gets {1}.
  std::vector<int> ids;
  for (const ClipTrack& t : clip->tracks) {
    int id = -1;
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].path == t.path && channels_[i].property == t.property) id = static_cast<int>(i);
    if (id < 0) {
      id = static_cast<int>(channels_.size());
      channels_.push_back({t.path, t.property});
    }
    ids.push_back(id);
  }
  clipChannels_.emplace_back(clip.get(), std::move(ids));
}

int AnimatorController::addState(AnimatorState state) {
  addChannels(state.clip);
  for (const BlendMotion& m : state.blend) addChannels(m.clip);
  states_.push_back(std::move(state));
  return static_cast<int>(states_.size()) - 1;
}

AnimatorController& AnimatorController::addTransition(AnimatorTransition t) {
  transitions_.push_back(std::move(t));
  return *this;
}

AnimatorController& AnimatorController::addTransition(std::string_view from, std::string_view to,
                                                      std::vector<TransitionCondition> conditions, float duration,
                                                      bool hasExitTime, float exitTime) {
  // -1 stands for any state when `from` is empty but for a failed lookup otherwise, so the check
  // below tells them apart.
  const int f = from.empty() ? -1 : stateIndex(from);
  const int d = stateIndex(to);
  if ((!from.empty() && f < 0) || d < 0) {
    Log::error("animator: a transition names a missing state: " + std::string(from) + " -> " + std::string(to));
    return *this;
  }
  return addTransition(AnimatorTransition{f, d, std::move(conditions), hasExitTime, exitTime, duration});
}

int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::vector<int>& AnimatorController::channelsOf(const AnimationClip* clip) const {
  static const std::vector<int> none;
  for (const auto& e : clipChannels_)
    if (e.first == clip) return e.second;
  return none;
}

}  // namespace eng
