/*
 * Keeps the process-wide focus state; just a change from focused to unfocused counts as a loss.
 */
#include "engine/platform/Application.h"

namespace eng {

namespace {
bool gFocused = true;
int gLosses = 0;
}  // namespace

bool Application::focused() { return gFocused; }
int Application::focusLosses() { return gLosses; }
void Application::setFocused(bool on) {
  if (gFocused && !on) ++gLosses;
  gFocused = on;
}

}  // namespace eng
