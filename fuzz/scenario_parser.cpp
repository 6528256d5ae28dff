// The scenario parser on any text: a line is either refused by number or
// becomes actions that run on an engine without throwing.
#include <cstdint>
#include <string>

#include "engine/automation/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static eng::Engine* engine = [] {
    eng::Log::setEcho(false);
    auto* e = new eng::Engine();
    e->create("X");
    return e;
  }();
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::Scenario s;
  std::string error;
  if (!eng::Scenario::parse(text, s, error)) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  eng::Prefs::store() = eng::ProgressStore();
  s.runBeforeLoad(*engine);
  // Run every action at once: the times were checked by the parser.
  for (int i = 0; i < 3 && !s.finished(); ++i) {
    engine->clock().time += 1e9;
    s.step(*engine);
  }
  engine->quitRequested = false;
  eng::Log::clear();
  return 0;
}
