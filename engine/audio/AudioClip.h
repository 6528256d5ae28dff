// A sound: mono float samples at a sample rate. Clips are shared, immutable
// assets (AudioClipPtr); the game synthesizes its clips at start-up and
// registers them by name so scenes can look them up.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClips {
 public:
  static AudioClipPtr add(AudioClip clip);
  // The clip of that name, or null.
  static AudioClipPtr find(std::string_view name);
  static void clear();
};

}  // namespace eng
