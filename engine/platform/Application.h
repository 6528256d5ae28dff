// What the platform reports about the application: whether the window has
// the focus. Sound is muted while it has not; a game may also pause then
// (poll focused() or watch focusLosses()). Always focused without a window.
// The game's requests of the platform (frame rate, cursor, screen sleep) are
// in Engine::app; the display applies them.
#pragma once

namespace eng {

class Application {
 public:
  static bool focused();
  // Counts the times the focus was lost since start.
  static int focusLosses();
  static void setFocused(bool on);
};

}  // namespace eng
