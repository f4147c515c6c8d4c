// Runs the real depreciation executable on a given standard input, for end-to-end tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

// How one run of the program ended.
struct ProgramRun {
  std::string output;     // everything written to standard output
  std::string errors;     // everything written to standard error
  int exitStatus = -1;    // the exit status, or -1 if a signal ended the program
  int signal = 0;         // the signal that ended the program, or 0
  double cpuSeconds = 0;  // the processor time it took, user and system
  bool timedOut = false;  // it ran past its deadline or its processor time, and was killed
};

// The path of the executable under test, as built.
std::string programPath();

// The command that starts the program under test: the words of DEPRECIATION_PROGRAM_COMMAND
// where that is set (to run another build, say under an emulator), and the built path otherwise.
std::vector<std::string> programCommand();

// True where the program under test is a Windows program (its command names an .exe), which
// reads and fails as Windows programs do.
bool programRunsOnWindows();

// True where the program under test is the WebAssembly program (its command names a .wasm),
// which a WASI host runs: its system names a failure's cause in WASI's words, and has no SIGPIPE.
bool programRunsOnWasi();

// The text as the program under test writes it: each line end CR LF on Windows, as a Windows
// text stream writes it, and LF elsewhere.
std::string inSystemLines(const std::string& text);

// Runs the program with this standard input and its standard output into a pipe from which
// only the first kept bytes are read before the pipe is closed. Retried as runProgram is.
ProgramRun runProgramIntoClosedPipe(const std::string& input, std::size_t kept);

// Runs the program with this standard input and these arguments; standard output goes to
// outputPath when one is given, and is captured otherwise. The child calls prepare, when
// given, just before the program starts: to change its standard input or its limits. Where
// DEPRECIATION_RUNNER_FAILURE is set (to the message with which an emulator says that it
// failed on its own), a run whose standard error holds it, or that ended with status 1
// without writing anything, is made once more, with a note on standard error, and the
// second run's result stands.
ProgramRun runProgram(const std::string& input, const std::string& outputPath = "",
                      const std::vector<std::string>& arguments = {},
                      const std::function<void()>& prepare = {});
