// The Windows line ends, built and tested on every system: each LF copied as CR LF, and a short
// write's bytes counted back to the text's, however the write is cut.
#include "console/windows_line_ends.hpp"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "tests/dialogue_cases.hpp"
#include "tests/dialogue_texts.hpp"
#include "tests/support/windows_lines.hpp"

namespace {

// Windows line ends, as the Windows program's standard output writes them; copies and counts
// worked by hand.
TEST(WindowsLineEnds, EachLineEndIsCopiedAsCarriageReturnAndLineFeed)
{
  const struct {
    const char* name;
    std::string text;
    bool lineFeedOwed;
    std::size_t size;
    std::string copy;
  } cases[] = {
      {"a line", "MENU\n", false, 64, "MENU\r\n"},
      {"a prompt", "Enter the term: ", false, 64, "Enter the term: "},
      {"line ends together", "a\n\nb\n", false, 64, "a\r\n\r\nb\r\n"},
      {"an owed line feed goes first, alone", "\nMENU\n", true, 64, "\nMENU\r\n"},
      {"an owed line feed is a leading one alone", "MENU\n", true, 64, "MENU\r\n"},
      {"no room for the whole line end", "ab\n", false, 3, "ab"},
      {"room for it just", "ab\n", false, 4, "ab\r\n"},
      {"no text", "", false, 4, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    char block[64];
    const std::size_t used = copyWithWindowsLineEnds(row.text, row.lineFeedOwed, block, row.size);
    EXPECT_EQ(std::string(block, used), row.copy);
  }
}

TEST(WindowsLineEnds, AShortWriteTakesTheBytesWrittenWhole)
{
  const struct {
    const char* name;
    std::string text;
    std::size_t written;
    std::size_t taken;
    bool lineFeedOwed;       // before the write
    bool lineFeedOwedAfter;  // after it
  } cases[] = {
      {"nothing written", "ab\ncd\n", 0, 0, false, false},
      {"up to a line end", "ab\ncd\n", 2, 2, false, false},
      {"its carriage return alone", "ab\ncd\n", 3, 2, false, true},
      {"the whole line end", "ab\ncd\n", 4, 3, false, false},
      {"all", "ab\ncd\n", 8, 6, false, false},
      {"an owed line feed not written", "\nx\n", 0, 0, true, true},
      {"an owed line feed written", "\nx\n", 1, 1, true, false},
      {"then another carriage return alone", "\nx\n", 3, 2, true, true},
      {"then all", "\nx\n", 4, 3, true, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    bool lineFeedOwed = row.lineFeedOwed;
    EXPECT_EQ(takenOfWindowsLineEnds(row.text, row.written, lineFeedOwed), row.taken);
    EXPECT_EQ(lineFeedOwed, row.lineFeedOwedAfter);
  }
}

// Every line that the program writes fits the Windows output's block with its CR LF, so that
// each goes in one write: the menu's longest, and a row of two of the largest amounts.
TEST(WindowsLineEnds, TheLongestLinesFitOneBlock)
{
  const std::string largestRow = "2147483647\t$-" + largestWritten + "\t$-" + largestWritten + "\n";
  for (const std::string& line :
       {std::string("\ta. Calculate the depreciation of an asset using the straight line method\n"),
        largestRow}) {
    SCOPED_TRACE(line.substr(0, 20));
    char block[windowsLineBlockSize];
    const std::size_t used = copyWithWindowsLineEnds(line, false, block, sizeof block);
    EXPECT_EQ(std::string(block, used), withWindowsLineEnds(line));
  }
}

// Written as the Windows program writes, into an output that takes at most a few bytes a write,
// the lines come out whole, each LF after one CR.
TEST(WindowsLineEnds, ShortWritesLoseNothingAndAddNothing)
{
  const std::string text = menu + pricePrompt + "\n\n" + straightLine600;
  const std::string expected = withWindowsLineEnds(text);
  for (std::size_t most = 1; most <= 9; ++most) {
    SCOPED_TRACE(most);
    std::string written;
    bool lineFeedOwed = false;
    std::string_view rest = text;
    // Each write passes at least one byte of the copy, so this many writes are enough; a write
    // that takes nothing of the text must not loop for ever.
    for (std::size_t writes = 0; !rest.empty() && writes <= 2 * text.size(); ++writes) {
      char block[windowsLineBlockSize];
      const std::size_t used = copyWithWindowsLineEnds(rest, lineFeedOwed, block, sizeof block);
      const std::size_t count = std::min(used, most);
      written.append(block, count);
      rest.remove_prefix(takenOfWindowsLineEnds(rest, count, lineFeedOwed));
    }
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
