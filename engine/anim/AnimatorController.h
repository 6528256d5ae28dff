// The state machine an Animator runs: parameters, named states (one clip, or
// a 1D blend of clips on a float parameter) and transitions on parameters.
// Shared, read-only, between every animator that uses it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

enum class ParamType { Float, Int, Bool, Trigger };

enum class Condition { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
  std::string parameter;
  Condition mode = Condition::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state (never into the state it is in)
  int to = 0;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalised time of the source state
  float duration = 0.1f;   // cross-fade, seconds
};

struct BlendMotion {
  ClipRef clip;
  float threshold = 0.0f;
};

struct AnimatorState {
  std::string name;
  ClipRef clip;                     // a single clip, or
  std::string blendParameter;       // a blend over `blend` by this float
  std::vector<BlendMotion> blend;   // ascending thresholds
  float speed = 1.0f;
};

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    ParamType type;
    float defaultValue;
  };
  // One animated property of one part, shared by all the clips that key it.
  struct Channel {
    std::string path;
    ClipProperty property;
  };

  AnimatorController& addParameter(std::string name, ParamType type, float defaultValue = 0.0f);
  int addState(AnimatorState state);  // the first state added is the default
  AnimatorController& addTransition(AnimatorTransition t);
  // Short form: from (or "" for any state) to, on conditions.
  AnimatorController& addTransition(std::string_view from, std::string_view to,
                                    std::vector<TransitionCondition> conditions, float duration = 0.1f,
                                    bool hasExitTime = false, float exitTime = 1.0f);

  int stateIndex(std::string_view name) const;
  int parameterIndex(std::string_view name) const;
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  const std::vector<Channel>& channels() const { return channels_; }
  // Channel of each track of a clip, in track order.
  const std::vector<int>& channelsOf(const AnimationClip* clip) const;
  int defaultState = 0;

 private:
  void addChannels(const ClipRef& clip);
  std::vector<Parameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  std::vector<Channel> channels_;
  std::vector<std::pair<const AnimationClip*, std::vector<int>>> clipChannels_;
};

}  // namespace eng
