// Runs the real depreciation executable on a given standard input, for end-to-end tests.
#include "tests/support/run_program.hpp"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.hpp"
#include "tests/support/windows_lines.hpp"

namespace {

// A run is judged by the processor time it takes, which a loaded machine does not stretch: far
// beyond the slowest run under an emulator or in an instrumented build, yet a spin fails its
// test in seconds. A program that only waits takes none; it is ended by the deadline.
constexpr rlim_t runProcessorSeconds = 10;
constexpr double runDeadlineSeconds = 60;

void redirect(const std::string& path, int flags, int target)
{
  putInPlace(open(path.c_str(), flags, 0600), target);
}

}  // namespace

std::string programPath()
{
  return DEPRECIATION_PATH;
}

std::vector<std::string> programCommand()
{
  // Read before any test starts a thread.
  const char* const command =
      std::getenv("DEPRECIATION_PROGRAM_COMMAND");  // NOLINT(concurrency-mt-unsafe)
  if (command == nullptr || *command == '\0') {
    return {programPath()};
  }
  std::istringstream words(command);
  return {std::istream_iterator<std::string>(words), {}};
}

namespace {

#if defined(DEPRECIATION_COVERAGE)
// True for a line of gcov's own, or the start of one that a file-size limit cut short.
bool isCoverageNote(std::string_view line)
{
  for (const std::string_view note : {"libgcov profiling error:", "profiling:"}) {
    if (line.starts_with(note) || (!line.empty() && note.starts_with(line))) {
      return true;
    }
  }
  return false;
}
#endif

// What the program wrote to standard error, less gcov's own notes in a coverage build: its
// counts cannot be saved where a test has limited the size of files.
std::string withoutCoverageNotes(const std::string& errors)
{
#if defined(DEPRECIATION_COVERAGE)
  std::istringstream lines(errors);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (!isCoverageNote(line)) {
      kept += line + "\n";
    }
  }
  return kept;
#else
  return errors;
#endif
}

// The test in which a run met its deadline, its processor time or the cap on what it writes: the
// program under test runs away there, and every later run of that test would only cost as much
// again. A later test runs afresh. Empty while no run has run away.
std::optional<std::string> runAwayTest;

// The full name of the test that is running, or "" outside any.
std::string currentTest()
{
  const testing::TestInfo* const test = testing::UnitTest::GetInstance()->current_test_info();
  return test == nullptr ? "" : std::string(test->test_suite_name()) + "." + test->name();
}

// Runs the program once. In the parent, whileRunning, when given, is called once the child has
// started and before it is waited for. After a run that ran away, none is made.
ProgramRun runOnce(const std::string& input, const std::string& outputPath,
                   const std::vector<std::string>& arguments, const std::function<void()>& prepare,
                   const std::function<void(ProgramRun&)>& whileRunning = {})
{
  if (runAwayTest && *runAwayTest != currentTest()) {
    runAwayTest.reset();
  }
  if (runAwayTest) {
    ProgramRun skipped;
    skipped.timedOut = true;
    skipped.errors = "not run: an earlier run of this test ran away\n";
    return skipped;
  }
  std::vector<std::string> command = programCommand();
  command.insert(command.end(), arguments.begin(), arguments.end());
  const TemporaryFile inputFile("input", input);
  const TemporaryFile capturedOutput("output");
  const TemporaryFile capturedErrors("errors");
  const std::string& outputTarget = outputPath.empty() ? capturedOutput.path() : outputPath;
  const pid_t child = startChild(command, [&] {
    // SIGXCPU at the limit, and SIGKILL a second later should the program ignore it.
    const rlimit processorTime{runProcessorSeconds, runProcessorSeconds + 1};
    if (setrlimit(RLIMIT_CPU, &processorTime) != 0) {
      _exit(127);
    }
    redirect(inputFile.path(), O_RDONLY, STDIN_FILENO);
    redirect(outputTarget, O_WRONLY | O_TRUNC, STDOUT_FILENO);
    redirect(capturedErrors.path(), O_WRONLY | O_TRUNC, STDERR_FILENO);
    if (prepare) {
      prepare();
    }
  });
  ProgramRun run;
  if (whileRunning) {
    whileRunning(run);
  }
  const ChildEnd end = waitForChild(child, runDeadlineSeconds);
  run.cpuSeconds = processorSeconds(end.usage);
  const int signal = WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0;
  const bool outOfTime =
      !end.timedOut &&
      (signal == SIGXCPU || (signal == SIGKILL && run.cpuSeconds >= runProcessorSeconds));
  if (outOfTime) {
    std::cerr << "note: the program used its " << runProcessorSeconds
              << " s of processor time and was killed\n";
  }
  run.timedOut = end.timedOut || outOfTime;
  if (run.timedOut || signal == SIGXFSZ) {
    runAwayTest = currentTest();
  }
  if (outputPath.empty()) {
    run.output = contentsOf(capturedOutput.path());
  }
  run.errors = withoutCoverageNotes(contentsOf(capturedErrors.path()));
  run.exitStatus = WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1;
  run.signal = WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0;
  return run;
}

// Why a run looks like a failure of the runner itself rather than of the program, or "": its
// standard error holds the runner's own message, or it ended with status 1 without writing
// anything, which the program does only where Windows ends it quietly on a reader gone, and a
// second run then does the same. Only where an unreliable runner is declared.
std::string runnerFailure(const ProgramRun& run)
{
  // The tests run in one thread.
  const char* const noise =
      std::getenv("DEPRECIATION_RUNNER_FAILURE");  // NOLINT(concurrency-mt-unsafe)
  if (noise == nullptr || *noise == '\0') {
    return "";
  }
  if (run.exitStatus == 1 && run.output.empty() && run.errors.empty()) {
    return "status 1 without a word";
  }
  const std::size_t start = run.errors.find(noise);
  if (start == std::string::npos) {
    return "";
  }
  const std::size_t lineStart = run.errors.rfind('\n', start);
  const std::size_t first = lineStart == std::string::npos ? 0 : lineStart + 1;
  return run.errors.substr(first, run.errors.find('\n', start) - first);
}

// Makes a run, and once more where the runner failed on its own.
ProgramRun runRetried(const std::function<ProgramRun()>& runOnceMore)
{
  ProgramRun run = runOnceMore();
  const std::string failure = runnerFailure(run);
  if (!failure.empty()) {
    // The emulator's own fault, not the program's; a fault of the program shows again.
    std::cerr << "note: the runner failed on its own (" << failure << "); running once more\n";
    run = runOnceMore();
  }
  return run;
}

// Runs the program once with its standard output into a pipe that is closed after kept bytes.
ProgramRun runIntoClosedPipeOnce(const std::string& input, std::size_t kept)
{
  int ends[2];
  if (pipe(ends) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const auto intoPipe = [&ends] {
    (void)std::signal(SIGPIPE, SIG_DFL);
    close(ends[0]);
    putInPlace(ends[1], STDOUT_FILENO);
  };
  const auto readThenClose = [&ends, kept](ProgramRun& started) {
    close(ends[1]);
    std::string shown(kept, '\0');
    std::size_t got = 0;
    while (got < kept) {
      const ssize_t count = read(ends[0], shown.data() + got, kept - got);
      if (count <= 0) {
        break;
      }
      got += static_cast<std::size_t>(count);
    }
    shown.resize(got);
    started.output = shown;
    close(ends[0]);
  };
  return runOnce(input, "/dev/null", {}, intoPipe, readThenClose);
}

}  // namespace

bool programRunsOnWindows()
{
  const std::vector<std::string> command = programCommand();
  const std::string& program = command.back();
  return program.size() >= 4 && program.substr(program.size() - 4) == ".exe";
}

bool programRunsOnWasi()
{
  const std::vector<std::string> command = programCommand();
  const std::string& program = command.back();
  return program.ends_with(".wasm");
}

std::string inSystemLines(const std::string& text)
{
  return programRunsOnWindows() ? withWindowsLineEnds(text) : text;
}

ProgramRun runProgramIntoClosedPipe(const std::string& input, std::size_t kept)
{
  return runRetried([&] { return runIntoClosedPipeOnce(input, kept); });
}

ProgramRun runProgram(const std::string& input, const std::string& outputPath,
                      const std::vector<std::string>& arguments,
                      const std::function<void()>& prepare)
{
  return runRetried([&] { return runOnce(input, outputPath, arguments, prepare); });
}
