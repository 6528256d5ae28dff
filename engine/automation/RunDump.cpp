/*
 * Gathers the state of a run into one JSON object and writes it to a file. The engine gives the
 * scene and clock, the static stores give prefs, host calls and log lines, and the scenario, if
 * there is one, gives its checks and probes.
 */
#include "engine/automation/RunDump.h"

#include <fstream>

#include "engine/automation/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/ProgressStore.h"

namespace eng {

// scenario may be null: "checks" and "probes" are then empty arrays, so a reader finds the same
// keys in every dump.
nlohmann::json makeRunDump(const Engine& e, const Scenario* scenario) {
  using nlohmann::json;
  json d = json::object();
  d["scene"] = e.activeScene() ? e.activeScene()->name() : "";
  d["frames"] = e.clock().frameCount;
  d["gameTime"] = e.clock().time;
  d["sceneBuildMs"] = e.activeScene() ? e.activeScene()->buildMs() : 0.0;
  json prefs = json::object();
  for (const auto& [k, v] : Prefs::store().values()) prefs[k] = v;
  d["prefs"] = prefs;
  json host = json::array();
  for (const HostCall& c : HostBridge::recordedCalls())
    host.push_back({{"class", c.className}, {"method", c.method}, {"arg", c.arg}});
  d["hostEvents"] = host;
  json log = json::array();
  for (const LogLine& l : Log::lines()) log.push_back({{"level", toString(l.level)}, {"text", l.text}});
  d["log"] = log;
  json checks = json::array();
  if (scenario)
    for (const CheckResult& c : scenario->checks())
      checks.push_back({{"line", c.line}, {"action", c.action}, {"ok", c.ok}, {"detail", c.detail}});
  d["checks"] = checks;
  json probes = json::array();
  if (scenario)
    for (const ProbeSample& p : scenario->probes()) probes.push_back(toJson(p));
  d["probes"] = probes;
  return d;
}

bool writeRunDump(const std::string& path, const Engine& e, const Scenario* scenario) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The replace handler puts a substitute character for invalid UTF-8, where the default one would
  // throw.
  out << makeRunDump(e, scenario).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  // Closing flushes the buffer, so the test below also sees a write that fails late, such as on a
  // full disk.
  out.close();
  if (!out) {
    Log::error("Cannot write the run dump " + path);
    return false;
  }
  return true;
}

}  // namespace eng
