// The program at a console: prompts shown before each read, write errors, long schedules.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/dialogue_texts.hpp"
#include "tests/run_program.hpp"
#include "tests/running_program.hpp"

namespace {

// Types one answer at a time, and only once the prompt it answers is on screen: a prompt
// left in a buffer makes the wait run out.
TEST(Console, EveryPromptIsShownBeforeTheProgramWaits)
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

TEST(Console, AFullDiskIsAWriteError)
{
  const char* const inputs[] = {"c", "a 600 60 3 c", "b 1 0 2147483647"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    const ProgramRun run = runProgram(input, "/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.errors, "depreciation: write error: No space left on device\n");
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool addressSanitizer = false;
#endif

// A write that takes nothing and reports no error would be retried for ever; it is reported
// as a full disk instead. The alarm ends a program that loops.
TEST(Console, AWriteThatTakesNothingIsAWriteError)
{
  if (addressSanitizer) {
    GTEST_SKIP() << "the sanitizer's runtime must come before any preloaded library";
  }
  const ProgramRun run = runProgram("a 600 60 3 c", "", {}, [] {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the child that becomes the program has one thread.
    if (setenv("LD_PRELOAD", WRITE_NOTHING_SHIM, 1) != 0) {
      _exit(127);
    }
    alarm(10);
  });
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.errors, "depreciation: write error: No space left on device\n");
}

// Puts descriptor in place of standard input, in the child that becomes the program.
void replaceStandardInput(int descriptor)
{
  if (descriptor < 0 || dup2(descriptor, STDIN_FILENO) < 0) {
    _exit(127);
  }
  // Where the descriptor given was already standard input, it must stay open.
  if (descriptor != STDIN_FILENO) {
    close(descriptor);
  }
}

// A pseudo-terminal's master side whose slave has sent "a 600" and closed: once the line is
// read, the next read fails with EIO, as reads from a terminal that has gone away do.
void terminalThatGoesAway()
{
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    _exit(127);
  }
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);  // NOLINT(concurrency-mt-unsafe)
  const std::string typed = "a 600\n";
  if (slave < 0 || write(slave, typed.data(), typed.size()) < 0) {
    _exit(127);
  }
  close(slave);
  replaceStandardInput(master);
}

TEST(Console, AFailedReadIsAReadError)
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
      // Nothing is written after the failed read, not even the line end that the end of
      // input gets, and only the read is reported.
      {"a terminal gone in the middle of the dialogue", terminalThatGoesAway,
       menu + pricePrompt + salvagePrompt, "depreciation: read error: Input/output error\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram("", "", {}, row.prepare);
    EXPECT_EQ(run.output, row.output);
    EXPECT_EQ(run.errors, row.errors);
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

bool runsWithin(rlim_t limit, const std::string& prefix, char filler, std::size_t count,
                const std::string& suffix, const std::string& expected)
{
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

// An item of 10^8 characters is read in the address space of a short schedule and 256 KB:
// the reader keeps a bounded part of any item.
TEST(Console, ALongItemIsReadInBoundedMemory)
{
  if (addressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit here";
  }
  const std::string schedule = menu + prompts + header +
                               "1\t$180.00\t$420.00\n2\t$180.00\t$240.00\n3\t$180.00\t$60.00\n" +
                               menu;
  const rlim_t limit = smallestAddressSpace(schedule) + rlim_t{256} * 1024;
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
      {"a term of 10^8 digits", "a 600 60 ", '0', "3 c", schedule},
      {"a word of 10^8 letters is no number", "a ", 'x', " 600 60 3 c",
       menu + pricePrompt + priceNotANumber + salvagePrompt + termPrompt +
           schedule.substr(menu.size() + prompts.size())},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(runsWithin(limit, row.prefix, row.filler, length, row.suffix, row.expected));
  }
}

// Reads the first rows of the longest term, then closes the pipe: the program must end at
// once, whether SIGPIPE ends it or its failed write does.
TEST(Console, AClosedPipeEndsTheLongestSchedule)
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

// The longest sum-of-digits term: its digit sum, 2147483647 * 2147483648 / 2, is the price
// times 2^30, so year k takes (2147483648 - k) / 2^30 dollars, worked out by hand.
TEST(Console, TheLongestSumOfDigitsTermStreamsItsFirstRows)
{
  RunningProgram program = startProgram();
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
