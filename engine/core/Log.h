// The developer log: information and error lines, kept in memory so that tests
// and the run dump can read them, and passed on to spdlog for the console.
// Memory stays bounded whatever arrives: only the most recent kKeptLines are
// kept, a line is cut at kMaxLineBytes (saying so), and an error repeated word
// for word is written kRepeatsShown times, then only at each power of ten.
#pragma once

#include <string>
#include <string_view>
#include <cstddef>
#include <deque>

namespace eng {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static constexpr size_t kKeptLines = 2000;
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr int kRepeatsShown = 5;

  static void info(std::string_view text);
  static void error(std::string_view text);
  // Writes an error only the first time `key` is seen in this run: a broken
  // scene reference is reported once, not every frame.
  static void errorOnce(std::string_view key, std::string_view text);

  static const std::deque<LogLine>& lines();
  // Errors reported since the start of the run (or the last clear), the cut
  // repeats included.
  static size_t errorCount();
  static bool contains(std::string_view fragment, LogLevel level);
  static void clear();
  // Console echo (off in tests that expect errors, on by default).
  static void setEcho(bool on);
};

const char* toString(LogLevel level);

}  // namespace eng
