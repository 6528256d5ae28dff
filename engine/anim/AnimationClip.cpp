/*
 * Builds clips from keys and samples them by linear interpolation. track finds or adds the keys
 * for one part and property, and key and the other builders return the clip so calls can be
 * chained. Root motion is read as a change between two times, with whole loops added.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec3 sampleKeys(const std::vector<Key3>& keys, float t) {
  if (keys.empty()) return Vec3(0);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. With two keys at the same time, the later one in the list
  // holds from that time on, which makes a step.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key3& k) { return v < k.time; });
  const Key3& b = *it;
  const Key3& a = *(it - 1);
  const float span = b.time - a.time;
  const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
  return glm::mix(a.value, b.value, f);
}

Vec3 ClipTrack::sample(float time) const { return sampleKeys(keys, time); }

ClipTrack& AnimationClip::track(std::string path, ClipProperty property) {
  for (ClipTrack& t : tracks)
    if (t.path == path && t.property == property) return t;
  tracks.push_back({std::move(path), property, {}});
  return tracks.back();
}

AnimationClip& AnimationClip::key(std::string path, ClipProperty property, float time, const Vec3& value) {
  auto& keys = track(std::move(path), property).keys;
  keys.push_back({time, value});
  // sampleKeys needs ascending times; the stable sort keeps equal times in the order they were
  // added.
  std::stable_sort(keys.begin(), keys.end(), [](const Key3& a, const Key3& b) { return a.time < b.time; });
  return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function, std::string argument) {
  events.push_back({time, std::move(function), std::move(argument)});
  return *this;
}

AnimationClip& AnimationClip::rootVelocity(const Vec3& v) {
  // Uses the current length, so set length before calling this.
  rootPosition = {{0.0f, Vec3(0)}, {length, v * length}};
  return *this;
}

namespace {
// A keyed quantity's change from clip time a to b, counting whole loops.
template <class Sample>
Vec3 deltaOver(float length, bool loop, float a, float b, Sample sample) {
  if (!(length > 0.0f)) return Vec3(0);
  if (!loop) return sample(std::clamp(b, 0.0f, length)) - sample(std::clamp(a, 0.0f, length));
  // With length 2 and a constant 3 m/s, going from 1.5 to 2.5 s gives (1.5 - 4.5) + 6 * 1 = 3 m.
  const float la = std::floor(a / length), lb = std::floor(b / length);
  const Vec3 whole = sample(length) - sample(0.0f);
  return (sample(b - lb * length) - sample(a - la * length)) + whole * (lb - la);
}
}  // namespace

Vec3 AnimationClip::rootDelta(float a, float b) const {
  if (rootPosition.empty()) return Vec3(0);
  return deltaOver(length, loop, a, b, [this](float t) { return sampleKeys(rootPosition, t); });
}

float AnimationClip::yawDelta(float a, float b) const {
  if (rootYaw.empty()) return 0.0f;
  return deltaOver(length, loop, a, b, [this](float t) { return sampleKeys(rootYaw, t); }).y;
}

}  // namespace eng
