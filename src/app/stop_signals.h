#pragma once
// Ctrl-C and SIGTERM only raise a flag while a run lives; the loops look at it
// every frame. The old handlers come back when the run ends.
#include <csignal>

namespace app {

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that asked the run to stop, or 0.
  static int Received();

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

}  // namespace app
