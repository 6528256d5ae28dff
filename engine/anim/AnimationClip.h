// A clip: a procedural pose over time of named child transforms (our models
// are built from parts), with optional root motion and events. Keys are
// sampled linearly; rotations are keyed as Euler angles in degrees.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Key3 {
  float time = 0.0f;
  Vec3 value{0};
};

enum class ClipProperty { Position, Rotation, Scale };

struct ClipTrack {
  std::string path;  // a descendant's name, found at any depth; empty: the object itself
  ClipProperty property = ClipProperty::Rotation;
  std::vector<Key3> keys;  // ascending times
  Vec3 sample(float time) const;
};

// At `time` seconds into the clip, the method `function` (registered by name)
// of the animated object's components is called with `argument`.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  std::string argument;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  bool loop = true;
  std::vector<ClipTrack> tracks;
  std::vector<AnimationEvent> events;
  // Root motion: where the root has got to at each time, in the object's own
  // frame (position) and as a heading in degrees (yaw). Its change per frame
  // is the animator's delta.
  std::vector<Key3> rootPosition;
  std::vector<Key3> rootYaw;  // value.y

  // Helpers for building clips in code.
  ClipTrack& track(std::string path, ClipProperty property);
  AnimationClip& key(std::string path, ClipProperty property, float time, const Vec3& value);
  AnimationClip& event(float time, std::string function, std::string argument = {});
  // Root moves at a constant velocity (object frame) over the clip.
  AnimationClip& rootVelocity(const Vec3& metresPerSecond);

  // Root displacement from clip time a to b (b may be past the end for loops).
  Vec3 rootDelta(float a, float b) const;
  float yawDelta(float a, float b) const;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

Vec3 sampleKeys(const std::vector<Key3>& keys, float time);

}  // namespace eng
