// Drives a running depreciation program over pipes, as a person at a console would.
#pragma once

#include <string>
#include <sys/types.h>

// A program started with its standard input and output on pipes.
struct RunningProgram {
  pid_t pid = -1;
  int input = -1;         // what the test types into the program
  int output = -1;        // what the program writes
  std::string shown;      // everything read from the program so far
  std::size_t seen = 0;   // how much of it earlier waits have matched
  double cpuSeconds = 0;  // the processor time it took, once it has ended
};

// Starts the program; with ignoreBrokenPipe its writes to a closed pipe fail instead of
// ending it by SIGPIPE, and with nonBlocking its ends of both pipes are non-blocking.
RunningProgram startProgram(bool ignoreBrokenPipe = false, bool nonBlocking = false);

// Reads until the program shows expected after what earlier waits matched, or fails after a
// few seconds of silence. True when expected was shown.
bool waitFor(RunningProgram& program, const std::string& expected);

// Types text into the program.
void type(RunningProgram& program, const std::string& text);

// Reads what the program writes until it closes its output; false after a few seconds of silence.
bool readToEnd(RunningProgram& program);

// Closes the program's input and output pipes and waits for it to end; returns its wait status.
int closeAndWait(RunningProgram& program);
