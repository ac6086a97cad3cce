/*
 * Prints a stage's name and the time; the environment is read once, at the first call, and
 * remembered.
 */
#include "app/start_marks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace app {

void StartMark(const char* name) {
  static const bool on = std::getenv("AC_START_MARKS") != nullptr;
  if (!on) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::fprintf(stderr, "start-mark %s %.3f\n", name, now.tv_sec * 1e3 + now.tv_nsec / 1e6);
}

}  // namespace app
