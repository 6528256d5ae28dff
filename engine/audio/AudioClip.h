// A sound: mono float samples at a sample rate. Clips are shared, immutable
// assets (AudioClipPtr); the game registers its synthesized clips by name so
// scenes can look them up, and each is synthesized when first played.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  // Mono, -1..1, read through data(). A clip with a `make` recipe instead
  // makes them on first use (the first play or length asked), once for it
  // and all its copies, so that sounds a run never plays cost nothing.
  std::vector<float> samples;
  std::function<std::vector<float>()> make{};

  const std::vector<float>& data() const {
    if (!make) return samples;
    std::call_once(made_->once, [this] { made_->samples = make(); });
    return made_->samples;
  }
  float length() const { return sampleRate > 0 ? float(data().size()) / float(sampleRate) : 0.0f; }

  struct Made {
    std::once_flag once;
    std::vector<float> samples;
  };
  std::shared_ptr<Made> made_ = std::make_shared<Made>();  // shared by copies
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
