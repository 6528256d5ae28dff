// The command line of the game's executable, parsed into options. An unknown
// flag or a bad value is an error with a message; the caller exits with 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Options {
  bool help = false;
  bool version = false;
  bool listScenes = false;  // print the registered scenes and end
  bool headless = false;
  bool render = false;     // headless: draw every frame offscreen (timed, and for screenshots)
  bool autoplay = false;   // the bot plays the current mission
  bool campaign = false;   // the bot plays every mission from the splash on
  std::string scene;       // first scene; empty: the game's first
  std::optional<float> dt; // fixed frame time; 1/60 by default when headless
  std::optional<double> seconds;
  std::optional<long long> frames;
  uint64_t seed = 1;
  std::string dataDir;
  std::string script;
  std::string dump;
  std::string hostLog;
  std::string screenshot;  // a picture of the last frame, written at the end
  std::string stats;       // frame-time percentiles of update and draw, written at the end
  std::string record;      // what the player did, written as a scenario file at the end
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

// The flags on a scenario file's "# run: FLAGS" first line (a byte-order mark
// before it is allowed), split at white space; empty when the file has no
// such line or cannot be read. The executable puts them before its own
// arguments, so a flag given on the command line wins.
std::vector<std::string> scenarioRunFlags(const std::string& path);

}  // namespace eng
