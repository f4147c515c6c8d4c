// The one-line failure report, on a test program whose tests fail on purpose: every failure a
// line, whole up to its bound, the first of each row alone, and GoogleTest's own report where
// DEPRECIATION_FULL_FAILURES=1 asks for it.
#include <charconv>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

// True where line number of the examples' source is a failure's own: it holds ADD_FAILURE.
bool isFailureLine(std::string_view number)
{
  std::ifstream source(EXAMPLES_SOURCE);
  int wanted = 0;
  std::from_chars(number.data(), number.data() + number.size(), wanted);
  int at = 0;
  for (std::string line; std::getline(source, line);) {
    if (++at == wanted) {
      return line.find("ADD_FAILURE") != std::string::npos;
    }
  }
  return false;
}

// The text with every digit run that follows the marker, up to the end that closes it, written
// as N; and, for a place in the examples' source, its folder left out, and its number written as
// N only where it is the line of a failure there.
std::string withNumbersAfter(const std::string& text, const std::string& marker, char close,
                             bool fromLineStart)
{
  std::string result;
  std::size_t done = 0;
  for (std::size_t found = text.find(marker); found != std::string::npos;
       found = text.find(marker, found + 1)) {
    std::size_t digits = found + marker.size();
    std::size_t last = digits;
    while (last < text.size() && text[last] >= '0' && text[last] <= '9') {
      ++last;
    }
    if (last == digits || last == text.size() || text[last] != close) {
      continue;
    }
    std::size_t start = found;
    if (fromLineStart) {
      while (start > done && text[start - 1] != '\n' && text[start - 1] != ' ') {
        --start;
      }
    }
    const std::string number = text.substr(digits, last - digits);
    result += text.substr(done, start - done);
    result += fromLineStart ? "examples.cpp:" : marker;
    result += !fromLineStart || isFailureLine(number) ? std::string("N") : number;
    done = last;
  }
  return result + text.substr(done);
}

// What changes from run to run or from checkout to checkout: the source's folder and line
// numbers, and the times.
std::string withoutPlacesAndTimes(const std::string& text)
{
  return withNumbersAfter(withNumbersAfter(text, "one_line_failures_examples.cpp:", ':', true), "(",
                          ' ', false);
}

// How a run of the examples ended, and what it wrote, with what changes from run to run or
// from checkout to checkout (the source's folder, the times) written as N.
struct ExamplesRun {
  std::string output;
  int status = 0;
};

// Runs the examples with the environment's settings and the arguments given, its output into a
// pipe, as a terminal or a log reader takes it.
ExamplesRun runExamples(const std::vector<std::string>& settings,
                        const std::vector<std::string>& arguments)
{
  std::vector<std::string> command = {"env", "-u", "DEPRECIATION_FULL_FAILURES"};
  command.insert(command.end(), settings.begin(), settings.end());
  command.insert(command.end(), {EXAMPLES_PATH, "--gtest_color=no"});
  command.insert(command.end(), arguments.begin(), arguments.end());
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  const pid_t child = startChild(command, [&ends] {
    close(ends[0]);
    putInPlace(ends[1], STDOUT_FILENO);
  });
  close(ends[1]);
  std::string text;
  char block[4096];
  for (ssize_t count = 0; (count = read(ends[0], block, sizeof block)) > 0;) {
    text.append(block, static_cast<std::size_t>(count));
  }
  close(ends[0]);
  const ChildEnd end = waitForChild(child, 20);
  EXPECT_FALSE(end.timedOut);
  return {withoutPlacesAndTimes(text), end.status};
}

// The output of the examples' suite that fails on purpose, which ends with status 1.
std::string examplesOutput(const std::vector<std::string>& settings)
{
  const ExamplesRun run = runExamples(settings, {"--gtest_filter=Examples.*"});
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 1);
  return run.output;
}

// What the examples write from their first test's start on, before which GoogleTest's main
// names its own source; read off a run and checked line by line against the examples.
std::string fromFirstTest(const std::string& text)
{
  const std::size_t start = text.find("[ RUN      ]");
  return start == std::string::npos ? text : text.substr(start);
}

// A failure's line: its place, its row where it has one, and its message in one line.
std::string failure(const std::string& row, const std::string& message)
{
  return "examples.cpp:N: " + (row.empty() ? "" : row + ": ") + "Failed | " + message + "\n";
}

std::string run(const std::string& test)
{
  return "[ RUN      ] Examples." + test + "\n";
}

std::string failed(const std::string& test)
{
  return "[  FAILED  ] Examples." + test + " (N ms)\n";
}

TEST(OneLineFailures, EveryFailureALineAndEveryRowItsFirst)
{
  // A line is cut once it holds 600 characters: "Failed | " and 591 of the b's.
  const std::string expected =
      run("AMessageLongerThanAShortLineIsShownWhole") + failure("", std::string(100, 'a')) +
      failed("AMessageLongerThanAShortLineIsShownWhole") + run("AMessageLongerThanTheLineIsCut") +
      failure("", std::string(591, 'b') + "...") + failed("AMessageLongerThanTheLineIsCut") +
      run("EachRowShowsItsFirstFailureAlone") + failure("price: 600", "the row's first failure") +
      failure("salvage: 600", "the row's first failure") +
      failed("EachRowShowsItsFirstFailureAlone") + run("AFailureOutsideAnyTrace") +
      failure("", "untraced") + failed("AFailureOutsideAnyTrace") +
      run("ALaterTestsFailureOutsideAnyTrace") + failure("", "untraced again") +
      failed("ALaterTestsFailureOutsideAnyTrace") + run("NestedTracesAndAMessageOfTwoLines") +
      failure("inner", "a message | over two lines") + failed("NestedTracesAndAMessageOfTwoLines") +
      run("Passes") +
      "[       OK ] Examples.Passes (N ms)\n"
      "[----------] 7 tests from Examples (N ms total)\n"
      "\n"
      "[----------] Global test environment tear-down\n"
      "[==========] 7 tests from 1 test suite ran. (N ms total)\n"
      "[  PASSED  ] 1 test.\n"
      "[  FAILED  ] 6 tests, listed below:\n"
      "[  FAILED  ] Examples.AMessageLongerThanAShortLineIsShownWhole\n"
      "[  FAILED  ] Examples.AMessageLongerThanTheLineIsCut\n"
      "[  FAILED  ] Examples.EachRowShowsItsFirstFailureAlone\n"
      "[  FAILED  ] Examples.AFailureOutsideAnyTrace\n"
      "[  FAILED  ] Examples.ALaterTestsFailureOutsideAnyTrace\n"
      "[  FAILED  ] Examples.NestedTracesAndAMessageOfTwoLines\n"
      "\n"
      " 6 FAILED TESTS\n";
  for (const auto& settings :
       {std::vector<std::string>{}, std::vector<std::string>{"DEPRECIATION_FULL_FAILURES=0"}}) {
    SCOPED_TRACE(settings.empty() ? "unset" : settings[0]);
    EXPECT_PRED_FORMAT2(sameBytes, fromFirstTest(examplesOutput(settings)), expected);
  }
}

// A failure's line is out before whatever comes next: here the test aborts right after it.
TEST(OneLineFailures, AFailureIsShownEvenWhenItsTestAborts)
{
  const ExamplesRun run = runExamples({}, {"--gtest_filter=Aborts.*"});
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGABRT) << run.status;
  const std::string line = failure("", "shown before the abort");
  EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
}

// DEPRECIATION_FULL_FAILURES=1 gives GoogleTest's own report, traces and all.
TEST(OneLineFailures, FullFailuresKeepGoogleTestsReport)
{
  const std::string text = examplesOutput({"DEPRECIATION_FULL_FAILURES=1"});
  EXPECT_NE(text.find("Google Test trace:\n"), std::string::npos);
  EXPECT_NE(text.find("examples.cpp:N: Failure\nFailed\nuntraced\n"), std::string::npos);
}

}  // namespace
