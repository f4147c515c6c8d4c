// The dialogue run inside the test on in-memory streams: reading items, and a failing output.
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "dialogue/console.hpp"
#include "dialogue/menu.hpp"
#include "dialogue/number_read.hpp"
#include "tests/dialogue_texts.hpp"

namespace {

// Number is double for amounts and std::int32_t for terms. In rows whose outcome is not
// NumberRead::number, the number column is filler that expectReads never compares.
template <typename Number>
struct ReadCase {
  const char* input;
  NumberRead outcome;
  Number number;       // the number read, where one was
  const char* unread;  // what the read leaves for the next one
};

// Drains the stream, so it can be called once a row and only after the read under test. The
// iterators take raw characters where >> would skip blanks, so a leading " 60" or "\n" shows up
// exactly as it was left.
std::string unreadPart(std::istream& input)
{
  input.clear();
  return {std::istreambuf_iterator<char>(input), {}};
}

// Taking the array by reference lets the compiler deduce both Number and the row count from the
// table passed in.
template <typename Number, std::size_t size>
void expectReads(const ReadCase<Number> (&cases)[size])
{
  for (const ReadCase<Number>& row : cases) {
    SCOPED_TRACE(row.input);
    std::istringstream input(row.input);
    std::ostringstream output;
    // Binding anew for each row keeps a row that ran into the end of input from leaving the
    // console closed for the next one.
    bindConsole(input, output);
    Number number{};
    EXPECT_EQ(readNumber(number), row.outcome);
    if (row.outcome == NumberRead::number) {
      EXPECT_EQ(number, row.number);
    }
    EXPECT_EQ(unreadPart(input), row.unread);
    // By now unreadPart has cleared the stream's own flags, so a closed console here reflects what
    // the console itself remembers of the read.
    EXPECT_EQ(consoleOpen(), row.outcome != NumberRead::endOfInput);
  }
}

// A number stops at the first character that cannot continue it, so "600abc" leaves "abc"; a
// refused item is dropped up to the next blank, so "1e+x 5" leaves " 5". Out of range, the sign
// decides: 1e400 is too large, but -1e400 is read as the lowest double, which a caller can still
// refuse as negative.
TEST(ConsoleReads, Amounts)
{
  constexpr double largest = std::numeric_limits<double>::max();
  const ReadCase<double> cases[] = {
      {"600\n", NumberRead::number, 600.0, "\n"},
      {"  \n\t 0.25 60", NumberRead::number, 0.25, " 60"},
      {"600abc", NumberRead::number, 600.0, "abc"},
      {"-5", NumberRead::number, -5.0, ""},
      {"+7.5e1", NumberRead::number, 75.0, ""},
      {"1e-400", NumberRead::number, 0.0, ""},
      {"4.9e-324", NumberRead::number, std::numeric_limits<double>::denorm_min(), ""},
      {"0x1p4", NumberRead::number, 0.0, "x1p4"},
      {"1e5.5", NumberRead::number, 1e5, ".5"},
      {"-.5e-1x", NumberRead::number, -0.05, "x"},
      {"1e x", NumberRead::notANumber, 0.0, " x"},
      {"1.7976931348623157e308", NumberRead::number, largest, ""},
      {"-1e400 x", NumberRead::number, -largest, " x"},
      {"1e400 x", NumberRead::tooLarge, 0.0, " x"},
      {"abc def", NumberRead::notANumber, 0.0, " def"},
      {"nan", NumberRead::notANumber, 0.0, ""},
      {"-inf\n", NumberRead::notANumber, 0.0, "\n"},
      {"$600 60", NumberRead::notANumber, 0.0, " 60"},
      {". 5", NumberRead::notANumber, 0.0, " 5"},
      {"1e+x 5", NumberRead::notANumber, 0.0, " 5"},
      {"", NumberRead::endOfInput, 0.0, ""},
      {" \r\n\t", NumberRead::endOfInput, 0.0, ""},
  };
  expectReads(cases);
}

TEST(ConsoleReads, WholeNumbers)
{
  // Whole numbers below the range are held at this value, so -2147483649 still reads as a negative
  // number, while 2147483648, one above the range, is too large.
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  const ReadCase<std::int32_t> cases[] = {
      {"3\n", NumberRead::number, 3, "\n"},
      {"3.5\n", NumberRead::number, 3, ".5\n"},
      {"-0", NumberRead::number, 0, ""},
      {"+12", NumberRead::number, 12, ""},
      {"0x10", NumberRead::number, 0, "x10"},
      {"2147483647", NumberRead::number, std::numeric_limits<std::int32_t>::max(), ""},
      {"-2147483648", NumberRead::number, lowest, ""},
      {"-2147483649", NumberRead::number, lowest, ""},
      {"-99999999999999999999999 3", NumberRead::number, lowest, " 3"},
      {"2147483648 3", NumberRead::tooLarge, 0, " 3"},
      {"99999999999999999999999", NumberRead::tooLarge, 0, ""},
      {"three 3", NumberRead::notANumber, 0, " 3"},
      {"- 3", NumberRead::notANumber, 0, " 3"},
      {"", NumberRead::endOfInput, 0, ""},
  };
  expectReads(cases);
}

// Accepts a given number of characters, then fails every write as a full disk would.
class LimitedBuffer : public std::streambuf {
 public:
  explicit LimitedBuffer(std::size_t limit) : room_(limit) {}
  std::string written;

 protected:
  // No put area is ever set, so every character written arrives here singly and the limit is exact
  // to the character.
  int_type overflow(int_type character) override
  {
    // An end-of-file argument carries no character to store; not_eof answers with a value that
    // means success.
    if (traits_type::eq_int_type(character, traits_type::eof())) {
      return traits_type::not_eof(character);
    }
    if (room_ == 0) {
      // Set before reporting failure, because the test expects consoleWriteError() to return this
      // code.
      errno = ENOSPC;
      return traits_type::eof();
    }
    --room_;
    written.push_back(traits_type::to_char_type(character));
    return character;
  }

 private:
  std::size_t room_;
};

TEST(ConsoleWrites, AFailedWriteEndsTheLongestScheduleAndIsReported)
{
  // The first two would write over two billion rows if the failure did not stop the schedule; the
  // third would show 1001 menus of 169 characters, so its output fails during the 60th.
  const std::string inputs[] = {"a 1 0 2147483647", "b 1 0 2147483647", std::string(1000, 'x')};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    std::istringstream in(input);
    LimitedBuffer buffer(10000);
    std::ostream out(&buffer);
    bindConsole(in, out);
    menuLoop();
    EXPECT_EQ(consoleWriteError(), ENOSPC);
    EXPECT_FALSE(consoleOpen());
    EXPECT_EQ(buffer.written.size(), 10000U);
  }
}

TEST(ConsoleWrites, BindingOpensTheConsoleAfresh)
{
  // Empty input makes the first run end at its first menu and close the console, which the second
  // binding must undo.
  std::istringstream ended("");
  std::ostringstream first;
  bindConsole(ended, first);
  menuLoop();
  EXPECT_FALSE(consoleOpen());

  std::istringstream in("a 600 60 1 c");
  std::ostringstream second;
  bindConsole(in, second);
  EXPECT_TRUE(consoleOpen());
  menuLoop();
  EXPECT_EQ(second.str(), menu + prompts + header + "1\t$540.00\t$60.00\n" + menu);
  EXPECT_EQ(consoleWriteError(), 0);
}

// Keeps what is written between two flushes as one piece: each piece is what reaches the
// operating system in one write when the stream is standard output.
class FlushRecorder : public std::streambuf {
 public:
  // Text still pending when the run ends never gets here, so a missing last flush fails the
  // comparison.
  std::vector<std::string> pieces;

 protected:
  int_type overflow(int_type character) override
  {
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
      pending_.push_back(traits_type::to_char_type(character));
    }
    return traits_type::not_eof(character);
  }

  int sync() override
  {
    // An empty pending_ is recorded too, so a flush with nothing new to write would appear as an
    // extra piece.
    pieces.push_back(pending_);
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
};

TEST(ConsoleWrites, EveryLineAndPromptIsFlushedOnItsOwn)
{
  std::istringstream in("a 600 60 3 -1 c");
  FlushRecorder recorder;
  std::ostream out(&recorder);
  bindConsole(in, out);
  menuLoop();
  const std::vector<std::string> menuLines = {
      "MENU\n", "\ta. Calculate the depreciation of an asset using the straight line method\n",
      "\tb. Calculate the depreciation of an asset using the sum of digits method\n",
      "\tc. End program\n"};
  std::vector<std::string> expected = menuLines;
  // The rows are wrapped in std::string because a braced list in a range-for needs elements of one
  // type.
  for (const std::string& piece :
       {pricePrompt, salvagePrompt, termPrompt, header, std::string("1\t$180.00\t$420.00\n"),
        std::string("2\t$180.00\t$240.00\n"), std::string("3\t$180.00\t$60.00\n")}) {
    expected.push_back(piece);
  }
  // The -1 is two unrecognised choices, each shows the menu again.
  for (int menus = 0; menus < 3; ++menus) {
    expected.insert(expected.end(), menuLines.begin(), menuLines.end());
  }
  EXPECT_EQ(recorder.pieces, expected);
}

}  // namespace
