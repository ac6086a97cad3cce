/*
 * Keeps the latest SIGINT or SIGTERM in one process-wide flag, cleared before the handlers go in,
 * so a signal from an earlier run does not stop the next.
 */
#include "app/stop_signals.h"

namespace app {
namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

}  // namespace

StopSignals::StopSignals() {
  gStopSignal = 0;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGINT, &sa, &oldInt_);
  ::sigaction(SIGTERM, &sa, &oldTerm_);
}

StopSignals::~StopSignals() {
  ::sigaction(SIGINT, &oldInt_, nullptr);
  ::sigaction(SIGTERM, &oldTerm_, nullptr);
}

int StopSignals::Received() { return gStopSignal; }

}  // namespace app
