/*
 * Reads a text script of timed lines into a sorted list of actions and plays it against the
 * engine. load() fetches the file and parse() checks each argument's form, which lets run()
 * convert them without error handling. runBeforeLoad() can apply the prefs of time zero early;
 * after that each step() first ends the holds that are over, then runs the actions that have come
 * due, moving next_ forward. Results of checks and failed actions go through record() into
 * checks_, while probe samples collect in probes_.
 */
#include "engine/automation/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/store/ProgressStore.h"

namespace eng {
namespace {

// A number an action can use as it stands: the whole word (a NUL byte ends
// nothing early), finite, and inside a float's range, since input axes and
// drags take floats.
bool number(const std::string& s, double& out) {
  if (s.empty() || s.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but leaves it alone on success, so an old value would look
  // like a failure here.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(out)) return false;
  if (errno == ERANGE && out != 0.0) return false;  // overflow; an underflow reads as 0
  return std::fabs(out) <= std::numeric_limits<float>::max();
}

// Reads into the wider type first and then tests the range, so "2147483648" is refused instead of
// wrapping to a negative number. As in number(), the whole word must be used: "12x" fails.
bool int32(const std::string& s, int& out) {
  if (s.empty() || s.find('\0') != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size() || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max())
    return false;
  out = static_cast<int>(v);
  return true;
}

// The arguments were checked by the parser; these read them without throwing.
double numberOf(const std::string& s) {
  double d = 0.0;
  return number(s, d) ? d : 0.0;
}
// The narrowing is in range because number() has already refused magnitudes above the largest
// float.
float floatOf(const std::string& s) { return static_cast<float>(numberOf(s)); }
int intOf(const std::string& s) {
  int n = 0;
  return int32(s, n) ? n : 0;
}

// The argument shapes of each action: 'n' a name, 'f' a number, 'i' an
// integer, 'r' the rest of the line (one or more words).
struct Verb {
  const char* name;
  // One letter for each argument. A capital 'R' is a rest of the line that may be left out; 'r'
  // needs at least one word. Either can stand only at the end, where parse() looks for it.
  const char* shape;
};
// Each name here needs its branch in run(): a verb listed without one would parse and then
// silently do nothing. Letters also fix the argument positions that run() reads, so changing a
// shape means changing the indices there.
constexpr Verb kVerbs[] = {
    {"pref", "ni"},          {"click", "n"},          {"hold", "nf"},        {"press", "n"},
    {"key", "n"},            {"axis", "nff"},         {"drag", "nff"},       {"message", "nnR"},     {"host-message", "nnR"},
    {"expect-active", "n"},  {"expect-inactive", "n"}, {"expect-pref", "ni"}, {"expect-scene", "n"},
    {"expect-log", "r"},     {"expect-host", "r"},    {"screenshot", "n"},     {"quit", ""},
    {"probe", "n"},          {"expect-probe", "nnnf"}, {"expect-text", "nr"},  {"device", "r"},
    {"device-hold", "fr"},
    // A recorded run's inputs (--record): a state held until the next change,
    // the name last since it may hold spaces.
    {"set-button", "ir"},    {"set-key", "ir"},       {"set-axis", "fr"},    {"add-delta", "fr"},
};

// What `expect-probe` can compare: a probed value as a number.
constexpr const char* kProbeFields[] = {"exists", "active", "health",  "x",    "y",     "z",     "speed",
                                       "pitch",  "heading", "roll",  "alpha", "value", "focused"};
constexpr const char* kComparisons[] = {"<", "<=", ">", ">=", "==", "!="};

template <size_t N>
bool oneOf(const std::string& s, const char* const (&list)[N]) {
  for (const char* k : list)
    if (s == k) return true;
  return false;
}

// The field of a sample as a number; empty when the sample has none (a
// missing object has only "exists", an object without a body no speed).
std::optional<double> probedValue(const ProbeSample& s, const std::string& field) {
  if (field == "exists") return s.exists ? 1.0 : 0.0;
  // Comes after "exists", the one field that has an answer for a missing object.
  if (!s.exists) return std::nullopt;
  if (field == "active") return s.active ? 1.0 : 0.0;
  if (field == "health") return s.health ? std::optional<double>(*s.health) : std::nullopt;
  if (field == "alpha") return s.alpha ? std::optional<double>(*s.alpha) : std::nullopt;
  if (field == "value") return s.value;
  if (field == "focused") return s.focused ? 1.0 : 0.0;
  if (field == "speed") return s.velocity ? std::optional<double>(glm::length(*s.velocity)) : std::nullopt;
  if (field == "x") return s.position.x;
  if (field == "y") return s.position.y;
  if (field == "z") return s.position.z;
  if (field == "pitch") return s.euler.x;
  if (field == "heading") return s.euler.y;
  // parse() lets through only the names in kProbeFields, so what is left here is roll. A new field
  // needs its own test above, or it would read as roll.
  return s.euler.z;  // roll
}

bool compare(double got, const std::string& op, double want) {
  if (op == "<") return got < want;
  if (op == "<=") return got <= want;
  if (op == ">") return got > want;
  if (op == ">=") return got >= want;
  // Equality is exact, without a tolerance, so a computed value is better tested with a pair of
  // bounds.
  if (op == "==") return got == want;
  return got != want;
}

// A stream prints six significant digits by default, so 12.3456789 reads 12.3457. The text is for
// messages; comparisons use the full value.
std::string shortNumber(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// The result points into the static table, so it stays valid and is not to be freed.
const Verb* findVerb(const std::string& v) {
  for (const Verb& k : kVerbs)
    if (v == k.name) return &k;
  return nullptr;
}

// Puts one space between words whatever the line had, so runs of spaces or tabs collapse. From
// index 3, the words of "at 0 expect-log disk   full" give "disk full". An index past the end
// gives an empty string.
std::string joinFrom(const std::vector<std::string>& words, size_t from) {
  std::string s;
  for (size_t i = from; i < words.size(); ++i) s += (i > from ? " " : "") + words[i];
  return s;
}

}  // namespace

// Builds into a local scenario and assigns out only at the end, so a failed parse leaves out as it
// was. The first bad line stops the parse, with its number counted from 1 in error.
bool Scenario::parse(std::string_view text, Scenario& out, std::string& error) {
  // Editors on some desktops start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  Scenario s;
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    if (raw.find('\0') != std::string::npos) return fail("the line holds a NUL byte");
    // A '#' starts a comment anywhere on the line, so no argument can contain one. Without a '#',
    // find() gives npos and substr() keeps the whole line.
    const std::string line = raw.substr(0, raw.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    // Blank lines and comment lines end up here, the "# run:" line among them; they still count in
    // lineNo.
    if (w.empty()) continue;
    if (w[0] != "at") return fail("expected 'at <seconds> <action>'");
    if (w.size() < 3) return fail("expected an action after the time");
    ScenarioAction a;
    a.line = lineNo;
    // number() refuses NaN, which the sort below relies on: a NaN time would break the ordering
    // that stable_sort requires.
    if (!number(w[1], a.at) || a.at < 0) return fail("'" + w[1] + "' is not a time in seconds");
    a.verb = w[2];
    const Verb* v = findVerb(a.verb);
    if (!v) return fail("unknown action '" + a.verb + "'");
    const std::string shape = v->shape;
    // The words after "at", the time and the verb.
    const size_t given = w.size() - 3;
    const bool rest = !shape.empty() && (shape.back() == 'r' || shape.back() == 'R');
    const size_t fixed = rest ? shape.size() - 1 : shape.size();
    const bool restOptional = rest && shape.back() == 'R';
    // "expect-text" has shape "nr", so fixed is 1 and at least two words are needed. "message"
    // with "nnR" is content with two. "pref" with "ni" takes exactly two, because without a rest
    // there is an upper limit as well.
    if (given < fixed + (rest && !restOptional ? 1 : 0) || (!rest && given > fixed))
      return fail("'" + a.verb + "' takes " + std::to_string(shape.size()) + " argument(s), not " + std::to_string(given));
    // The converted numbers are thrown away: the words are kept as text, and run() converts them
    // again.
    for (size_t i = 0; i < fixed; ++i) {
      const std::string& arg = w[3 + i];
      double d;
      int n;
      if (shape[i] == 'f' && !number(arg, d)) return fail("'" + arg + "' is not a number");
      if (shape[i] == 'i' && !int32(arg, n)) return fail("'" + arg + "' is not a 32-bit integer");
      a.args.push_back(arg);
    }
    // A left-out 'R' adds an empty string, so args ends up with one entry for each letter of the
    // shape.
    if (rest) a.args.push_back(joinFrom(w, 3 + fixed));
    // The duration is the last argument of these two, but the first of device-hold, whose name may
    // hold spaces and so comes last.
    if ((a.verb == "hold" || a.verb == "axis") && numberOf(a.args.back()) < 0)
      return fail("a duration cannot be negative");
    if (a.verb == "device-hold" && numberOf(a.args.front()) < 0)
      return fail("a duration cannot be negative");
    if (a.verb == "expect-probe" && !oneOf(a.args[1], kProbeFields))
      return fail("'" + a.args[1] + "' is not a probed value (exists, active, health, x, y, z, speed, pitch, heading, roll, alpha)");
    if (a.verb == "expect-probe" && !oneOf(a.args[2], kComparisons))
      return fail("'" + a.args[2] + "' is not a comparison (<, <=, >, >=, ==, !=)");
    s.actions_.push_back(std::move(a));
    // texts_ runs parallel to actions_, entry for entry. Trimming also removes the carriage return
    // of a CRLF file.
    std::string t = line;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.pop_back();
    s.texts_.push_back(t);
  }
  // Actions run in time order; ties keep file order.
  std::vector<size_t> order(s.actions_.size());
  // Indices are sorted instead of the actions, so that one order can be applied to both lists.
  // Times 2, 0, 2 give the order 1, 0, 2.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return s.actions_[x].at < s.actions_[y].at; });
  Scenario sorted;
  for (size_t i : order) {
    sorted.actions_.push_back(s.actions_[i]);
    sorted.texts_.push_back(s.texts_[i]);
  }
  out = std::move(sorted);
  return true;
}

bool Scenario::load(const std::string& path, Scenario& out, std::string& error) {
  std::error_code ec;
  // Tested first because on some platforms a folder can be opened as a stream, and the message
  // would then mislead.
  if (std::filesystem::is_directory(path, ec)) {
    error = path + " is a folder, not a scenario file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (!parse(ss.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// The list is sorted and next_ counts the actions already started, so this is the earliest one
// still waiting. The pointer looks into actions_ and lasts only as long as that list is unchanged.
const ScenarioAction* Scenario::firstUnreached() const { return next_ < actions_.size() ? &actions_[next_] : nullptr; }

// False when nothing was checked. Actions that were not reached do not count here;
// firstUnreached() tells about those.
bool Scenario::failed() const {
  for (const auto& c : checks_)
    if (!c.ok) return true;
  return false;
}

// Finds the source text by comparing addresses, so a must be the element inside actions_ itself: a
// copy would be recorded with an empty text.
void Scenario::record(const ScenarioAction& a, bool ok, std::string detail) {
  std::string text;
  for (size_t i = 0; i < actions_.size(); ++i)
    if (&actions_[i] == &a) text = texts_[i];
  if (!ok) Log::error("Scenario line " + std::to_string(a.line) + " failed: " + detail);
  checks_.push_back({a.line, text, ok, std::move(detail)});
}

// Sets the prefs due at time 0 before a scene can read them. The flag then makes step() pass over
// the same lines, which would otherwise overwrite values the scene has changed since.
void Scenario::runBeforeLoad(Engine&) {
  for (const auto& a : actions_)
    if (a.at <= 0.0 && a.verb == "pref") Prefs::setInt(a.args[0], intOf(a.args[1]));
  prefsDone_ = true;
}

// Holds end before new actions start. With a button held from 1 for 0.5 seconds and held again at
// 1.5, the release comes first and the second press stands; the other way round the release would
// cancel it.
void Scenario::step(Engine& e) {
  const double now = e.clock().time;
  for (size_t i = 0; i < holds_.size();) {
    if (holds_[i].until <= now) {
      if (holds_[i].device) {
        if (deviceInput) deviceInput(holds_[i].name, DevicePhase::Up);
      } else if (holds_[i].axis)
        e.input().setAxis(holds_[i].name, InputSource::Script, 0.0f);
      else
        e.input().setButton(holds_[i].name, InputSource::Script, false);
      // The next entry moves into slot i, so i is not advanced.
      holds_.erase(holds_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // The small slack lets an action due at 1.0 run when rounding has left the clock a hair below
  // it. Everything due runs in this one step, so a long frame skips nothing.
  while (next_ < actions_.size() && actions_[next_].at <= now + 1e-9) {
    // Moved on before the action runs, so one that fails still counts as reached and is not tried
    // again.
    const ScenarioAction& a = actions_[next_++];
    if (prefsDone_ && a.at <= 0.0 && a.verb == "pref") continue;  // already applied before the load
    run(e, a);
  }
}

// Carries out one action. Argument counts and number forms were settled by parse(), so g is
// indexed without tests. Only checks, and actions that report an outcome, reach record(); a plain
// input such as press leaves no entry in checks_.
void Scenario::run(Engine& e, const ScenarioAction& a) {
  const auto& g = a.args;
  const std::string& v = a.verb;
  if (v == "pref") {
    Prefs::setInt(g[0], intOf(g[1]));
  } else if (v == "click") {
    GameObject* go = e.findAny(g[0]);
    if (!go) return record(a, false, "no object named " + g[0]);
    if (!go->activeInHierarchy()) return record(a, false, g[0] + " is not active");
    for (Component* c : go->components())
      if (auto* p = dynamic_cast<Pressable*>(c)) {
        // A Pressable need not be a Behaviour; when it is not, b is null and the enabled test is
        // left out. The first Pressable found decides the result, and later ones are not tried.
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!p->interactable() || (b && !b->enabled())) return record(a, false, g[0] + " is not interactable");
        p->press();
        return record(a, true, "pressed");
      }
    record(a, false, g[0] + " has nothing to press");
  } else if (v == "hold" || v == "axis") {
    const bool axis = v == "axis";
    const double secs = numberOf(g.back());
    if (axis)
      e.input().setAxis(g[0], InputSource::Script, floatOf(g[1]));
    else
      e.input().setButton(g[0], InputSource::Script, true);
    for (auto& h : holds_)
      if (h.axis == axis && h.name == g[0]) {
        h.until = e.clock().time + secs;
        return;
      }
    holds_.push_back({axis, g[0], e.clock().time + secs});
  } else if (v == "press") {
    e.input().pressButton(g[0]);
  } else if (v == "key") {
    e.input().pressKey(g[0]);
  } else if (v == "drag") {
    GameObject* go = e.findAny(g[0]);
    if (!go) return record(a, false, "no object named " + g[0]);
    if (!go->activeInHierarchy()) return record(a, false, g[0] + " is not active");
    PointerEvent ev;
    ev.delta = {floatOf(g[1]), floatOf(g[2])};
    bool handled = false;
    // Indexed, with the list asked for anew each turn, so a handler that adds a component does not
    // leave a stale iterator behind.
    for (size_t i = 0; i < go->components().size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(go->components()[i]); b && b->isActiveAndEnabled()) {
        b->onDrag(ev);
        handled = true;
      }
    if (handled && e.input().onUiDrag) e.input().onUiDrag(g[0], ev.delta.x, ev.delta.y);  // a recorded run's
    record(a, handled, handled ? "dragged" : g[0] + " takes no drag");
  } else if (v == "message") {
    e.sendMessage(g[0], g[1], g.size() > 2 ? g[2] : std::string());
  } else if (v == "host-message") {
    HostBridge::receive(g[0], g[1], g.size() > 2 ? g[2] : std::string());
  } else if (v == "expect-active" || v == "expect-inactive") {
    GameObject* go = e.findAny(g[0]);
    if (!go) return record(a, false, "no object named " + g[0]);
    const bool want = v == "expect-active";
    record(a, go->activeInHierarchy() == want, g[0] + (go->activeInHierarchy() ? " is active" : " is inactive"));
  } else if (v == "expect-pref") {
    const int want = intOf(g[1]);
    const int got = Prefs::getInt(g[0]);
    record(a, got == want, g[0] + " = " + std::to_string(got));
  } else if (v == "expect-scene") {
    const std::string got = e.activeScene() ? e.activeScene()->name() : "";
    record(a, got == g[0], "active scene " + got);
  } else if (v == "expect-log") {
    bool found = false;
    // Matches any part of a line, among the lines logged up to now; a message that comes later is
    // not waited for.
    for (const auto& l : Log::lines()) found = found || l.text.find(g[0]) != std::string::npos;
    record(a, found, found ? "found" : "not in the log");
  } else if (v == "expect-host") {
    bool found = false;
    // Unlike expect-log this wants the whole argument to be equal, and it does not look at the
    // class or method.
    for (const HostCall& c : HostBridge::recordedCalls()) found = found || c.arg == g[0];
    record(a, found, found ? "sent" : "never sent to the host");
  } else if (v == "device") {
    // deviceInput is a callback that may be unset. Its false result means an unknown name; a tap
    // that works adds no check.
    if (!deviceInput) return record(a, false, "no device input in this run (use --render or a window)");
    if (!deviceInput(g[0], DevicePhase::Tap)) return record(a, false, "no device input named " + g[0]);
  } else if (v == "device-hold") {
    if (!deviceInput) return record(a, false, "no device input in this run (use --render or a window)");
    if (!deviceInput(g[1], DevicePhase::Down)) return record(a, false, "no device input named " + g[1]);
    const double until = e.clock().time + numberOf(g[0]);
    // A repeat moves the end of the running hold. Held at 0 for 2 seconds and again at 1 for 3,
    // the input lifts at 4; a second entry would leave the first to lift it at 2.
    for (auto& h : holds_)
      if (h.device && h.name == g[1]) {
        h.until = until;
        return;
      }
    holds_.push_back({false, g[1], until, true});
  } else if (v == "screenshot") {
    if (!screenshot) return record(a, false, "nothing is drawn in this run (use --render or a window)");
    const bool ok = screenshot(g[0]);
    record(a, ok, ok ? "wrote " + g[0] : "could not write " + g[0]);
  } else if (v == "probe") {
    // Only stores what was seen, so it cannot fail, even for a missing object.
    probes_.push_back(probeObject(e, g[0]));
  } else if (v == "expect-probe") {
    // Takes a fresh sample for the comparison and does not add it to probes_.
    const ProbeSample sample = probeObject(e, g[0]);
    const std::optional<double> got = probedValue(sample, g[1]);
    if (!got) return record(a, false, g[0] + (sample.exists ? " has no " + g[1] : " does not exist"));
    record(a, compare(*got, g[2], numberOf(g[3])), g[0] + " " + g[1] + " = " + shortNumber(*got));
  } else if (v == "expect-text") {
    const ProbeSample sample = probeObject(e, g[0]);
    if (!sample.text) return record(a, false, g[0] + (sample.exists ? " has no label" : " does not exist"));
    record(a, *sample.text == g[1], g[0] + " reads \"" + *sample.text + "\"");
  } else if (v == "quit") {
    // Only raises a flag: other actions due in this same step still run after it.
    e.quitRequested = true;
  } else if (v == "set-button") {
    // Adds nothing to holds_, so step() schedules no release for it. Any integer but 0 means
    // pressed.
    e.input().setButton(g[1], InputSource::Script, intOf(g[0]) != 0);
  } else if (v == "set-key") {
    e.input().setKey(g[1], intOf(g[0]) != 0);
  } else if (v == "set-axis") {
    e.input().setAxis(g[1], InputSource::Script, floatOf(g[0]));
  } else if (v == "add-delta") {
    e.input().addAxisDelta(g[1], floatOf(g[0]));
  }
}

}  // namespace eng
