// The developer log: information and error lines, kept in memory so that tests
// and the run dump can read them, and passed on to spdlog for the console.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void info(std::string_view text);
  static void error(std::string_view text);
  // Writes an error only the first time `key` is seen in this run: a broken
  // scene reference is reported once, not every frame.
  static void errorOnce(std::string_view key, std::string_view text);

  static const std::vector<LogLine>& lines();
  static bool contains(std::string_view fragment, LogLevel level);
  static void clear();
  // Console echo (off in tests that expect errors, on by default).
  static void setEcho(bool on);
};

const char* toString(LogLevel level);

}  // namespace eng
