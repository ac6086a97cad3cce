#pragma once
// When the X server goes away under a window, Xlib calls its fatal I/O error
// handler, whose default prints "X connection ... broken" and exits at once,
// past the game's clean stop. This puts a handler of ours in front of it,
// through libX11 as SDL loaded it (SDL offers no way to it): the handler runs
// the given last words (the stored keys to disk, the log's last line) and
// then lets Xlib end the process as before, with exit status 1.
#include <functional>

namespace app {

// Installs the handler when the window is on X11; with no X11 (Wayland, the
// dummy driver, headless) it does nothing. One watch at a time; a later call
// replaces the last words.
void WatchForLostDisplay(std::function<void()> lastWords);
// Puts Xlib's own handler back and drops the last words.
void StopWatchingForLostDisplay();

// What the handler does before Xlib exits, callable without X for tests:
// runs the last words once (a second loss finds none).
void RunLostDisplayLastWords();

}  // namespace app
