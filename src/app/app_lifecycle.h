#pragma once
// When the game counts as paused: the window lost focus, was minimised or the
// system sent the app to the background. Each pause and each resume is told
// once, however many window events say the same thing, and a window that is
// still minimised does not resume when it happens to get focus.
#include <functional>

namespace app {

class AppLifecycle {
 public:
  std::function<void()> onPause;
  std::function<void()> onResume;

  void FocusLost() { Pause(); }
  void FocusGained() { Resume(); }
  void Minimised() {
    minimised_ = true;
    Pause();
  }
  void Restored() {
    minimised_ = false;
    Resume();
  }
  void Background() { Pause(); }
  void Foreground() { Resume(); }

  bool paused() const { return paused_; }
  // A minimised window neither ticks nor draws.
  bool minimised() const { return minimised_; }

 private:
  void Pause() {
    if (paused_) return;
    paused_ = true;
    if (onPause) onPause();
  }
  void Resume() {
    if (!paused_ || minimised_) return;
    paused_ = false;
    if (onResume) onResume();
  }

  bool paused_ = false;
  bool minimised_ = false;
};

}  // namespace app
