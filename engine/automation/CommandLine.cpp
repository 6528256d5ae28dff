/*
 * Turns the executable's arguments into an Options value, or into an error message for the first
 * argument it cannot accept. The parser walks the words once from left to right; options with a
 * value take the next word, and numeric ones pass through strict converters that refuse trailing
 * text. A separate reader pulls extra flags out of a scenario file's first line as plain words, in
 * the form the parser takes, so that both sources can be joined into one list before parsing.
 */
#include "engine/automation/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {
namespace {
// Accepts the word only when strtod consumes all of it: "0.5" passes, "0.5s" and "" do not. errno
// is cleared first because strtod sets it on a range error but does not reset it on success. The
// isfinite test is needed as well, since strtod reads "inf" and "nan" without an error.
bool toDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
// Base 10 only, so "0x10" stops at the x and is refused. A number too large for long long sets
// errno and is refused instead of being clamped.
bool toInteger(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}
}  // namespace

// This text is kept by hand beside the chain of comparisons in parseCommandLine(), so a new option
// has to be added in both places.
const char* usageText() {
  return "Usage: trimorph [options]\n"
         "  --help               this text\n"
         "  --version            the game's version\n"
         "  --headless           no window and no audio device\n"
         "  --render             draw every frame offscreen when headless\n"
         "  --autoplay           the bot plays the current mission; its progress goes to a scratch\n"
         "                       folder, never to the player's own save, unless --data-dir is given\n"
         "  --campaign           the bot plays the whole campaign from the splash, through the menus,\n"
         "                       buying upgrades; a lost mission is retried twice with Retry, then the\n"
         "                       campaign ends; prints 'Campaign: N of 10 missions won in S s of game\n"
         "                       time' and exits 0 only when all are won (progress as for --autoplay)\n"
         "  --scene NAME         start in the scene NAME\n"
         "  --list-scenes        print the names --scene takes\n"
         "  --dt SECONDS         fixed frame time (1/60 by default when headless)\n"
         "  --seconds S          stop after S seconds of game time\n"
         "  --frames N           stop after N frames\n"
         "  --seed N             seed of the random numbers\n"
         "  --data-dir DIR       folder of the saved progress and settings\n"
         "  --script FILE        run a scenario file (see docs/scenarios.md); the flags of its\n"
         "                       '# run:' first line apply first, the command line's after them\n"
         "  --dump FILE          write what happened as JSON at the end\n"
         "  --host-log FILE      write the events sent to the host to FILE ('-': stdout)\n"
         "  --screenshot FILE    write a PNG of the last frame at the end (needs --render or a window)\n"
         "  --stats FILE         write the frame times of update and draw (p50, p95, p99) as JSON at the end\n"
         "  --record FILE        write what the player did as a scenario file at the end, to replay with --script\n";
}

// Stops at the first bad argument and returns with error set; options then holds whatever was read
// before it. A repeated option with a value overwrites the earlier one, while a plain switch can
// only be turned on, so no later word can undo it.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves i past it, so the loop does not read the value as
    // an option. It does not look at how the value begins: "--frames -1" gets as far as the range
    // test and is reported there.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--render") {
      o.render = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--campaign") {
      o.campaign = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--dt") {
      double d;
      if (!value(v)) return r;
      // 0 is refused because a fixed step of 0 would not move the game time; exactly 1 is
      // accepted.
      if (!toDouble(v, d) || d <= 0.0 || d > 1.0) {
        r.error = "--dt wants seconds between 0 and 1, not '" + v + "'";
        return r;
      }
      o.dt = static_cast<float>(d);
    } else if (a == "--seconds") {
      double d;
      if (!value(v)) return r;
      if (!toDouble(v, d) || d < 0.0) {
        r.error = "--seconds wants a number of seconds, not '" + v + "'";
        return r;
      }
      // The field is optional, so a limit of 0 stays distinct from no limit given.
      o.seconds = d;
    } else if (a == "--frames") {
      long long n;
      if (!value(v)) return r;
      if (!toInteger(v, n) || n < 0) {
        r.error = "--frames wants a whole number, not '" + v + "'";
        return r;
      }
      o.frames = n;
    } else if (a == "--seed") {
      long long n;
      if (!value(v)) return r;
      // The sign is tested before the cast to unsigned, which would turn -1 into
      // 18446744073709551615.
      if (!toInteger(v, n) || n < 0) {
        r.error = "--seed wants a whole number, not '" + v + "'";
        return r;
      }
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--dump") {
      if (!value(o.dump)) return r;
    } else if (a == "--host-log") {
      if (!value(o.hostLog)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
    } else if (a == "--stats") {
      if (!value(o.stats)) return r;
    } else if (a == "--record") {
      if (!value(o.record)) return r;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  // Tested after the loop so that the order of the flags does not matter.
  if (o.campaign && (o.autoplay || !o.scene.empty()))
    r.error = "--campaign starts at the splash and plays every mission: it takes neither --autoplay nor --scene";
  return r;
}

std::vector<std::string> scenarioRunFlags(const std::string& path) {
  std::vector<std::string> flags;
  std::error_code ec;
  // The overload with an error code does not throw, so a missing path simply goes on to the failed
  // open below.
  if (std::filesystem::is_directory(path, ec)) return flags;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return flags;
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  const std::string mark = "# run:";
  if (line.rfind(mark, 0) != 0) return flags;
  // The file is read in binary, so a CRLF line still ends in a carriage return; splitting at white
  // space drops it. "# run: --seed 7" gives the two words "--seed" and "7". Quotes have no meaning
  // here, so a value cannot hold a space.
  std::istringstream words(line.substr(mark.size()));
  for (std::string w; words >> w;) flags.push_back(w);
  return flags;
}

}  // namespace eng
