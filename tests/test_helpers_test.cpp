// The tests' own helpers, where a fault would hide the program's: the bounded report of a
// difference, the fake source's pieces and splits, the fake sink's cap and one-line check, and
// the in-process tests' deadline.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "console/console.hpp"
#include "console/console_input.hpp"
#include "dialogue/menu.hpp"
#include "tests/support/fake_console.hpp"
#include "tests/support/same_bytes.hpp"
#include "tests/support/test_deadline.hpp"

namespace {

TEST(SameBytes, ReportsTheFirstDifferenceInOneBoundedLine)
{
  const std::string megabyte(std::size_t{1} << 20, 'x');
  const struct {
    const char* name;
    std::string actual;
    std::string expected;
    std::string report;  // the report's end, after the expressions; "" where they are the same
  } cases[] = {
      {"the same bytes", megabyte, megabyte, ""},
      {"empty and empty", "", "", ""},
      {"a byte that differs", "MENU\n\ta.", "MENU\n\tb.",
       " (8 bytes) differs from expected (8 bytes) at byte 6: \"MENU\\n\\ta.\" where "
       "\"MENU\\n\\tb.\" was expected"},
      {"control bytes, DEL, a byte above ASCII and a backslash, escaped", "\x1f\x7f\x80\\a",
       "\x1f\x7f\x80\\b",
       " (5 bytes) differs from expected (5 bytes) at byte 4: \"\\x1f\\x7f\\x80\\\\a\" where "
       "\"\\x1f\\x7f\\x80\\\\b\" was expected"},
      // A quote inside a text could make its excerpt read as two texts.
      {"quotes, escaped", "x\" where \"y", "z",
       " (11 bytes) differs from expected (1 bytes) at byte 0: \"x\\\" where \\\"y\" where "
       "\"z\" was expected"},
      // The excerpt is the difference and the 40 bytes after it: the whole text, with no dots.
      {"an excerpt that ends at the text's end", std::string("x") + std::string(40, 'y'),
       std::string("z") + std::string(40, 'y'),
       std::string(" (41 bytes) differs from expected (41 bytes) at byte 0: \"x") +
           std::string(40, 'y') + std::string("\" where \"z") + std::string(40, 'y') +
           std::string("\" was expected")},
      // The excerpt starts at the text's second byte: the dots say that one byte came before it.
      {"an excerpt that starts at byte 1", std::string(41, 'y') + "x", std::string(41, 'y') + "z",
       std::string(" (42 bytes) differs from expected (42 bytes) at byte 41: ...\"") +
           std::string(40, 'y') + std::string("x\" where ...\"") + std::string(40, 'y') +
           std::string("z\" was expected")},
      {"one cut short", "MENU", "MENU\n",
       " (4 bytes) differs from expected (5 bytes) at byte 4: "
       "\"MENU\" where \"MENU\\n\" was expected"},
      {"a difference deep in a megabyte, shown with 40 bytes on either side",
       megabyte + "\x01" + megabyte, megabyte + "\r" + megabyte,
       " (2097153 bytes) differs from expected (2097153 bytes) at byte 1048576: ...\""
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\x01xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"..."
       " where "
       "...\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\\rxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
       "\"... was expected"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const testing::AssertionResult result =
        sameBytes("actual", "expected", row.actual, row.expected);
    EXPECT_EQ(static_cast<bool>(result), row.report.empty());
    if (!result) {
      EXPECT_EQ(result.message(), std::string("actual") + row.report);
    }
  }
}

// However much a runaway writes, the fake sink takes 16 MB and then fails.
TEST(FakeConsole, TheSinkFailsPastSixteenMegabytes)
{
  openFakeConsole({"a 1 0 2147483647"});
  menuLoop();
  EXPECT_EQ(consoleWriteError(), EFBIG);
  EXPECT_EQ(fakeOutput().size(), std::size_t{16} << 20);
}

// The blocks that the console reads from the fake source, each as the source handed it over.
std::vector<std::string> blocksRead()
{
  std::vector<std::string> blocks;
  while (refillInput()) {
    blocks.emplace_back(console.next, console.end);
    while (console.next != console.end) {
      takeInput();
    }
  }
  return blocks;
}

// Each read gives the next piece's size at most, from the first piece on and round again; the
// last read finds the end.
TEST(FakeConsole, TheSourceHandsOverItsPiecesInTurn)
{
  const struct {
    const char* name;
    FakeInput input;
    std::vector<std::string> blocks;
  } cases[] = {
      {"no pieces: all at once", {"abcdefgh"}, {"abcdefgh"}},
      {"pieces of 1 and 3", {"abcdefgh", {1, 3}}, {"a", "bcd", "e", "fgh"}},
      {"a first piece larger than the rest", {"abcdefgh", {5, 1}}, {"abcde", "f", "gh"}},
      {"a piece larger than what is left", {"abc", {2, 64}}, {"ab", "c"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    openFakeConsole(row.input);
    EXPECT_EQ(blocksRead(), row.blocks);
    EXPECT_EQ(fakeReads(), static_cast<int>(row.blocks.size()) + 1);
  }
}

// The splits that the tests run every dialogue through hand the input over as they are named.
TEST(FakeConsole, EachSplitHandsOverWhatItsNameSays)
{
  const std::string text(200, 'x');
  for (const InputSplit& split : inputSplits()) {
    SCOPED_TRACE(split.name);
    openFakeConsole({text, split.pieces});
    const std::vector<std::string> blocks = blocksRead();
    std::size_t largest = 0;
    std::size_t smallest = text.size();
    std::string all;
    for (const std::string& block : blocks) {
      largest = std::max(largest, block.size());
      smallest = std::min(smallest, block.size());
      all += block;
    }
    EXPECT_EQ(all, text);
    const std::string_view name = split.name;
    if (name == "whole") {
      EXPECT_EQ(blocks.size(), 1U);
    } else if (name == "a byte a read") {
      EXPECT_EQ(largest, 1U);
    } else {
      // Random pieces: of more than one size, none above the bound that the name gives.
      const std::size_t bound = name.ends_with(" 4") ? 4 : 40;
      EXPECT_LE(largest, bound);
      EXPECT_LT(smallest, largest);
    }
  }
}

// The 16 MB cap holds for each console opened, not for all of them together: a test run
// twice in one process writes as much the second time.
TEST(FakeConsole, TheCapIsCountedAfreshForEachConsole)
{
  const std::string nearlyAll((std::size_t{16} << 20) - 10, 'x');
  for (int opening = 0; opening < 3; ++opening) {
    SCOPED_TRACE(opening);
    openFakeConsole({""});
    writeText(nearlyAll);
    writeText("MENU\n");
    EXPECT_FALSE(consoleFailed());
    EXPECT_EQ(fakeOutput().size(), nearlyAll.size() + 5);
  }
}

// What each write of the console must be: a line with its line end, or a prompt without one.
TEST(FakeConsole, OneLineOrPromptIsTold)
{
  const struct {
    const char* text;
    bool oneLineOrPrompt;
  } cases[] = {
      {"MENU\n", true},
      {"Enter the purchase price of the asset: $", true},
      {"\n", true},
      {"", true},
      {"1\t$180.00\t$420.00\nMENU\n", false},
      {"MENU\nEnter", false},
      {"\n\n", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(isOneLineOrPrompt(row.text), row.oneLineOrPrompt);
  }
}

// Every in-process test runs under both deadlines: its processor time, which ends a spin, and the
// clock's, which ends a wait.
TEST(TestDeadline, EveryTestRunsUnderBothDeadlines)
{
  const double processorLeft = processorSecondsLeft();
  EXPECT_GT(processorLeft, 0.0);
  // The timer counts in the kernel's ticks, and may round the time given up by one.
  EXPECT_LE(processorLeft, double{testProcessorSeconds} + 1);
  const unsigned left = alarm(0);
  alarm(left);
  EXPECT_GT(left, 0U);
  EXPECT_LE(left, testWaitSeconds);
}

// A spin ends once it has used its processor time, with SIGPROF.
TEST(TestDeadlineDeathTest, ASpinEndsAtItsProcessorTime)
{
  EXPECT_EXIT(
      {
        // A spin not ended by its processor time dies by the clock, and fails the test.
        alarm(60);
        allowProcessorSeconds(1);
        volatile unsigned long spins = 0;
        for (;;) {
          spins = spins + 1;
        }
      },
      testing::KilledBySignal(SIGPROF), "");
}

}  // namespace
