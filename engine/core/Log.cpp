#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <set>

namespace eng {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  std::set<std::string, std::less<>> onceKeys;
  bool echo = true;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::info(std::string_view text) {
  state().lines.push_back({LogLevel::Info, std::string(text)});
  if (state().echo) spdlog::info("{}", text);
}

void Log::error(std::string_view text) {
  state().lines.push_back({LogLevel::Error, std::string(text)});
  if (state().echo) spdlog::error("{}", text);
}

void Log::errorOnce(std::string_view key, std::string_view text) {
  auto& keys = state().onceKeys;
  if (keys.find(key) != keys.end()) return;
  keys.emplace(key);
  error(text);
}

const std::vector<LogLine>& Log::lines() { return state().lines; }

bool Log::contains(std::string_view fragment, LogLevel level) {
  for (const auto& l : state().lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  state().lines.clear();
  state().onceKeys.clear();
}

void Log::setEcho(bool on) { state().echo = on; }

const char* toString(LogLevel level) { return level == LogLevel::Info ? "info" : "error"; }

}  // namespace eng
