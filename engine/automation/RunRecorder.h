// Records what the player did in a run as a scenario file (docs/scenarios.md):
// the saved values it began with, every change of a virtual input as the
// frame latched it, every UI button press and panel drag, each at the game
// time before the frame it belongs to, and the end of the run. Played back
// with --script and the same --seed, --dt and scene, in a fresh data folder,
// the file feeds the same inputs to the same frames.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Engine;

class RunRecorder {
 public:
  // Starts recording: notes the run's flags and the saved values as they
  // stand, and listens to the UI's presses and drags.
  void begin(Engine& e, const std::string& scene, uint64_t seed, float dt,
             const std::map<std::string, int32_t, std::less<>>& prefs);
  // Around each frame: the game time it starts at, then what it latched.
  void beforeFrame(Engine& e);
  void afterFrame(Engine& e);
  // Adds the end of the run and writes the file; false when it cannot.
  bool finish(Engine& e, const std::string& path);
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void add(double at, const std::string& action);
  std::vector<std::string> lines_;
  std::map<std::string, bool> buttons_, keys_;
  std::map<std::string, float> axes_;
  double frameStart_ = 0.0;
};

}  // namespace eng
