// A small deterministic noise source for the synthesized sounds and music:
// the same seed gives the same samples every run, so a sound is the same at
// every start and the tests can measure it.
#pragma once

#include <cstdint>

namespace game {

struct SynthNoise {
  uint32_t s = 0x9E3779B9u;
  // The next sample, -1..1 (xorshift).
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s) / 2147483648.0f - 1.0f;
  }
};

}  // namespace game
