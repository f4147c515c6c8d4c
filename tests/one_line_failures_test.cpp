// The one-line failure report, on a test program whose tests fail on purpose: every failure a
// line, whole up to its bound, the first of each row alone, and GoogleTest's own report where
// DEPRECIATION_FULL_FAILURES=1 asks for it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

// The text with every digit run that follows the marker, up to the end that closes it, written
// as N; and, for a place in the examples' source, its folder left out.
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
    result += text.substr(done, start - done);
    result += (fromLineStart ? "examples.cpp:" : marker) + "N";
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

// The examples' output, run with the environment's settings given, with what changes from run
// to run or from checkout to checkout (the source's folder, the times) written as N.
std::string examplesOutput(const std::vector<std::string>& settings)
{
  const TemporaryFile output("examples-output");
  std::vector<std::string> command = {"env", "-u", "DEPRECIATION_FULL_FAILURES"};
  command.insert(command.end(), settings.begin(), settings.end());
  command.insert(command.end(), {EXAMPLES_PATH, "--gtest_color=no"});
  const std::string& path = output.path();
  const ChildEnd end = waitForChild(
      startChild(command, [&path] { putInPlace(open(path.c_str(), O_WRONLY), STDOUT_FILENO); }),
      20);
  EXPECT_FALSE(end.timedOut);
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 1);
  return withoutPlacesAndTimes(contentsOf(path));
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
      run("EachRowShowsItsFirstFailureAlone") + failure("first row", "the row's first failure") +
      failure("second row", "the row's first failure") +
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

// DEPRECIATION_FULL_FAILURES=1 gives GoogleTest's own report, traces and all.
TEST(OneLineFailures, FullFailuresKeepGoogleTestsReport)
{
  const std::string text = examplesOutput({"DEPRECIATION_FULL_FAILURES=1"});
  EXPECT_NE(text.find("Google Test trace:\n"), std::string::npos);
  EXPECT_NE(text.find("examples.cpp:N: Failure\nFailed\nuntraced\n"), std::string::npos);
}

}  // namespace
