#include "engine/automation/RunRecorder.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
// Exact to the bit when read back: a time lands on the same frame, a value
// is the same float.
std::string exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}
std::string exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}
}  // namespace

void RunRecorder::add(double at, const std::string& action) { lines_.push_back("at " + exact(at) + " " + action); }

void RunRecorder::begin(Engine& e, const std::string& scene, uint64_t seed, float dt,
                        const std::map<std::string, int32_t, std::less<>>& prefs) {
  lines_.push_back("# run: --scene " + scene + " --seed " + std::to_string(seed) + " --dt " + exact(dt));
  lines_.push_back("# A recorded run: replay it with the flags above, --script and a fresh --data-dir.");
  for (const auto& [key, value] : prefs) add(0.0, "pref " + key + " " + std::to_string(value));
  frameStart_ = e.clock().time;
  // A press or drag runs before the frame it happened in when played back.
  e.input().onUiPress = [this](const std::string& name) { add(frameStart_, "click " + name); };
  e.input().onUiDrag = [this](const std::string& name, float dx, float dy) {
    add(frameStart_, "drag " + name + " " + exact(dx) + " " + exact(dy));
  };
}

void RunRecorder::beforeFrame(Engine& e) { frameStart_ = e.clock().time; }

void RunRecorder::afterFrame(Engine& e) {
  const Input::Latched now = e.input().latched();
  // Names go last: an input's name may hold spaces ("Mouse X").
  for (const auto& [name, held] : now.buttons) {
    const auto it = buttons_.try_emplace(name, false).first;
    if (it->second != held) add(frameStart_, std::string("set-button ") + (held ? "1 " : "0 ") + name);
    it->second = held;
  }
  for (const auto& [name, held] : now.keys) {
    const auto it = keys_.try_emplace(name, false).first;
    if (it->second != held) add(frameStart_, std::string("set-key ") + (held ? "1 " : "0 ") + name);
    it->second = held;
  }
  for (const auto& a : now.axes) {
    if (a.relative) {
      // A relative axis reports the frame's movement: each frame's is fed anew.
      if (a.value != 0.0f) add(frameStart_, "add-delta " + exact(a.value) + " " + a.name);
      continue;
    }
    const auto it = axes_.try_emplace(a.name, 0.0f).first;
    if (it->second != a.value) add(frameStart_, "set-axis " + exact(a.value) + " " + a.name);
    it->second = a.value;
  }
  // A script's press or drag between two frames belongs to the next one.
  frameStart_ = e.clock().time;
}

bool RunRecorder::finish(Engine& e, const std::string& path) {
  add(e.clock().time, "quit");
  e.input().onUiPress = nullptr;
  e.input().onUiDrag = nullptr;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines_) out << l << "\n";
  if (!out) {
    Log::error("Cannot write the recorded run " + path);
    return false;
  }
  return true;
}

}  // namespace eng
