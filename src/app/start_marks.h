#pragma once
// Marks of the start's stages, for profiling the time from exec to the first
// frame shown and out: with AC_START_MARKS set in the environment each mark
// prints "start-mark NAME MS" on the standard error, MS on the monotonic
// clock in milliseconds (the clock a wrapper reads before it starts the
// game). Never in the run's log, and nothing at all without the variable.
namespace app {

void StartMark(const char* name);

}  // namespace app
