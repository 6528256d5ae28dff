// Scenario files: timed actions that drive a run through the same doors a
// player uses (buttons by object name, virtual inputs, drags, host messages)
// and checks of what the scene shows. Format: docs/scenarios.md.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/StateProbe.h"

namespace eng {

class Engine;

struct ScenarioAction {
  int line = 0;
  double at = 0.0;
  std::string verb;
  std::vector<std::string> args;
};

struct CheckResult {
  int line = 0;
  std::string action;  // the line's text without its comment
  bool ok = false;
  std::string detail;
};

class Scenario {
 public:
  // Parses a whole file; on error `error` names the line and nothing is kept.
  static bool parse(std::string_view text, Scenario& out, std::string& error);
  static bool load(const std::string& path, Scenario& out, std::string& error);

  // Runs the "pref" actions at time 0, before the first scene is built.
  void runBeforeLoad(Engine& e);
  // Runs every action due at the current game time, in file order, and ends
  // holds whose time is over. Called before each frame.
  void step(Engine& e);
  bool finished() const { return next_ >= actions_.size() && holds_.empty(); }
  const std::vector<ScenarioAction>& actions() const { return actions_; }
  // Actions whose time had not come when the run ended (a run that ends
  // early checks less than its file says); firstUnreached() is the earliest.
  size_t unreached() const { return actions_.size() - next_; }
  const ScenarioAction* firstUnreached() const;
  const std::vector<CheckResult>& checks() const { return checks_; }
  // What each `probe` saw, in the order they ran.
  const std::vector<ProbeSample>& probes() const { return probes_; }
  bool failed() const;
  // Takes a screenshot; unset when nothing is drawn.
  std::function<bool(const std::string& path)> screenshot;
  // Presses and lets go of a device input by its name in the settings file
  // ("key H", "pad a"), through the device bindings as a player's would;
  // false for a name it does not know. Unset when no device input runs.
  // `DevicePhase` says whether it goes down and up at once (a tap), or only
  // down or only up (a `device-hold`, let go when its time is up).
  enum class DevicePhase { Tap, Down, Up };
  std::function<bool(const std::string& name, DevicePhase phase)> deviceInput;

 private:
  struct Hold {
    bool axis;
    std::string name;
    double until;
    bool device = false;  // a device input held down (device-hold)
  };
  void run(Engine& e, const ScenarioAction& a);
  void record(const ScenarioAction& a, bool ok, std::string detail);
  std::vector<ScenarioAction> actions_;
  std::vector<std::string> texts_;
  std::vector<Hold> holds_;
  std::vector<CheckResult> checks_;
  std::vector<ProbeSample> probes_;
  size_t next_ = 0;
  bool prefsDone_ = false;
};

}  // namespace eng
