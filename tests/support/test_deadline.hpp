// The deadlines of every in-process test: processor time for a spin, the clock for a wait.
#pragma once

// Far beyond the slowest in-process test, yet a spin fails in half a minute of its own
// processor time, however loaded the machine is.
inline constexpr unsigned testProcessorSeconds = 30;

// Far beyond any wait of a test on a loaded machine, and below ctest's bound of 300 s, so that
// a test stuck in a wait fails with its name even when run by hand.
inline constexpr unsigned testWaitSeconds = 240;

// Gives the running test this much processor time in place of testProcessorSeconds, counted
// from now: for a test whose work takes seconds in a build with sanitizers.
void allowProcessorSeconds(unsigned seconds);

// The processor time that the running test has left before SIGPROF ends it, in seconds.
double processorSecondsLeft();
