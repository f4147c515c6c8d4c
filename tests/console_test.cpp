// The program at a console: prompts shown before each read, write errors, long schedules.
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>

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
