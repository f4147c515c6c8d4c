// The tests' own helpers, where a fault would hide the program's: the bounded report of a
// difference, the fake sink's cap and the in-process tests' deadline.
#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "console/console.hpp"
#include "dialogue/menu.hpp"
#include "tests/same_bytes.hpp"
#include "tests/support/fake_console.hpp"

namespace {

TEST(SameBytes, ReportsTheFirstDifferenceInOneBoundedLine)
{
  const std::string megabyte(std::size_t{1} << 20, 'x');
  const struct {
    const char* name;
    std::string actual;
    std::string expected;
    const char* report;  // the report's end, after the expressions; "" where they are the same
  } cases[] = {
      {"the same bytes", megabyte, megabyte, ""},
      {"empty and empty", "", "", ""},
      {"a byte that differs", "MENU\n\ta.", "MENU\n\tb.",
       " (8 bytes) differs from expected (8 bytes) at byte 6: \"MENU\\n\\ta.\" where "
       "\"MENU\\n\\tb.\" was expected"},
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
    EXPECT_EQ(static_cast<bool>(result), *row.report == '\0');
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

// Every in-process test runs under the alarm that ends a spin.
TEST(TestDeadline, EveryTestRunsUnderAnAlarm)
{
  const unsigned left = alarm(0);
  alarm(left);
  EXPECT_GT(left, 0U);
  EXPECT_LE(left, 30U);
}

}  // namespace
