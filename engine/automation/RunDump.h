// What a run leaves behind for tools and tests: the active scene, every saved
// key, the host events in order, the log lines, the scenario's checks and
// what its probes saw.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;
class Scenario;

nlohmann::json makeRunDump(const Engine& e, const Scenario* scenario);
bool writeRunDump(const std::string& path, const Engine& e, const Scenario* scenario);

}  // namespace eng
