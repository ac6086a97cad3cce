// The app tests never need a display or a sound card: SDL's dummy drivers are
// chosen before any test runs, unless the caller picked drivers already.
#include <cstdlib>

namespace {
const bool kDummyDrivers = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
