// The console in process, through its own reader and writer on a source and a sink of the
// test's: numbers read however the input is split, and reads and writes that fail, take little
// or are interrupted.
#include "console/console.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "console/number_read.hpp"
#include "dialogue/menu.hpp"
#include "tests/dialogue_cases.hpp"
#include "tests/dialogue_texts.hpp"
#include "tests/support/fake_console.hpp"
#include "tests/support/same_bytes.hpp"
#include "tests/support/test_deadline.hpp"

namespace {

template <typename Number>
struct ReadCase {
  std::string input;
  NumberRead outcome;
  Number number;       // the number read, where one was
  const char* unread;  // what the read leaves for the next one
};

// What the source has done for a read that has seen its needed characters, where it hands the
// input over in these pieces (none: a block a read): no read more than those take, and one more
// that finds the end where the read reached it.
struct SourceCalls {
  std::size_t handedOver = 0;
  int reads = 0;
};

SourceCalls sourceCallsFor(const std::vector<std::size_t>& pieces, std::size_t needed,
                           std::size_t size, bool toTheEnd)
{
  SourceCalls calls;
  while (calls.handedOver < needed) {
    const std::size_t piece = pieces.empty()
                                  ? consoleBlockSize
                                  : pieces[static_cast<std::size_t>(calls.reads) % pieces.size()];
    calls.handedOver += piece;
    ++calls.reads;
  }
  calls.handedOver = std::min(calls.handedOver, size);
  calls.reads += toTheEnd ? 1 : 0;
  return calls;
}

template <typename Number>
void expectReads(const std::vector<ReadCase<Number>>& cases)
{
  for (const InputSplit& split : inputSplits()) {
    SCOPED_TRACE(split.name);
    for (const ReadCase<Number>& row : cases) {
      SCOPED_TRACE(row.input.substr(0, 40));
      openFakeConsole({row.input, split.pieces});
      Number number{};
      EXPECT_EQ(readNumber(number), row.outcome);
      if (row.outcome == NumberRead::found) {
        EXPECT_EQ(number, row.number);
      }
      EXPECT_EQ(unreadInput(), row.unread);
      // The characters taken, and the one after them that ends the item, where there is one.
      const std::size_t unread = std::string_view(row.unread).size();
      const std::size_t seen = row.input.size() - unread + (unread == 0 ? 0 : 1);
      const SourceCalls calls = sourceCallsFor(split.pieces, seen, row.input.size(), unread == 0);
      EXPECT_EQ(fakeInputHandedOver(), calls.handedOver);
      EXPECT_EQ(fakeReads(), calls.reads);
      EXPECT_EQ(noItemLeft(), row.outcome == NumberRead::noItem);
      EXPECT_FALSE(consoleFailed());
    }
  }
}

// 2^-1022 - 2^-1075, written out in full: (2^53 - 1) * 5^1075 / 10^1075, by Python's integers.
std::string halfwayBelowSmallestNormal()
{
  return "0." + std::string(307, '0') +
         "2225073858507201136057409796709131975934819546351645648023426109724822222021"
         "0769455165295239081350879141491589130396211068700864386945946455276572074078"
         "2062174337998814106326732925355228688137214901298112245145188984905722230728"
         "5255133155755015914397476397983411801999323962548289017107081850690630666655"
         "9949382757725720157630626906633326475653000092458883164330377797918696120494"
         "9739037782970490505108060994073026293712895895000358379996720725430436028407"
         "8895771796150945516748243471030702609144621572289880258182545180325707018860"
         "8721131280795122334262883686223215037756666225039825343359745688844239002654"
         "9819838548794829220689472168983109969836584681402285424333066033985088644580"
         "4001034933970427567186443383770486037861622771738545623065874679014086723327"
         "63671875";
}

TEST(ConsoleReads, Amounts)
{
  constexpr double largest = std::numeric_limits<double>::max();
  constexpr double tiniest = std::numeric_limits<double>::denorm_min();
  // More digits than the converter keeps, so that a mark stands for the rest.
  const std::string ones(801, '1');
  const std::vector<ReadCase<double>> cases = {
      {"600\n", NumberRead::found, 600.0, "\n"},
      {"  \n\t 0.25 60", NumberRead::found, 0.25, " 60"},
      {"600abc", NumberRead::found, 600.0, "abc"},
      {"-5", NumberRead::found, -5.0, ""},
      {"+7.5e1", NumberRead::found, 75.0, ""},
      {"1e-400", NumberRead::found, 0.0, ""},
      // A negative amount too small for a double is still negative.
      {"-1e-400", NumberRead::found, -tiniest, ""},
      {"-2e-324", NumberRead::found, -tiniest, ""},
      {"-0.000e-999", NumberRead::found, 0.0, ""},
      // The longest texts the converter is given, with both signs and both exponent bounds,
      // and one digit longer.
      {std::string("-") + ones + "e-200000 x", NumberRead::found, -tiniest, " x"},
      {std::string("-") + ones + "1e-100000", NumberRead::found, -tiniest, ""},
      {std::string("+") + ones + "e-200000", NumberRead::found, 0.0, ""},
      {std::string("-") + ones + "e+200000", NumberRead::found, -largest, ""},
      {ones + "e100000", NumberRead::tooLarge, 0.0, ""},
      {std::string("-") + ones.substr(1) + "e-100000", NumberRead::found, -tiniest, ""},
      {"4.9e-324", NumberRead::found, std::numeric_limits<double>::denorm_min(), ""},
      // The halfway point between the largest subnormal and 2^-1022, whose 768 significant
      // digits must all be kept: it is a tie, and rounds to the even 2^-1022.
      {halfwayBelowSmallestNormal(), NumberRead::found, std::numeric_limits<double>::min(), ""},
      // A figure longer than the block, which two whole reads bring in: each refill asks for
      // all the room there is.
      {std::string(70000, '0') + "6 x", NumberRead::found, 6.0, " x"},
      // Blanks that fill two blocks but for two bytes: two reads that each fill all the room
      // bring the figure's first digit with the second, and a read one byte short would not.
      {std::string(131070, ' ') + "6 x", NumberRead::found, 6.0, " x"},
      // Exponents longer than any bound, which must not overflow on the way.
      {"1e99999999999999999999999 x", NumberRead::tooLarge, 0.0, " x"},
      {"1e-99999999999999999999999", NumberRead::found, 0.0, ""},
      // Exponents just past 2^63 / 10 and 2^63, each digit of which must keep the bound: a count
      // that wraps reads them as small.
      {"1e9999999999999999998 x", NumberRead::tooLarge, 0.0, " x"},
      {"1e-9999999999999999998", NumberRead::found, 0.0, ""},
      {"1e9223372036854775808 x", NumberRead::tooLarge, 0.0, " x"},
      {"1e18446744073709551617 x", NumberRead::tooLarge, 0.0, " x"},
      // Beyond the bound of the exponent handed to the converter, whose text must still fit.
      {std::string("-") + ones + "e-2000000", NumberRead::found, -tiniest, ""},
      {ones + "e+2000000", NumberRead::tooLarge, 0.0, ""},
      // One operation on exact doubles is correctly rounded only up to 15 digits and 10^22; the
      // compiler rounds these literals correctly, as Python's float() does.
      {"9514242627359937e4", NumberRead::found, 9514242627359937e4, ""},
      {"9768070884241057e-16", NumberRead::found, 9768070884241057e-16, ""},
      // Sixteen digits are past what one exact division converts: they round once, as the
      // literal does, never twice.
      {"953560491322407.1 ", NumberRead::found, 953560491322407.1, " "},
      {"-953560491322407.1\n", NumberRead::found, -953560491322407.1, "\n"},
      {"3e23", NumberRead::found, 3e23, ""},
      {"1e-23", NumberRead::found, 1e-23, ""},
      {"0x1p4", NumberRead::found, 0.0, "x1p4"},
      {"1e5.5", NumberRead::found, 1e5, ".5"},
      {"1.2.3", NumberRead::found, 1.2, ".3"},
      {"007.50", NumberRead::found, 7.5, ""},
      {"0.00125", NumberRead::found, 0.00125, ""},
      {"-.5e-1x", NumberRead::found, -0.05, "x"},
      {"1e x", NumberRead::notANumber, 0.0, " x"},
      // Blanks are the space and tab to carriage return; the characters beside them are not.
      {"abc\v60", NumberRead::notANumber, 0.0, "\v60"},
      {"abc\x0e"
       "60\x08 7",
       NumberRead::notANumber, 0.0, " 7"},
      {"\r\f\v6\x1f", NumberRead::found, 6.0, "\x1f"},
      {"1.7976931348623157e308", NumberRead::found, largest, ""},
      {"-1e400 x", NumberRead::found, -largest, " x"},
      {"1e400 x", NumberRead::tooLarge, 0.0, " x"},
      {"abc def", NumberRead::notANumber, 0.0, " def"},
      {"nan", NumberRead::notANumber, 0.0, ""},
      {"-inf\n", NumberRead::notANumber, 0.0, "\n"},
      {"$600 60", NumberRead::notANumber, 0.0, " 60"},
      {". 5", NumberRead::notANumber, 0.0, " 5"},
      {"1e+x 5", NumberRead::notANumber, 0.0, " 5"},
      {"", NumberRead::noItem, 0.0, ""},
      {" \r\n\t", NumberRead::noItem, 0.0, ""},
  };
  expectReads(cases);
}

TEST(ConsoleReads, WholeNumbers)
{
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  const std::vector<ReadCase<std::int32_t>> cases = {
      {"3\n", NumberRead::found, 3, "\n"},
      {"3.5\n", NumberRead::found, 3, ".5\n"},
      {"-0", NumberRead::found, 0, ""},
      {"+12", NumberRead::found, 12, ""},
      {"0x10", NumberRead::found, 0, "x10"},
      {"2147483647", NumberRead::found, std::numeric_limits<std::int32_t>::max(), ""},
      {"-2147483648", NumberRead::found, lowest, ""},
      {"-2147483649", NumberRead::found, lowest, ""},
      {"-99999999999999999999999 3", NumberRead::found, lowest, " 3"},
      {"2147483648 3", NumberRead::tooLarge, 0, " 3"},
      {"99999999999999999999999", NumberRead::tooLarge, 0, ""},
      {"three 3", NumberRead::notANumber, 0, " 3"},
      {"- 3", NumberRead::notANumber, 0, " 3"},
      {"", NumberRead::noItem, 0, ""},
  };
  expectReads(cases);
}
// What each of the 256 bytes is to the reader, a row of sixteen bytes a line: b a blank (the
// space, and tab to carriage return, as the "C" locale has them), d a digit, s a sign, p the
// point, e an exponent's marker, x anything else. Written out by hand from the ASCII table.
constexpr char byteClasses[] =
    "xxxxxxxxxbbbbbxx"   // 0x00
    "xxxxxxxxxxxxxxxx"   // 0x10
    "bxxxxxxxxxxsxspx"   // 0x20
    "ddddddddddxxxxxx"   // 0x30
    "xxxxxexxxxxxxxxx"   // 0x40
    "xxxxxxxxxxxxxxxx"   // 0x50
    "xxxxxexxxxxxxxxx"   // 0x60
    "xxxxxxxxxxxxxxxx"   // 0x70
    "xxxxxxxxxxxxxxxx"   // 0x80
    "xxxxxxxxxxxxxxxx"   // 0x90
    "xxxxxxxxxxxxxxxx"   // 0xa0
    "xxxxxxxxxxxxxxxx"   // 0xb0
    "xxxxxxxxxxxxxxxx"   // 0xc0
    "xxxxxxxxxxxxxxxx"   // 0xd0
    "xxxxxxxxxxxxxxxx"   // 0xe0
    "xxxxxxxxxxxxxxxx";  // 0xf0
static_assert(sizeof byteClasses == 257);

// What one read makes of an input with the byte in it.
template <typename Number>
struct ByteRead {
  std::string input;
  NumberRead outcome;
  Number number;
  std::string unread;
};

// One place that a byte can stand in, and what a read makes of it there, by its class and,
// for a digit or a sign, by the byte itself.
template <typename Number>
struct BytePlace {
  const char* name;
  ByteRead<Number> (*read)(char byteClass, unsigned char byte);
};

template <typename Number>
void expectEveryByte(const std::vector<BytePlace<Number>>& places)
{
  for (const BytePlace<Number>& place : places) {
    SCOPED_TRACE(place.name);
    for (unsigned byte = 0; byte < 256; ++byte) {
      SCOPED_TRACE("byte " + std::to_string(byte));
      const auto character = static_cast<unsigned char>(byte);
      const ByteRead<Number> expected = place.read(byteClasses[byte], character);
      for (const std::vector<std::size_t>& pieces : {std::vector<std::size_t>{}, {1}}) {
        openFakeConsole({expected.input, pieces});
        Number number{};
        EXPECT_EQ(readNumber(number), expected.outcome);
        if (expected.outcome == NumberRead::found) {
          EXPECT_EQ(number, expected.number);
        }
        EXPECT_EQ(unreadInput(), expected.unread);
      }
    }
  }
}

// The byte as a one-character string, and a digit's value.
std::string text(unsigned char byte)
{
  std::string one;
  one += static_cast<char>(byte);
  return one;
}

// The byte between two texts, joined by appending, which GCC 12 does not misjudge as it does a
// sum that begins with a literal.
std::string around(const char* before, unsigned char byte, const char* after)
{
  std::string joined(before);
  joined += static_cast<char>(byte);
  joined += after;
  return joined;
}

int digitOf(unsigned char byte)
{
  return byte - '0';
}

// 6 times 10 to the powers 1, 11, ..., 91, as the compiler reads the literals.
constexpr double sixTimesTenTo[] = {6e1, 6e11, 6e21, 6e31, 6e41, 6e51, 6e61, 6e71, 6e81, 6e91};

TEST(ConsoleReads, EveryByteInEveryPlaceOfAnAmount)
{
  const std::vector<BytePlace<double>> places = {
      {"before an amount",
       [](char byteClass, unsigned char byte) -> ByteRead<double> {
         const std::string input = around("", byte, "7 ");
         switch (byteClass) {
           case 'b':
             return {input, NumberRead::found, 7.0, " "};
           case 'd':
             return {input, NumberRead::found, 10.0 * digitOf(byte) + 7, " "};
           case 's':
             return {input, NumberRead::found, byte == '-' ? -7.0 : 7.0, " "};
           case 'p':
             return {input, NumberRead::found, 0.7, " "};
           default:
             return {input, NumberRead::notANumber, 0.0, " "};
         }
       }},
      {"inside an amount",
       [](char byteClass, unsigned char byte) -> ByteRead<double> {
         const std::string input = around("6", byte, "7 ");
         switch (byteClass) {
           case 'd':
             return {input, NumberRead::found, 607.0 + 10.0 * digitOf(byte), " "};
           case 'p':
             return {input, NumberRead::found, 6.7, " "};
           case 'e':
             return {input, NumberRead::found, 6e7, " "};
           default:
             return {input, NumberRead::found, 6.0, around("", byte, "7 ")};
         }
       }},
      {"after an amount, at the end of the input",
       [](char byteClass, unsigned char byte) -> ByteRead<double> {
         const std::string input = around("6", byte, "");
         switch (byteClass) {
           case 'd':
             return {input, NumberRead::found, 60.0 + digitOf(byte), ""};
           case 'p':
             return {input, NumberRead::found, 6.0, ""};
           case 'e':
             return {input, NumberRead::notANumber, 0.0, ""};
           default:
             return {input, NumberRead::found, 6.0, text(byte)};
         }
       }},
      {"in an exponent",
       [](char byteClass, unsigned char byte) -> ByteRead<double> {
         const std::string input = around("6e", byte, "1 ");
         switch (byteClass) {
           case 'd':
             return {input, NumberRead::found, sixTimesTenTo[digitOf(byte)], " "};
           case 's':
             return {input, NumberRead::found, byte == '-' ? 0.6 : 60.0, " "};
           case 'b':
             return {input, NumberRead::notANumber, 0.0, around("", byte, "1 ")};
           default:
             return {input, NumberRead::notANumber, 0.0, " "};
         }
       }},
  };
  expectEveryByte(places);
}

TEST(ConsoleReads, EveryByteInEveryPlaceOfATerm)
{
  const std::vector<BytePlace<std::int32_t>> places = {
      {"before a term",
       [](char byteClass, unsigned char byte) -> ByteRead<std::int32_t> {
         const std::string input = around("", byte, "7 ");
         switch (byteClass) {
           case 'b':
             return {input, NumberRead::found, 7, " "};
           case 'd':
             return {input, NumberRead::found, 10 * digitOf(byte) + 7, " "};
           case 's':
             return {input, NumberRead::found, byte == '-' ? -7 : 7, " "};
           default:
             return {input, NumberRead::notANumber, 0, " "};
         }
       }},
      {"inside a term",
       [](char byteClass, unsigned char byte) -> ByteRead<std::int32_t> {
         const std::string input = around("6", byte, "7 ");
         if (byteClass == 'd') {
           return {input, NumberRead::found, 607 + 10 * digitOf(byte), " "};
         }
         return {input, NumberRead::found, 6, around("", byte, "7 ")};
       }},
  };
  expectEveryByte(places);
}

// The menu's choice is the first byte that is not a blank, whatever it is.
TEST(ConsoleReads, EveryByteBeforeAChoice)
{
  for (unsigned byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE("byte " + std::to_string(byte));
    const auto character = static_cast<unsigned char>(byte);
    openFakeConsole({around("", character, "x")});
    char choice = 0;
    ASSERT_TRUE(readChoice(choice));
    EXPECT_EQ(static_cast<unsigned char>(choice), byteClasses[byte] == 'b' ? 'x' : character);
  }
}

// The first bytes of the input are read on only while they could begin a byte-order mark: a
// byte that cannot is taken at once, without waiting for the source's next.
TEST(ConsoleReads, AByteOrderMarkIsWaitedForOnlyWhileItCouldBeOne)
{
  const struct {
    const char* name;
    std::string input;
    char choice;
    int reads;  // calls of the source, a byte a call, up to the choice
  } cases[] = {
      {"its first byte, then another",
       "\xef"
       "x c",
       '\xef', 2},
      {"its first two bytes, then another",
       "\xef\xbb"
       "x c",
       '\xef', 3},
      {"the whole mark", byteOrderMark + "x c", 'x', 4},
      {"a byte that no mark begins with", "x c", 'x', 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    openFakeConsole({row.input, {1}});
    char choice = 0;
    ASSERT_TRUE(readChoice(choice));
    EXPECT_EQ(choice, row.choice);
    EXPECT_EQ(fakeReads(), row.reads);
  }
}

// The dialogue drives the console in the tests below: it reads and writes as the program does.
TEST(ConsoleWrites, EveryLineAndPromptIsOneWrite)
{
  openFakeConsole({"a 600 60 3 -1 c"});
  menuLoop();
  const std::vector<std::string> menuLines = {
      "MENU\n", "\ta. Calculate the depreciation of an asset using the straight line method\n",
      "\tb. Calculate the depreciation of an asset using the sum of digits method\n",
      "\tc. End program\n"};
  std::vector<std::string> expected = menuLines;
  for (const std::string& piece :
       {pricePrompt, salvagePrompt, termPrompt, header, std::string("1\t$180.00\t$420.00\n"),
        std::string("2\t$180.00\t$240.00\n"), std::string("3\t$180.00\t$60.00\n")}) {
    expected.push_back(piece);
  }
  // The -1 is two unrecognised choices, each shows the menu again.
  for (int menus = 0; menus < 3; ++menus) {
    expected.insert(expected.end(), menuLines.begin(), menuLines.end());
  }
  EXPECT_EQ(fakeWrites(), expected);
  EXPECT_EQ(fakeWriteCalls(), static_cast<int>(expected.size()));
}

TEST(ConsoleWrites, AFailedWriteEndsTheLongestScheduleAndIsReported)
{
  const std::string inputs[] = {"a 1 0 2147483647", "b 1 0 2147483647", std::string(1000, 'x')};
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    FakeOutput output;
    output.room = 10000;
    openFakeConsole({input}, output);
    menuLoop();
    EXPECT_EQ(consoleWriteError(), ENOSPC);
    EXPECT_TRUE(consoleFailed());
    EXPECT_EQ(fakeOutput().size(), 10000U);
  }
}

// Writes that fail, take nothing or are interrupted, each at a given call of the sink.
TEST(ConsoleWrites, FailuresAndInterruptions)
{
  const struct {
    const char* name;
    FakeOutput output;
    int error;             // what the console reports
    std::string expected;  // what the sink has taken by then
  } cases[] = {
      {"a failure in the middle of a line",
       {.takenMax = 3, .failingWrite = 2, .writeError = EIO},
       EIO,
       "MEN"},
      {"a failure at the first prompt", {.failingWrite = 5, .writeError = EPIPE}, EPIPE, menu},
      {"a write that takes nothing is a full disk", {.takenMax = 0}, ENOSPC, ""},
      // Errors numbered below and above EINTR are failures all the same, never tried again.
      {"EPERM", {.failingWrite = 1, .writeError = EPERM}, EPERM, ""},
      {"ESRCH", {.failingWrite = 1, .writeError = ESRCH}, ESRCH, ""},
      {"ENOSPC", {.failingWrite = 1, .writeError = ENOSPC}, ENOSPC, ""},
      {"an interrupted write is made again",
       {.failingWrite = 2, .writeError = EINTR},
       0,
       menu + prompts + straightLine600 + menu},
      {"an interrupted write in the middle of a line",
       {.takenMax = 5, .failingWrite = 3, .writeError = EINTR},
       0,
       menu + prompts + straightLine600 + menu},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    openFakeConsole({"a 600 60 3 c"}, row.output);
    menuLoop();
    EXPECT_EQ(consoleWriteError(), row.error);
    EXPECT_EQ(consoleReadError(), 0);
    EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), row.expected);
  }
}

// Reads that fail or are interrupted, each at a given call of the source: a failed read is
// the last, and nothing is written after it.
TEST(ConsoleReads, FailuresAndInterruptions)
{
  const struct {
    const char* name;
    std::string expected;
    FakeInput input;
    int error;  // what the console reports
    int reads;  // calls of the source in all
  } cases[] = {
      {"a failure at the first menu",
       menu,
       {.text = "a 600 60 3 c", .failingRead = 1, .readError = EIO},
       EIO,
       1},
      {"a failure inside the price",
       menu + pricePrompt,
       {.text = "a 600 60 3 c", .pieces = {4}, .failingRead = 2, .readError = EBADF},
       EBADF,
       2},
      {"a failure after a whole figure",
       menu + pricePrompt + salvagePrompt,
       {.text = "a 600\n", .failingRead = 2, .readError = EIO},
       EIO,
       2},
      {"a failure inside a word",
       menu + pricePrompt,
       {.text = "a abc 60 3 c", .pieces = {3}, .failingRead = 2, .readError = EIO},
       EIO,
       2},
      // Errors numbered below and above EINTR are failures all the same, never tried again.
      {"EPERM", menu, {.text = "a 600 60 3 c", .failingRead = 1, .readError = EPERM}, EPERM, 1},
      {"ESRCH", menu, {.text = "a 600 60 3 c", .failingRead = 1, .readError = ESRCH}, ESRCH, 1},
      {"EPIPE", menu, {.text = "a 600 60 3 c", .failingRead = 1, .readError = EPIPE}, EPIPE, 1},
      {"an interrupted read is made again",
       menu + prompts + straightLine600 + menu,
       {.text = "a 600 60 3 c", .pieces = {2}, .failingRead = 3, .readError = EINTR},
       0,
       7},
      // The input's first bytes could begin a byte-order mark, so the source is read on: a
      // failure there ends the dialogue before those bytes are taken, and nothing follows it.
      {"a failure after the first byte of a byte-order mark",
       menu,
       {.text = byteOrderMark + "c", .pieces = {1}, .failingRead = 2, .readError = EIO},
       EIO,
       2},
      {"a failure after two bytes of it",
       menu,
       {.text = byteOrderMark + "c", .pieces = {2}, .failingRead = 2, .readError = EIO},
       EIO,
       2},
      {"an interrupted read inside it is made again",
       menu,
       {.text = byteOrderMark + "c", .pieces = {1}, .failingRead = 2, .readError = EINTR},
       0,
       5},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    openFakeConsole(row.input);
    menuLoop();
    EXPECT_EQ(consoleReadError(), row.error);
    EXPECT_EQ(consoleWriteError(), 0);
    EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), row.expected);
    EXPECT_EQ(fakeReads(), row.reads);
    // A failed read is a failure, not the end of input.
    EXPECT_FALSE(noItemLeft());
  }
}

// The end of input is kept: the source is not asked again once it has said so.
TEST(ConsoleReads, TheEndOfInputStays)
{
  openFakeConsole({"a 600 60 3"});
  menuLoop();
  EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), menu + prompts + straightLine600 + menu);
  EXPECT_TRUE(noItemLeft());
  EXPECT_FALSE(consoleFailed());
  EXPECT_EQ(fakeReads(), 2);
}

// Whatever a dialogue left behind, the console opened again starts from nothing: no failure,
// no end, nothing unread, and a byte-order mark at its start skipped again.
TEST(ConsoleReads, OpeningOpensTheConsoleAfresh)
{
  const struct {
    const char* name;
    FakeInput input;
    FakeOutput output;
  } before[] = {
      {"a failed write", {.text = ""}, {.room = 0}},
      {"a failed read", {.text = "a 600", .failingRead = 1, .readError = EIO}, {}},
      {"a read failed inside a byte-order mark",
       {.text = byteOrderMark, .pieces = {1}, .failingRead = 2, .readError = EIO},
       {}},
      {"the end of input", {.text = "a 600 60 3"}, {}},
      {"input left unread", {.text = byteOrderMark + "x c 1 2 3"}, {}},
  };
  // Worked out by hand: 540 / 1 in one year.
  const std::string expected = menu + prompts + header + "1\t$540.00\t$60.00\n" + menu;
  for (const auto& row : before) {
    SCOPED_TRACE(row.name);
    openFakeConsole(row.input, row.output);
    menuLoop();
    openFakeConsole({byteOrderMark + "a 600 60 1 c"});
    EXPECT_FALSE(consoleFailed());
    EXPECT_FALSE(noItemLeft());
    menuLoop();
    EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), expected);
    EXPECT_EQ(consoleReadError(), 0);
    EXPECT_EQ(consoleWriteError(), 0);
    EXPECT_FALSE(noItemLeft());
  }
}

// A source that hands over a prefix, then more zeros than a 32-bit count of the point's moves
// can hold, then a suffix, without holding the zeros: a gigabyte of input in a few bytes.
struct ZerosInput {
  std::string_view prefix;
  std::size_t zeros = 0;
  std::string_view suffix;
};

ZerosInput zerosInput;

SourceRead readZeros(unsigned char* block, std::size_t size)
{
  std::size_t count = 0;
  if (!zerosInput.prefix.empty()) {
    count = std::min(size, zerosInput.prefix.size());
    std::copy_n(zerosInput.prefix.data(), count, block);
    zerosInput.prefix.remove_prefix(count);
  } else if (zerosInput.zeros != 0) {
    count = std::min(size, zerosInput.zeros);
    std::fill_n(block, count, '0');
    zerosInput.zeros -= count;
  } else {
    count = std::min(size, zerosInput.suffix.size());
    std::copy_n(zerosInput.suffix.data(), count, block);
    zerosInput.suffix.remove_prefix(count);
  }
  return {count, 0};
}

#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr bool optimisedPlainly = true;
#else
constexpr bool optimisedPlainly = false;
#endif

// A price of 0., more zeros than a count of 31 or 34 bits can hold, and 6 times a power of ten
// that makes up for them: 0.6 times 10^3, which a count bounded there reads as 0.6.
TEST(ConsoleReads, MoreZerosBeforeTheFirstDigitThanThirtyFourBitsCanCount)
{
  // Two gigabytes read a character at a time take seconds, and an unoptimised or instrumented
  // build's several times as long: this test has more processor time than the others. Sixteen
  // gigabytes more only where the build is plainly optimised.
  allowProcessorSeconds(150);
  std::vector<std::size_t> counts = {(std::size_t{1} << 31) + 5};
  if (optimisedPlainly) {
    counts.push_back((std::size_t{1} << 34) + 5);
  }
  for (const std::size_t zeros : counts) {
    SCOPED_TRACE(zeros);
    const std::string suffix = "6e" + std::to_string(zeros + 3) + " ";
    zerosInput = {"0.", zeros, suffix};
    openConsole(readZeros, takeAll);
    double amount = 0;
    ASSERT_EQ(readNumber(amount), NumberRead::found);
    EXPECT_EQ(amount, 600.0);
    EXPECT_EQ(zerosInput.zeros, 0U);
  }
}

}  // namespace
