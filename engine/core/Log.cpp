/*
 * Keeps a bounded in-memory log, echoes it through spdlog and thins out repeated errors. Each text
 * is cut to a maximum length first, then errors are counted by that cut text before write stores
 * them and drops the oldest lines. Everything lives in one shared state, which clear empties
 * except for the echo setting.
 */
#include "engine/core/Log.h"

#include <spdlog/spdlog.h>

#include <map>
#include <set>

namespace eng {
namespace {
// Past this many distinct texts the repeat counts start again: a flood of
// distinct errors must not grow the table either.
constexpr size_t kRepeatTexts = 256;

struct LogState {
  std::deque<LogLine> lines;
  std::set<std::string, std::less<>> onceKeys;
  std::map<std::string, long long, std::less<>> repeats;
  size_t errors = 0;
  bool echo = true;
};
// Built on first use, so logging also works from static initialisers in other sources.
LogState& state() {
  static LogState s;
  return s;
}

std::string cut(std::string_view text) {
  if (text.size() <= Log::kMaxLineBytes) return std::string(text);
  std::string s(text.substr(0, Log::kMaxLineBytes));
  // Never leave half a UTF-8 character at the cut.
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  // After the continuation bytes are gone, this drops their lead byte. A whole multi-byte
  // character ending right at the cut goes too.
  if (!s.empty() && (static_cast<unsigned char>(s.back()) & 0x80)) s.pop_back();
  return s + " [line cut: " + std::to_string(text.size()) + " bytes]";
}

void write(LogLevel level, std::string text) {
  LogState& st = state();
  if (st.echo) {
    if (level == LogLevel::Info)
      spdlog::info("{}", text);
    else
      spdlog::error("{}", text);
  }
  st.lines.push_back({level, std::move(text)});
  while (st.lines.size() > Log::kKeptLines) st.lines.pop_front();
}

bool powerOfTen(long long n) {
  while (n >= 10 && n % 10 == 0) n /= 10;
  return n == 1;
}
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, cut(text)); }

void Log::error(std::string_view text) {
  LogState& st = state();
  // Counted before the repeat check, so errorCount includes errors whose lines are held back.
  ++st.errors;
  std::string line = cut(text);
  auto it = st.repeats.find(line);
  if (it == st.repeats.end()) {
    if (st.repeats.size() >= kRepeatTexts) st.repeats.clear();
    st.repeats.emplace(line, 1);
    return write(LogLevel::Error, std::move(line));
  }
  const long long n = ++it->second;
  if (n <= kRepeatsShown) return write(LogLevel::Error, std::move(line));
  // Beyond the limit only counts such as 100 or 1000 write a line, so a flood adds ever fewer; 20
  // reduces to 2 and stays silent.
  if (powerOfTen(n)) write(LogLevel::Error, line + " [repeated " + std::to_string(n) + " times]");
}

void Log::errorOnce(std::string_view key, std::string_view text) {
  auto& keys = state().onceKeys;
  if (keys.find(key) != keys.end()) return;
  // The key alone decides: a later call with the same key and another text is dropped and not
  // counted, until clear.
  keys.emplace(key);
  error(text);
}

const std::deque<LogLine>& Log::lines() { return state().lines; }
size_t Log::errorCount() { return state().errors; }

bool Log::contains(std::string_view fragment, LogLevel level) {
  for (const auto& l : state().lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Log::clear() {
  state().lines.clear();
  state().onceKeys.clear();
  state().repeats.clear();
  state().errors = 0;
}

void Log::setEcho(bool on) { state().echo = on; }

const char* toString(LogLevel level) { return level == LogLevel::Info ? "info" : "error"; }

}  // namespace eng
