// The runs of the program that the end-to-end tests lean on, on programs that misbehave as a
// faulty build could: an end by a signal told from an exit, a slow start and end waited for,
// the processor time measured and bounded, a runaway noted for its own test alone, and only the
// program's ends of its pipes made non-blocking.
#include "tests/support/run_program.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/dialogue_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/interactive_program.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

// While it lives, the program under test is a shell script of the test's, which starts the real
// program as "$1". The script goes through the environment, so that no path of a temporary
// folder, which may hold a blank, stands in the command.
class ProgramThroughScript {
 public:
  explicit ProgramThroughScript(const char* script)
  {
    // NOLINTBEGIN(concurrency-mt-unsafe): the tests run in one thread.
    const char* const previous = std::getenv("DEPRECIATION_PROGRAM_COMMAND");
    hadCommand = previous != nullptr;
    previousCommand = hadCommand ? previous : "";
    (void)setenv("DEPRECIATION_WRAPPER_SCRIPT", script, 1);
    const std::string command =
        "sh -c eval${IFS}\"$DEPRECIATION_WRAPPER_SCRIPT\" wrapper " + programPath();
    (void)setenv("DEPRECIATION_PROGRAM_COMMAND", command.c_str(), 1);
    // NOLINTEND(concurrency-mt-unsafe)
  }
  ~ProgramThroughScript()
  {
    // NOLINTBEGIN(concurrency-mt-unsafe)
    (void)unsetenv("DEPRECIATION_WRAPPER_SCRIPT");
    if (hadCommand) {
      (void)setenv("DEPRECIATION_PROGRAM_COMMAND", previousCommand.c_str(), 1);
    } else {
      (void)unsetenv("DEPRECIATION_PROGRAM_COMMAND");
    }
    // NOLINTEND(concurrency-mt-unsafe)
  }
  ProgramThroughScript(const ProgramThroughScript&) = delete;
  ProgramThroughScript& operator=(const ProgramThroughScript&) = delete;
  ProgramThroughScript(ProgramThroughScript&&) = delete;
  ProgramThroughScript& operator=(ProgramThroughScript&&) = delete;

 private:
  bool hadCommand = false;
  std::string previousCommand;
};

// How a run ends, as the run reports it: a signal's end is no exit, whatever wait(2)'s status
// holds in the bits of an exit status.
TEST(ProgramRuns, AnEndByASignalIsNoExit)
{
  const struct {
    const char* name;
    const char* script;
    int exitStatus;
    int signal;
  } cases[] = {
      {"exits with a status", "\"$1\"; exit 3", 3, 0},
      {"aborts once the program has ended", "\"$1\"; kill -ABRT $$", -1, SIGABRT},
      {"is killed", "\"$1\"; kill -KILL $$", -1, SIGKILL},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramThroughScript wrapper(row.script);
    const ProgramRun run = runProgram("c");
    EXPECT_PRED_FORMAT2(sameBytes, run.output, menu);
    EXPECT_EQ(run.exitStatus, row.exitStatus);
    EXPECT_EQ(run.signal, row.signal);
    EXPECT_FALSE(run.timedOut);
  }
}

// A program that takes half a second to start and as long to end, as one under an emulator or
// a wrapper does: its first prompt and its end are waited for, in both kinds of run.
TEST(ProgramRuns, ASlowStartAndASlowEndAreWaitedFor)
{
  const ProgramThroughScript wrapper("sleep 0.5; \"$1\"; status=$?; sleep 0.5; exit $status");
  const ProgramRun run = runProgram("c");
  EXPECT_PRED_FORMAT2(sameBytes, run.output, menu);
  EXPECT_EQ(run.exitStatus, 0);
  RunningProgram program = startProgram();
  EXPECT_TRUE(waitFor(program, menu));
  type(program, "c\n");
  const int status = closeAndWait(program);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A run into a file of the test's starts the file afresh: a second run that writes nothing
// leaves it empty, not holding what the first one wrote.
TEST(ProgramRuns, ARunIntoAFileStartsItAfresh)
{
  const TemporaryFile output("output-file");
  const ProgramRun first = runProgram("c", output.path());
  EXPECT_EQ(first.exitStatus, 0);
  EXPECT_PRED_FORMAT2(sameBytes, contentsOf(output.path()), menu);
  const ProgramThroughScript silent("exit 0");
  const ProgramRun second = runProgram("c", output.path());
  EXPECT_EQ(second.exitStatus, 0);
  EXPECT_PRED_FORMAT2(sameBytes, contentsOf(output.path()), "");
}

// A start that takes ten seconds, as an emulator's on a loaded machine may, is waited for: the
// run's deadline leaves a slow start its margin.
TEST(ProgramRuns, AStartOfTenSecondsIsWaitedFor)
{
  const ProgramThroughScript wrapper("sleep 10; exec \"$1\"");
  const ProgramRun run = runProgram("c");
  EXPECT_PRED_FORMAT2(sameBytes, run.output, menu);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(run.timedOut);
}

// Each wait takes up where the last one matched, not where the reading stopped: texts that came
// in one read are found one after the other.
TEST(ProgramRuns, WaitsFindWhatOneReadBroughtInTurn)
{
  RunningProgram program = startProgram();
  type(program, "a 600 60 3\nc\n");
  ASSERT_TRUE(readToEnd(program));
  EXPECT_TRUE(waitFor(program, header));
  EXPECT_TRUE(waitFor(program, "3\t$180.00\t$60.00\n"));
  EXPECT_TRUE(waitFor(program, menu));
  EXPECT_FALSE(waitFor(program, menu));
  (void)closeAndWait(program);
}

// Closing a running program closes its input: a program that reads to the end of its input then
// ends by itself, with status 0.
TEST(ProgramRuns, ClosingTheInputEndsAProgramThatReadsOn)
{
  RunningProgram program = startProgram();
  ASSERT_TRUE(waitFor(program, menu));
  const int status = closeAndWait(program);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A program that has not ended by the close's deadline is killed, and its status says so: it
// is never taken for one that ended well.
TEST(ProgramRuns, AnEndPastTheClosesDeadlineIsNoExit)
{
  const ProgramThroughScript wrapper("\"$1\"; exec sleep 300");
  RunningProgram program = startProgram();
  ASSERT_TRUE(waitFor(program, menu));
  type(program, "c\n");
  testing::internal::CaptureStderr();
  const int status = closeAndWait(program);
  (void)testing::internal::GetCapturedStderr();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// The processor time of a run is the program's, and of what it waited for: here a shell that
// counts for a while before it starts the program.
TEST(ProgramRuns, TheProcessorTimeIsMeasured)
{
  const ProgramThroughScript wrapper(
      "i=0; while [ $i -lt 200000 ]; do i=$((i + 1)); done; exec \"$1\"");
  const ProgramRun run = runProgram("c");
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_GT(run.cpuSeconds, 0.05);
  RunningProgram program = startProgram();
  EXPECT_TRUE(waitFor(program, menu));
  type(program, "c\n");
  (void)closeAndWait(program);
  EXPECT_GT(program.cpuSeconds, 0.05);
}

// A spin ends at its limit of processor time, however long the machine's load makes it in the
// clock's time; here the test sets the limit to a second. The signal is the verdict: how much
// time the kernel's accounting shows by then varies with the load.
TEST(ProgramRuns, ASpinEndsAtItsLimitOfProcessorTime)
{
  const ProgramThroughScript wrapper("while :; do :; done");
  testing::internal::CaptureStderr();
  const ProgramRun run = runProgram("c", "", {}, [] {
    const rlimit second{1, 2};
    if (setrlimit(RLIMIT_CPU, &second) != 0) {
      _exit(127);
    }
  });
  (void)testing::internal::GetCapturedStderr();
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.signal, SIGXCPU);
}

// A run that writes past the cap on files runs away: the test's later runs are not made, and
// fail at once...
TEST(ProgramRuns, ARunAwayEndsTheRunsOfItsTest)
{
  const ProgramThroughScript wrapper("exec yes");
  const ProgramRun first = runProgram("c");
  EXPECT_EQ(first.signal, SIGXFSZ);
  const ProgramRun second = runProgram("c");
  EXPECT_TRUE(second.timedOut);
  EXPECT_PRED_FORMAT2(sameBytes, second.errors, "not run: an earlier run of this test ran away\n");
}

// ...but the next test's runs are made: a runaway belongs to the test that saw it.
TEST(ProgramRuns, TheNextTestRunsAfresh)
{
  const ProgramRun run = runProgram("c");
  EXPECT_PRED_FORMAT2(sameBytes, run.output, menu);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_FALSE(run.timedOut);
}

// True where the descriptor of the process is non-blocking, as its file description's flags in
// /proc say.
bool nonBlockingIn(pid_t process, int descriptor)
{
  std::ifstream info("/proc/" + std::to_string(process) + "/fdinfo/" + std::to_string(descriptor));
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("flags:")) {
      return (std::stoul(line.substr(6), nullptr, 8) & O_NONBLOCK) != 0;
    }
  }
  ADD_FAILURE() << "no flags for descriptor " << descriptor << " of " << process;
  return false;
}

// Asked for non-blocking streams, the program's standard input and output are non-blocking; the
// test's own ends of the two pipes block, whatever was asked.
TEST(ProgramRuns, OnlyTheProgramsEndsOfItsPipesAreNonBlocking)
{
  for (const bool nonBlocking : {false, true}) {
    SCOPED_TRACE(nonBlocking ? "non-blocking" : "blocking");
    RunningProgram program = startProgram(false, nonBlocking);
    ASSERT_TRUE(waitFor(program, menu));
    EXPECT_EQ(nonBlockingIn(program.pid, STDIN_FILENO), nonBlocking);
    EXPECT_EQ(nonBlockingIn(program.pid, STDOUT_FILENO), nonBlocking);
    EXPECT_EQ(fcntl(program.input, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(fcntl(program.output, F_GETFL) & O_NONBLOCK, 0);
    type(program, "c\n");
    const int status = closeAndWait(program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

// Two tests of one name in two suites: a runaway in the first is not the second's. They show it
// only when one process runs both, as the test ProgramRuns.ARunawayIsNoOtherTestsWhenRunWhole
// has them run.
TEST(RunawaysFirstSuite, Menu)
{
  const ProgramThroughScript wrapper("exec yes");
  const ProgramRun run = runProgram("c");
  EXPECT_EQ(run.signal, SIGXFSZ);
}

TEST(RunawaysSecondSuite, Menu)
{
  const ProgramRun run = runProgram("c");
  EXPECT_PRED_FORMAT2(sameBytes, run.output, menu);
  EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
