// The console's number reader against libstdc++'s stream extraction, which it was built to match.
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <istream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_input.hpp"
#include "console/number_read.hpp"
#include "tests/support/fake_console.hpp"

namespace {

// Drops what is left of the item and stops before the blank that ends it, so that the blank still
// counts as unread when agree compares the two readers.
void discardItem(std::istream& input)
{
  while (input.peek() != std::istream::traits_type::eof() && !isBlank(input.peek())) {
    input.ignore();
  }
}

// The reading the console did with stream extraction: a failed extraction leaves the largest
// value, with its sign, for a number out of range, and 0 for an item that is not a number.
template <typename Number, typename Wide>
NumberRead extract(std::istream& input, Number& number)
{
  input >> std::ws;
  if (input.peek() == std::istream::traits_type::eof()) {
    return NumberRead::noItem;
  }
  // For terms Wide is long long, so 2147483648 is extracted whole and the range of Number is
  // checked afterwards; for amounts both types are double.
  Wide wide = 0;
  const bool extracted = static_cast<bool>(input >> wide);
  // Drops the failure bit, since a failed stream would give discardItem no characters to peek at,
  // and keeps the end-of-file bit.
  input.clear(input.rdstate() & std::ios_base::eofbit);
  // The limit values alone don't prove an overflow: 1.7976931348623157e308 extracts successfully
  // as the largest double. Hence the tests below look at extracted as well.
  const bool outOfRange =
      wide == std::numeric_limits<Wide>::max() || wide == std::numeric_limits<Wide>::lowest();
  if (!extracted && !outOfRange) {
    discardItem(input);
    return NumberRead::notANumber;
  }
  // A double can't exceed its own maximum, so 1e400 is recognised by the failed extraction with a
  // positive value. A term of 2147483648 extracts well and is caught by the first comparison.
  if (wide > static_cast<Wide>(std::numeric_limits<Number>::max()) || (!extracted && wide > 0)) {
    return NumberRead::tooLarge;
  }
  // A number too far below zero is found, not refused, and is raised to the lowest value:
  // -2147483649 gives -2147483648, and -1e400 gives the lowest double.
  number = wide < static_cast<Wide>(std::numeric_limits<Number>::lowest())
               ? std::numeric_limits<Number>::lowest()
               : static_cast<Number>(wide);
  return NumberRead::found;
}

// True where the item's mantissa has a minus and a digit that is not zero: the console reads
// it as negative however small, where extraction gives -0.
bool negativeBeyondZero(const std::string& item)
{
  std::size_t at = item.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string::npos || item[at] != '-') {
    return false;
  }
  bool point = false;
  for (++at; at < item.size(); ++at) {
    const char next = item[at];
    if (next == '.' && !point) {
      point = true;
    } else if (next < '0' || next > '9') {
      // A second point, an exponent or any other character ends the mantissa with nothing but
      // zeros seen, so -0e5 is not negative here, while -1e-400 has already returned true at its
      // 1.
      return false;
    } else if (next != '0') {
      return true;
    }
  }
  return false;
}

// Takes everything the stream still holds, so it has to come after the extraction and leaves the
// stream empty.
std::string unreadPart(std::istream& input)
{
  input.clear();
  return {std::istreambuf_iterator<char>(input), {}};
}

// Bits tell -0.0 from 0.0, which == would call equal.
template <typename Number>
std::uint64_t bitsOf(Number number)
{
  if constexpr (std::is_same_v<Number, double>) {
    return std::bit_cast<std::uint64_t>(number);
  } else {
    return static_cast<std::uint64_t>(number);
  }
}

// Compares outcome, value to the bit and what is left unread; false after a reported mismatch.
template <typename Number, typename Wide>
bool agree(const std::string& item)
{
  openFakeConsole({item});
  Number scanned{};
  const NumberRead scannerOutcome = readNumber(scanned);

  std::istringstream byStream(item);
  Number extracted{};
  const NumberRead streamOutcome = extract<Number, Wide>(byStream, extracted);
  if constexpr (std::is_same_v<Number, double>) {
    // For -1e-400 the expected value becomes the negative double nearest to zero; -0 keeps its
    // extracted zero.
    if (streamOutcome == NumberRead::found && extracted == 0.0 && negativeBeyondZero(item)) {
      extracted = -std::numeric_limits<double>::denorm_min();
    }
  }

  // Values count only where a number was found, but the unread text must match after every
  // outcome, since the next read starts there.
  const bool same = scannerOutcome == streamOutcome &&
                    (scannerOutcome != NumberRead::found || bitsOf(scanned) == bitsOf(extracted)) &&
                    unreadInput() == unreadPart(byStream);
  if (!same) {
    ADD_FAILURE() << "[" << item.substr(0, 80) << "]: the scanner read " << scanned
                  << " as outcome " << static_cast<int>(scannerOutcome) << ", the stream "
                  << extracted << " as outcome " << static_cast<int>(streamOutcome);
  }
  return same;
}

bool builtWithLibstdcxx()
{
#if defined(__GLIBCXX__)
  return true;
#else
  return false;
#endif
}

// Items where the two could part: incomplete forms, limits, ties and items longer than the
// digits the scanner keeps.
std::vector<std::string> hardAmounts()
{
  const std::string tie = "9007199254740993";  // halfway between 2^53 and 2^53 + 2
  const std::string zeros(900, '0');
  // The long forms put the deciding digit far out: the tie followed by 900 zeros rounds to
  // 9007199254740992, and a 1 after them makes it 9007199254740994. Likewise 0., 900 zeros and
  // 1e902 make 10.
  return {"",
          "-",
          "+",
          ".",
          "-.",
          ".5",
          "5.",
          "-.5e-3",
          "+.e1",
          "e5",
          "1e",
          "1e+",
          "1e-x",
          "1E5",
          "1e5e",
          "1e5.5",
          "1.2.3",
          "00012.500",
          "0x1p4",
          "inf",
          "nan",
          "-inf",
          "1e400",
          "-1e400",
          "1e-400",
          "-1e-400",
          "-0",
          "4.9e-324",
          "2.4703282292062327e-324",
          "2.4703282292062328e-324",
          "1.7976931348623157e308",
          "1.7976931348623158e308",
          "1.7976931348623159e308",
          "123abc",
          "12e3x 4",
          tie,
          tie + "." + zeros,
          tie + "." + zeros + "1",
          "0." + zeros + "1e902",
          "0." + std::string(100000, '0') + "1e100001",
          std::string(100000, '9'),
          "1e" + std::string(100000, '0') + "5",
          "1e-" + std::string(100000, '9'),
          "0.0000000000000000000000000000000000000000001e43",
          "123456789012345",
          "1234567890123456",
          "0.000000000000001234567890123456789",
          "123456789012345e22",
          "123456789012345e23",
          "123456789012345e-22",
          "123456789012345e-23",
          "1e22",
          "1e23",
          "8.5e-22",
          "-999999.99"};
}

std::vector<std::string> hardTerms()
{
  // Whole-number extraction stops at the first character that can't continue it: 3.5 gives 3 and
  // leaves .5 unread, and 0x10 gives 0 and leaves x10.
  return {"",
          "-",
          "+",
          "3",
          "-0",
          "007",
          "0x10",
          "3.5",
          "1e3",
          "2147483647",
          "2147483648",
          "-2147483648",
          "-2147483649",
          "99999999999999999999",
          "-99999999999999999999",
          "+-3",
          "12abc 4",
          std::string(100000, '9'),
          "-" + std::string(100000, '9')};
}

// Random items from the characters that matter, with a fixed seed so a failure can be rerun.
std::vector<std::string> randomItems()
{
  constexpr char alphabet[] = "0123456789000111999+-..eExabn \t";
  std::mt19937 random(20261221);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  std::uniform_int_distribution<std::size_t> length(0, 14);
  // The bounds are inclusive and sizeof counts the closing null, so subtracting 2 makes the tab
  // the last character drawn.
  std::uniform_int_distribution<std::size_t> character(0, sizeof alphabet - 2);
  std::vector<std::string> items(200000);
  for (std::string& item : items) {
    for (std::size_t left = length(random); left > 0; --left) {
      item.push_back(alphabet[character(random)]);
    }
  }
  return items;
}

// Stops at the tenth mismatch, so that one broken rule doesn't flood the report with random items;
// agree has already reported each one.
template <typename Number, typename Wide>
void expectAgreement(const std::vector<std::string>& items)
{
  int mismatches = 0;
  for (const std::string& item : items) {
    if (!agree<Number, Wide>(item) && ++mismatches == 10) {
      return;
    }
  }
}

TEST(NumberReadDifferential, AmountsOnHardItems)
{
  // The skip stands in the test's own body because GTEST_SKIP returns from the function that holds
  // it.
  if (!builtWithLibstdcxx()) {
    GTEST_SKIP() << "the reference is libstdc++'s extraction";
  }
  expectAgreement<double, double>(hardAmounts());
}

TEST(NumberReadDifferential, TermsOnHardItems)
{
  if (!builtWithLibstdcxx()) {
    GTEST_SKIP() << "the reference is libstdc++'s extraction";
  }
  expectAgreement<std::int32_t, long long>(hardTerms());
}

TEST(NumberReadDifferential, RandomItems)
{
  if (!builtWithLibstdcxx()) {
    GTEST_SKIP() << "the reference is libstdc++'s extraction";
  }
  const std::vector<std::string> items = randomItems();
  expectAgreement<double, double>(items);
  // The same items serve as terms, where points and exponents end the number early and test what
  // is left unread.
  expectAgreement<std::int32_t, long long>(items);
}

}  // namespace
