// The program on real streams: prompts shown before each read over pipes, terminals that go
// away, reads and writes that fail through the fault shim, limits, long items and schedules.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "tests/dialogue_cases.hpp"
#include "tests/dialogue_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/interactive_program.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

// Types one answer at a time, and only once the prompt it answers is on screen: a prompt
// left in a buffer makes the wait run out.
TEST(ProgramStreams, EveryPromptIsShownBeforeTheProgramWaits)
{
  const struct {
    const char* typed;  // the answer typed once the text before it is on screen
    std::string shown;  // what the program must show next
  } steps[] = {
      {"", menu},
      {"a\n", pricePrompt},
      {"-5\n", priceNegative},
      {"600\n", salvagePrompt},
      {"sixty\n", salvageNotANumber},
      {"60\n", termPrompt},
      {"3\n", "3\t$180.00\t$60.00\n" + menu},
      {"b\n", pricePrompt},
      {"600\n", salvagePrompt},
      {"60\n", termPrompt},
      {"99999999999\n", termTooLarge},
      {"3\n", "3\t$90.00\t$60.00\n" + menu},
  };
  RunningProgram program = startProgram();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    type(program, step.typed);
    ASSERT_TRUE(waitFor(program, step.shown));
  }
  type(program, "c\n");
  const int status = closeAndWait(program);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

// One setting of the fault shim, as a name and a value for the environment.
struct ShimSetting {
  const char* name;
  std::string value;
};

// Prepares the child to run the program with the fault shim preloaded and these settings.
std::function<void()> withShim(const std::vector<ShimSetting>& settings)
{
  return [settings] {
    // NOLINTBEGIN(concurrency-mt-unsafe): the child that becomes the program has one thread.
    bool set = setenv("LD_PRELOAD", FAULT_SHIM, 1) == 0;
    for (const ShimSetting& setting : settings) {
      set = set && setenv(setting.name, setting.value.c_str(), 1) == 0;
    }
    // NOLINTEND(concurrency-mt-unsafe)
    if (!set) {
      _exit(127);
    }
  };
}

// The program with the fault shim preloaded, which scripts its reads, writes and waits: not
// under AddressSanitizer, whose runtime must come before any preloaded library.
class ScriptedCalls : public testing::Test {
 protected:
  void SetUp() override
  {
    if (addressSanitizer) {
      GTEST_SKIP() << "the sanitizer's runtime must come before any preloaded library";
    }
  }
};

// A write that takes nothing and reports no error would be retried for ever; it is reported
// as a full disk instead.
TEST_F(ScriptedCalls, AWriteThatTakesNothingIsAWriteError)
{
  const ProgramRun run =
      runProgram("a 600 60 3 c", "", {}, withShim({{"DEPRECIATION_SHIM_WRITE_MAX", "0"}}));
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_PRED_FORMAT2(sameBytes, run.errors,
                      "depreciation: write error: No space left on device\n");
}

// A standard output that takes only a few bytes at a time loses nothing of any dialogue.
TEST_F(ScriptedCalls, ShortWritesLoseNothing)
{
  for (const std::vector<DialogueCase>& table : allDialogueCases()) {
    for (const DialogueCase& dialogue : table) {
      SCOPED_TRACE(dialogue.name);
      const ProgramRun run =
          runProgram(dialogue.input, "", {}, withShim({{"DEPRECIATION_SHIM_WRITE_MAX", "3"}}));
      EXPECT_PRED_FORMAT2(sameBytes, run.output, dialogue.expected);
      EXPECT_EQ(run.exitStatus, 0);
    }
  }
}

// Each failure of read(2) or write(2) but an interruption is reported at once, by its own
// message, and never tried again: the shim fails one call only, so a second try would go on.
TEST_F(ScriptedCalls, FailedReadsAndWritesAreReportedNotRetried)
{
  const std::string input = "a 600 60 3 c";
  const std::string whole = menu + prompts + straightLine600 + menu;
  // Errors numbered below and above EINTR, with the reason that each is reported by.
  const struct {
    int error;
    const char* reason;
  } failures[] = {
      {EPERM, "Operation not permitted"},  {ENOENT, "No such file or directory"},
      {ESRCH, "No such process"},          {EIO, "Input/output error"},
      {ENOSPC, "No space left on device"}, {EPIPE, "Broken pipe"},
  };
  // Which call fails, and what is written before it: the first read comes after the menu.
  const struct {
    const char* name;
    const char* setting;
    int failingCall;
    std::string written;
  } sides[] = {
      {"read", "DEPRECIATION_SHIM_READS", 1, menu},
      {"write", "DEPRECIATION_SHIM_WRITES", 1, ""},
      {"write", "DEPRECIATION_SHIM_WRITES", 5, menu},
  };
  // The script in which the calls before the failing one pass.
  const auto failingOnly = [](int call, int error) {
    std::string script;
    for (int before = 1; before < call; ++before) {
      script += "pass,";
    }
    return script + std::to_string(error);
  };
  for (const auto& side : sides) {
    for (const auto& failure : failures) {
      SCOPED_TRACE(std::string(side.name) + " call " + std::to_string(side.failingCall) + ": " +
                   failure.reason);
      const ProgramRun run = runProgram(
          input, "", {}, withShim({{side.setting, failingOnly(side.failingCall, failure.error)}}));
      EXPECT_EQ(run.signal, 0);
      EXPECT_PRED_FORMAT2(sameBytes, run.output, side.written);
      EXPECT_PRED_FORMAT2(
          sameBytes, run.errors,
          "depreciation: " + std::string(side.name) + " error: " + failure.reason + "\n");
      EXPECT_EQ(run.exitStatus, 1);
      EXPECT_LT(run.cpuSeconds, 1.0);
    }
    // An interrupted call, and only that, is made again.
    SCOPED_TRACE(std::string(side.name) + " call " + std::to_string(side.failingCall) +
                 " interrupted");
    const ProgramRun run =
        runProgram(input, "", {}, withShim({{side.setting, failingOnly(side.failingCall, EINTR)}}));
    EXPECT_PRED_FORMAT2(sameBytes, run.output, whole);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
  }
}

// Every road through the waits for a descriptor that is not ready, and the interruptions and
// ends that can come on either side of them, as the shim scripts them call by call.
TEST_F(ScriptedCalls, ReadsAndWritesThatWouldWaitOrAreInterrupted)
{
  const std::string whole = menu + prompts + straightLine600 + menu;
  const struct {
    const char* name;
    const char* reads;
    const char* writes;
    const char* polls;
    std::string output;
    const char* errors;
    int exitStatus;
  } cases[] = {
      {"a read interrupted twice is made again", "EINTR,EINTR", "", "", whole, "", 0},
      {"the end of input right after an interruption", "EINTR,end", "", "", menu, "", 0},
      {"a read that would wait waits, then reads", "EAGAIN", "", "", whole, "", 0},
      {"a read that would wait twice", "EAGAIN,EAGAIN", "", "", whole, "", 0},
      {"the end of input right after a wait", "EAGAIN,end", "", "", menu, "", 0},
      {"a read interrupted after a wait", "EAGAIN,EINTR", "", "", whole, "", 0},
      {"a read that fails after a wait", "EAGAIN,EIO", "", "", menu,
       "depreciation: read error: Input/output error\n", 1},
      {"a wait for input interrupted twice", "EAGAIN", "", "EINTR,EINTR", whole, "", 0},
      {"a wait for input that fails", "EAGAIN", "", "ENOMEM", menu,
       "depreciation: read error: Cannot allocate memory\n", 1},
      {"a write that would wait waits, then writes", "", "EAGAIN", "", whole, "", 0},
      {"a write that would wait twice", "", "pass,EAGAIN,EAGAIN", "", whole, "", 0},
      {"a write interrupted twice is made again", "", "EINTR,EINTR", "", whole, "", 0},
      {"a write of nothing right after a wait is a full disk", "", "EAGAIN,end", "", "",
       "depreciation: write error: No space left on device\n", 1},
      {"a write of nothing right after an interruption is a full disk", "", "EINTR,end", "", "",
       "depreciation: write error: No space left on device\n", 1},
      {"a write of nothing after a wait and an interruption", "", "EAGAIN,EINTR,end", "", "",
       "depreciation: write error: No space left on device\n", 1},
      {"a later write of nothing is a full disk", "", "pass,pass,pass,pass,end", "", menu,
       "depreciation: write error: No space left on device\n", 1},
      {"a write that fails after a wait", "", "EAGAIN,EPIPE", "", "",
       "depreciation: write error: Broken pipe\n", 1},
      {"a write interrupted after a wait", "", "EAGAIN,EINTR", "", whole, "", 0},
      {"a wait for output interrupted", "", "EAGAIN", "EINTR", whole, "", 0},
      {"a wait for output that fails", "", "EAGAIN", "EBADF", "",
       "depreciation: write error: Bad file descriptor\n", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram("a 600 60 3 c", "", {},
                                      withShim({{"DEPRECIATION_SHIM_READS", row.reads},
                                                {"DEPRECIATION_SHIM_WRITES", row.writes},
                                                {"DEPRECIATION_SHIM_POLLS", row.polls}}));
    EXPECT_PRED_FORMAT2(sameBytes, run.output, row.output);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, row.errors);
    EXPECT_EQ(run.exitStatus, row.exitStatus);
    EXPECT_FALSE(run.timedOut);
    EXPECT_LT(run.cpuSeconds, 1.0);
  }
}

// A file size limit cuts one write short and fails the next: the file holds exactly what fits,
// however little of the write was left over.
TEST(ProgramStreams, AFileSizeLimitIsAWriteError)
{
  const std::string whole = menu + prompts;
  const struct {
    const char* name;
    const char* input;
    rlim_t limit;
  } cases[] = {
      {"in the middle of the prompts", "a 600 60 3 c", 100},
      // The menu's last byte is the program's last: no later write would fail in its stead.
      {"one byte short of the menu, and the program ends", "c", menu.size() - 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const TemporaryFile output("limited");
    const rlim_t limit = row.limit;
    const ProgramRun run =
        runProgram(row.input, output.path(), {}, [limit] { limitFileSizes(limit); });
    EXPECT_PRED_FORMAT2(sameBytes, contentsOf(output.path()), whole.substr(0, limit));
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, "depreciation: write error: File too large\n");
    EXPECT_EQ(run.exitStatus, 1);
  }
}

// Puts descriptor in place of standard input, in the child that becomes the program.
void replaceStandardInput(int descriptor)
{
  putInPlace(descriptor, STDIN_FILENO);
}

// Puts a pseudo-terminal's master side in place of standard input, once its slave side has
// typed this; returns the slave's descriptor.
int terminalThatTyped(const std::string& typed)
{
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    _exit(127);
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);  // NOLINT(concurrency-mt-unsafe)
  if (slave < 0 || write(slave, typed.data(), typed.size()) < 0) {
    _exit(127);
  }
  replaceStandardInput(master);
  return slave;
}

// A terminal whose slave has typed this and closed: once it is read, the next read fails with
// EIO, as reads from a terminal that has gone away do.
void terminalThatGoesAway(const std::string& typed)
{
  close(terminalThatTyped(typed));
}

// One end of a new pipe, 0 for reading or 1 for writing, whose other end stays open: in the
// child that becomes the program.
int pipeEnd(int end)
{
  int ends[2];
  if (pipe(ends) != 0) {
    _exit(127);
  }
  return ends[end];
}

TEST(ProgramStreams, AFailedReadIsAReadError)
{
  const struct {
    const char* name;
    std::function<void()> prepare;
    std::string output;
    const char* errors;
  } cases[] = {
      {"standard input a directory", [] { replaceStandardInput(open("/", O_RDONLY)); }, menu,
       "depreciation: read error: Is a directory\n"},
      {"standard input closed", [] { close(STDIN_FILENO); }, menu,
       "depreciation: read error: Bad file descriptor\n"},
      {"standard input open only for writing",
       [] { replaceStandardInput(open("/dev/null", O_WRONLY)); }, menu,
       "depreciation: read error: Bad file descriptor\n"},
      // Its reader stays open in the program, so a wait for input would never end.
      {"standard input the writing end of a pipe", [] { replaceStandardInput(pipeEnd(1)); }, menu,
       "depreciation: read error: Bad file descriptor\n"},
      // Nothing is written after the failed read, not even the line end that the end of
      // input gets, and only the read is reported.
      {"a terminal gone in the middle of the dialogue", [] { terminalThatGoesAway("a 600\n"); },
       menu + pricePrompt + salvagePrompt, "depreciation: read error: Input/output error\n"},
      // The price is whole only once the next read says where it ends, and that read fails.
      {"a terminal gone inside a figure", [] { terminalThatGoesAway("a 600"); }, menu + pricePrompt,
       "depreciation: read error: Input/output error\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram("", "", {}, [&row] {
      // A program that waits for the input ends in half a minute, not at the runner's deadline.
      alarm(30);
      row.prepare();
    });
    EXPECT_PRED_FORMAT2(sameBytes, run.output, row.output);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, row.errors);
    EXPECT_EQ(run.exitStatus, 1);
  }
}

// A standard output that cannot be written is a write error at once, however it waits.
TEST(ProgramStreams, AStandardOutputThatCannotBeWrittenIsAWriteError)
{
  const struct {
    const char* name;
    std::function<void()> output;
  } cases[] = {
      // Its writer stays open in the program, so a wait for room would never end.
      {"the reading end of a pipe", [] { putInPlace(pipeEnd(0), STDOUT_FILENO); }},
      {"open only for reading", [] { putInPlace(open("/dev/null", O_RDONLY), STDOUT_FILENO); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram("a 600 60 3 c", "", {}, [&row] {
      alarm(30);
      row.output();
    });
    EXPECT_EQ(run.signal, 0);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, "depreciation: write error: Bad file descriptor\n");
    EXPECT_EQ(run.exitStatus, 1);
  }
}

// Puts a pipe that holds typed, and whose writing end the program itself keeps open, in place of
// standard input: a read past typed would wait for ever.
void pipeThatStaysOpen(const std::string& typed)
{
  int ends[2];
  if (pipe(ends) != 0 || write(ends[1], typed.data(), typed.size()) < 0) {
    _exit(127);
  }
  replaceStandardInput(ends[0]);
}

// A terminal whose slave has typed this and stays open in the program.
void terminalThatStaysOpen(const std::string& typed)
{
  (void)terminalThatTyped(typed);
}

// Once a write has failed nothing more is read: an input that stays open must not hold the
// program, which ends at once with the write's failure.
TEST(ProgramStreams, AFailedWriteEndsTheProgramWhateverTheInputHolds)
{
  const TemporaryFile limited("limited");
  const struct {
    const char* name;
    std::string outputPath;
    rlim_t sizeLimit;  // on the files the program writes; 0 for none
    std::function<void()> input;
    const char* errors;
  } cases[] = {
      {"the menu on a full device, a pipe open", "/dev/full", 0, [] { pipeThatStaysOpen(""); },
       "depreciation: write error: No space left on device\n"},
      {"the menu on a full device, a terminal open", "/dev/full", 0,
       [] { terminalThatStaysOpen(""); }, "depreciation: write error: No space left on device\n"},
      {"the price prompt past a size limit, a pipe open", limited.path(), menu.size(),
       [] { pipeThatStaysOpen("a "); }, "depreciation: write error: File too large\n"},
      {"the price prompt past a size limit, a terminal open", limited.path(), menu.size(),
       [] { terminalThatStaysOpen("a\n"); }, "depreciation: write error: File too large\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram("", row.outputPath, {}, [&row] {
      // A program that waits for the input ends in half a minute, not at the runner's deadline.
      alarm(30);
      if (row.sizeLimit != 0) {
        limitFileSizes(row.sizeLimit);
      }
      row.input();
    });
    EXPECT_FALSE(run.timedOut);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, row.errors);
    EXPECT_EQ(run.exitStatus, 1);
  }
}

// Starts a process that sends prefix, filler repeated count times, and suffix down a pipe;
// returns the pipe's reading end and the writer's process id.
int sendLongItem(const std::string& prefix, char filler, std::size_t count,
                 const std::string& suffix, pid_t& writer)
{
  int ends[2];
  if (pipe(ends) != 0) {
    return -1;
  }
  writer = fork();
  if (writer == 0) {
    close(ends[0]);
    const std::string block(1 << 16, filler);
    bool sent = write(ends[1], prefix.data(), prefix.size()) >= 0;
    for (std::size_t left = count; sent && left > 0;) {
      const std::size_t size = std::min(left, block.size());
      const ssize_t written = write(ends[1], block.data(), size);
      sent = written > 0;
      left -= sent ? static_cast<std::size_t>(written) : 0;
    }
    sent = sent && write(ends[1], suffix.data(), suffix.size()) >= 0;
    _exit(sent ? 0 : 1);
  }
  close(ends[1]);
  return ends[0];
}

// Runs the program with its address space limited, on input from a pipe.
ProgramRun runWithAddressSpace(rlim_t limit, int input)
{
  return runProgram("", "", {}, [limit, input] {
    const rlimit bound{limit, limit};
    if (setrlimit(RLIMIT_AS, &bound) != 0) {
      _exit(127);
    }
    replaceStandardInput(input);
  });
}

// Where the long item comes from: a pipe hands it over a pipe's buffer at a time, while one read
// of a file can fill the console's whole block.
enum class LongInput { pipe, file };

bool runsWithin(rlim_t limit, const std::string& prefix, char filler, std::size_t count,
                const std::string& suffix, const std::string& expected,
                LongInput from = LongInput::pipe)
{
  if (from == LongInput::file) {
    const TemporaryFile file("long-item", prefix + std::string(count, filler) + suffix);
    const ProgramRun run = runWithAddressSpace(limit, open(file.path().c_str(), O_RDONLY));
    return run.exitStatus == 0 && run.output == expected;
  }
  pid_t writer = -1;
  const int input = sendLongItem(prefix, filler, count, suffix, writer);
  const ProgramRun run = runWithAddressSpace(limit, input);
  close(input);
  waitpid(writer, nullptr, 0);
  return run.exitStatus == 0 && run.output == expected;
}

// The smallest address space, to 64 KB, in which the program runs a short schedule.
rlim_t smallestAddressSpace(const std::string& expected)
{
  constexpr rlim_t step = rlim_t{64} * 1024;
  rlim_t fails = 0;
  rlim_t runs = rlim_t{1} << 30;
  while (runs - fails > step) {
    const rlim_t middle = fails + (runs - fails) / 2 / step * step;
    (runsWithin(middle, "a 600 60 3 c", ' ', 0, "", expected) ? runs : fails) = middle;
  }
  return runs;
}

// An item of 10^8 characters is read in the address space of a short schedule and 256 KB,
// from a pipe as from a file: the reader keeps a bounded part of any item.
TEST(ProgramStreams, ALongItemIsReadInBoundedMemory)
{
  if (addressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
  }
  const std::string schedule = menu + prompts + straightLine600 + menu;
  const rlim_t smallest = smallestAddressSpace(schedule);
  // The C library, the loader and the stack take a few MB, the console's block 64 KB: a
  // program that needs more than this keeps far more than its block.
  EXPECT_LE(smallest, rlim_t{16} << 20);
  const rlim_t limit = smallest + rlim_t{256} * 1024;
  constexpr std::size_t length = 100000000;
  // The expected tables worked out by hand: each long item stands for an ordinary figure.
  const struct {
    const char* name;
    std::string prefix;
    char filler;
    std::string suffix;
    std::string expected;
  } cases[] = {
      {"a price of 10^8 digits is too large", "a ", '1', " 600 60 3 c",
       menu + pricePrompt + priceTooLarge + salvagePrompt + termPrompt +
           schedule.substr(menu.size() + prompts.size())},
      {"a salvage value of 0. and zeros before a 1 is 0", "a 600 0.", '0', "1 3 c",
       menu + prompts + header + "1\t$200.00\t$400.00\n2\t$200.00\t$200.00\n3\t$200.00\t$0.00\n" +
           menu},
      {"a price with an exponent of 10^8 digits", "a 6e", '0', "2 60 3 c", schedule},
      // The exponent makes up for the zeros: the reader's bound on exponents is far beyond both.
      {"a salvage value of 0., zeros, 6 and an exponent of 10^8 + 2 is 60", "a 600 0.", '0',
       "6e100000002 3 c", schedule},
      {"a term of 10^8 digits", "a 600 60 ", '0', "3 c", schedule},
      {"a word of 10^8 letters is no number", "a ", 'x', " 600 60 3 c",
       menu + pricePrompt + priceNotANumber + salvagePrompt + termPrompt +
           schedule.substr(menu.size() + prompts.size())},
  };
  for (const LongInput from : {LongInput::pipe, LongInput::file}) {
    SCOPED_TRACE(from == LongInput::pipe ? "from a pipe" : "from a file");
    for (const auto& row : cases) {
      SCOPED_TRACE(row.name);
      EXPECT_TRUE(
          runsWithin(limit, row.prefix, row.filler, length, row.suffix, row.expected, from));
    }
  }
}

// Reads the first rows of the longest term, then closes the pipe: the program must end at
// once, whether SIGPIPE ends it or its failed write does.
TEST(ProgramStreams, AClosedPipeEndsTheLongestSchedule)
{
  for (const bool ignoreBrokenPipe : {false, true}) {
    SCOPED_TRACE(ignoreBrokenPipe ? "SIGPIPE ignored" : "SIGPIPE by default");
    RunningProgram program = startProgram(ignoreBrokenPipe);
    type(program, "a 2147483647 0 2147483647\n");
    ASSERT_TRUE(waitFor(program, header + "1\t$1.00\t$2147483646.00\n"));
    const int status = closeAndWait(program);
    if (ignoreBrokenPipe) {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 1);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    }
  }
}

// A standard input and output left non-blocking: the program waits for its input to come and
// for its output to be taken, and shows what it would on blocking ones. That it waits without
// spinning, the shim's count of its polls tells (AWaitForADescriptorWakesOnlyWhenItIsReady).
TEST(ProgramStreams, NonBlockingStreamsAreWaitedFor)
{
  // Long enough to fill the pipe many times over: 20000 rows of about 20 characters.
  const std::string typed = "a 20000 0 20000 c";
  const ProgramRun blocking = runProgram(typed);
  ASSERT_EQ(blocking.exitStatus, 0);
  RunningProgram program = startProgram(false, true);
  // The writer is late and the reader stalls.
  usleep(1000000);
  type(program, typed);
  usleep(1000000);
  ASSERT_TRUE(readToEnd(program));
  const int status = closeAndWait(program);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_PRED_FORMAT2(sameBytes, program.shown, blocking.output);
}

// In the child that becomes the program: a terminal in raw mode, its slave side the program's
// standard input and output, non-blocking, and its master side held by a typist of its own, a
// process of the program's group: it types first after a pause of a second, and the rest once
// the first is in; then it reads all that the program shows, after a second's pause.
void terminalWithALateTypist(const std::string& first, const std::string& rest)
{
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    _exit(127);
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);  // NOLINT(concurrency-mt-unsafe)
  termios raw{};
  if (slave < 0 || tcgetattr(slave, &raw) != 0) {
    _exit(127);
  }
  cfmakeraw(&raw);
  if (tcsetattr(slave, TCSANOW, &raw) != 0) {
    _exit(127);
  }
  const pid_t typist = fork();
  if (typist < 0) {
    _exit(127);
  }
  if (typist == 0) {
    close(slave);
    usleep(1000000);
    [[maybe_unused]] const ssize_t typedFirst = write(master, first.data(), first.size());
    usleep(100000);
    [[maybe_unused]] const ssize_t typedRest = write(master, rest.data(), rest.size());
    usleep(1000000);
    char shown[4096];
    while (read(master, shown, sizeof shown) > 0) {
    }
    _exit(0);
  }
  close(master);
  putInPlace(dup(slave), STDOUT_FILENO);
  putInPlace(slave, STDIN_FILENO);
  if (fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK) != 0) {
    _exit(127);
  }
}

// In the child: a pipe in place of standard input, non-blocking, whose writer types after a
// pause of a second.
void pipeWithALateTypist(const std::string& first, const std::string& rest)
{
  int ends[2];
  if (pipe(ends) != 0) {
    _exit(127);
  }
  const pid_t typist = fork();
  if (typist < 0) {
    _exit(127);
  }
  if (typist == 0) {
    close(ends[0]);
    usleep(1000000);
    [[maybe_unused]] const ssize_t typedFirst = write(ends[1], first.data(), first.size());
    [[maybe_unused]] const ssize_t typedRest = write(ends[1], rest.data(), rest.size());
    _exit(0);
  }
  close(ends[1]);
  replaceStandardInput(ends[0]);
  if (fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK) != 0) {
    _exit(127);
  }
}

// A non-blocking standard input or output, a terminal as a person has it or a pipe, that is not
// ready for a second: the program waits for it in one poll that wakes only once it is ready,
// never in polls that wake for nothing, whatever else the descriptor is ready for. Counted by
// the shim, so that no clock judges it.
TEST_F(ScriptedCalls, AWaitForADescriptorWakesOnlyWhenItIsReady)
{
  const struct {
    const char* name;
    std::function<void()> streams;
  } cases[] = {
      {"input typed late on a terminal", [] { terminalWithALateTypist("a 600 60 3\n", "c\n"); }},
      // Twenty thousand rows fill the terminal's buffer while the typist does not read, and the
      // c typed meanwhile makes the terminal ready for reading all the while.
      {"output read late on a terminal, input typed ahead",
       [] { terminalWithALateTypist("a 20000 0 20000\n", "c\n"); }},
      {"input written late into a pipe", [] { pipeWithALateTypist("a 600 60 3\n", "c\n"); }},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const TemporaryFile counts("poll-counts");
    const std::function<void()> shim = withShim({{"DEPRECIATION_SHIM_COUNTS", counts.path()}});
    const ProgramRun run = runProgram("", "", {}, [&shim, &row] {
      shim();
      row.streams();
    });
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, "");
    EXPECT_EQ(run.exitStatus, 0);
    std::istringstream counted(contentsOf(counts.path()));
    std::string pollsWord;
    std::string idleWord;
    int polls = 0;
    int idle = -1;
    counted >> pollsWord >> polls >> idleWord >> idle;
    EXPECT_EQ(pollsWord, "polls");
    EXPECT_EQ(idleWord, "idle");
    EXPECT_GE(polls, 1) << "the program never waited";
    EXPECT_EQ(idle, 0) << "polls that woke for nothing, of " << polls;
  }
}

// The longest sum-of-digits term: its digit sum, 2147483647 * 2147483648 / 2, is the price
// times 2^30, so year k takes (2147483648 - k) / 2^30 dollars, worked out by hand.
TEST(ProgramStreams, TheLongestSumOfDigitsTermStreamsItsFirstRows)
{
  // Ignored here, as a runner started in the background leaves it ignored for all that the test
  // starts: the program gets SIGINT's default all the same.
  const auto previous = std::signal(SIGINT, SIG_IGN);
  RunningProgram program = startProgram();
  (void)std::signal(SIGINT, previous);
  type(program, "b 2147483647 0 2147483647\n");
  ASSERT_TRUE(waitFor(program, header + "1\t$2.00\t$2147483645.00\n"
                                        "2\t$2.00\t$2147483643.00\n"
                                        "3\t$2.00\t$2147483641.00\n"));
  kill(program.pid, SIGINT);
  const int status = closeAndWait(program);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace
