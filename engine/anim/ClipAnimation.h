// The simple clip player: clips by name, each with its own speed, time and
// length; play one, optionally backwards (speed < 0 from time = length). A
// clip that is not looping stops at its end (or its start, backwards) and
// rewinds to 0; its last pose stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

struct ClipState {
  ClipRef clip;
  float speed = 1.0f;
  float time = 0.0f;  // seconds
  bool playing = false;
  float length() const { return clip ? clip->length : 0.0f; }
  const std::string& name() const;
};

class ClipAnimation : public Script<ClipAnimation> {
 public:
  ClipAnimation() = default;
  ClipAnimation(const ClipAnimation& o);

  // The first clip added is the default clip.
  void addClip(ClipRef clip);
  // The state of a clip by name, or null (a scene error, logged once).
  ClipState* state(std::string_view name);
  ClipState* operator[](std::string_view name) { return state(name); }
  const std::vector<ClipState>& clips() const { return clips_; }

  bool playAutomatically = false;  // play the default clip when the object starts
  void start() override;
  // Plays the default clip; false when there is none.
  bool play();
  // Plays a clip by name from its current time and stops the others.
  bool play(std::string_view name);
  void stop();
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;

  void advance(float dt);

 private:
  void onAttach() override;
  void onDetach() override;
  void apply(ClipState& s);
  std::vector<ClipState> clips_;
};

}  // namespace eng
