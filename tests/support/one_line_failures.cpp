// GoogleTest's report of a failure in one line, and only the first failure of each row of a
// table: a fault that breaks every row of a long table prints a line a row, never pages of them.
// DEPRECIATION_FULL_FAILURES=1 keeps GoogleTest's own report.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>

namespace {

// The most that a line shows of a failure's message.
constexpr std::size_t lineMax = 600;

// The row that a failure belongs to: its innermost SCOPED_TRACE, or "" outside any.
std::string rowOf(std::string_view message)
{
  constexpr std::string_view traces = "Google Test trace:\n";
  const std::size_t start = message.find(traces);
  if (start == std::string_view::npos) {
    return "";
  }
  std::string_view first = message.substr(start + traces.size());
  first = first.substr(0, first.find('\n'));
  // The trace's place in the source, then its text.
  const std::size_t text = first.find(": ");
  return std::string(text == std::string_view::npos ? first : first.substr(text + 2));
}

// The message without its traces, its lines joined by " | " without their indents, cut at
// lineMax.
std::string oneLine(std::string_view message)
{
  message = message.substr(0, message.find("Google Test trace:\n"));
  std::string line;
  bool lineStart = true;
  for (const char character : message) {
    if (character == '\n') {
      lineStart = true;
    } else if (!(lineStart && character == ' ')) {
      if (lineStart && !line.empty()) {
        line += " | ";
      }
      lineStart = false;
      line += character;
    }
    if (line.size() >= lineMax) {
      return line + "...";
    }
  }
  return line;
}

// GoogleTest's own printer for everything but a failure, which it prints in one line.
class OneLineFailures : public testing::TestEventListener {
 public:
  explicit OneLineFailures(testing::TestEventListener* defaultPrinter) : printer(defaultPrinter) {}
  ~OneLineFailures() override
  {
    delete printer;
  }
  OneLineFailures(const OneLineFailures&) = delete;
  OneLineFailures& operator=(const OneLineFailures&) = delete;
  OneLineFailures(OneLineFailures&&) = delete;
  OneLineFailures& operator=(OneLineFailures&&) = delete;

  void OnTestPartResult(const testing::TestPartResult& result) override
  {
    if (!result.failed()) {
      printer->OnTestPartResult(result);
      return;
    }
    const std::string row = rowOf(result.message());
    if (!rowsShown.insert(row).second) {
      return;  // the row has shown its first failure
    }
    std::printf("%s:%d: %s%s%s\n", result.file_name() == nullptr ? "?" : result.file_name(),
                result.line_number(), row.c_str(), row.empty() ? "" : ": ",
                oneLine(result.message()).c_str());
    (void)std::fflush(stdout);
  }
  void OnTestStart(const testing::TestInfo& test) override
  {
    rowsShown.clear();
    printer->OnTestStart(test);
  }
  void OnTestProgramStart(const testing::UnitTest& test) override
  {
    printer->OnTestProgramStart(test);
  }
  void OnTestIterationStart(const testing::UnitTest& test, int iteration) override
  {
    printer->OnTestIterationStart(test, iteration);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& test) override
  {
    printer->OnEnvironmentsSetUpStart(test);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& test) override
  {
    printer->OnEnvironmentsSetUpEnd(test);
  }
  // GoogleTest's printer takes a suite's start and end under either name, the old or the new.
  void OnTestSuiteStart(const testing::TestSuite& suite) override
  {
    printer->OnTestSuiteStart(suite);
  }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
  void OnTestCaseStart(const testing::TestCase& suite) override
  {
    printer->OnTestCaseStart(suite);
  }
  void OnTestCaseEnd(const testing::TestCase& suite) override
  {
    printer->OnTestCaseEnd(suite);
  }
#endif
  void OnTestDisabled(const testing::TestInfo& test) override
  {
    printer->OnTestDisabled(test);
  }
  void OnTestEnd(const testing::TestInfo& test) override
  {
    printer->OnTestEnd(test);
  }
  void OnTestSuiteEnd(const testing::TestSuite& suite) override
  {
    printer->OnTestSuiteEnd(suite);
  }
  void OnEnvironmentsTearDownStart(const testing::UnitTest& test) override
  {
    printer->OnEnvironmentsTearDownStart(test);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& test) override
  {
    printer->OnEnvironmentsTearDownEnd(test);
  }
  void OnTestIterationEnd(const testing::UnitTest& test, int iteration) override
  {
    printer->OnTestIterationEnd(test, iteration);
  }
  void OnTestProgramEnd(const testing::UnitTest& test) override
  {
    printer->OnTestProgramEnd(test);
  }

 private:
  testing::TestEventListener* printer;
  std::set<std::string> rowsShown;
};

// Put in place of GoogleTest's printer before its main runs the tests; GoogleTest owns it.
const bool installed = [] {
  const char* const full =
      std::getenv("DEPRECIATION_FULL_FAILURES");  // NOLINT(concurrency-mt-unsafe)
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  if ((full == nullptr || std::string_view(full) != "1") &&
      listeners.default_result_printer() != nullptr) {
    listeners.Append(new OneLineFailures(listeners.Release(listeners.default_result_printer())));
  }
  return true;
}();

}  // namespace
