// Reading the price, the salvage value and the term: numbers scanned where they lie in the input.
#include "console/number_read.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <version>

#include "console/console_input.hpp"
// The exact path below is exact only where arithmetic on doubles is carried out in double.
#include "console/double_arithmetic.hpp"

namespace {

// More significant digits than the 768 that the exact halfway point between two doubles can
// need; with a mark for any later digit that is not zero, they round as the whole item would.
constexpr int significantDigitsKept = 800;
// Far beyond any exponent that a double can use, yet small enough that sums cannot overflow.
constexpr std::int64_t exponentLimit = std::int64_t{1} << 50;
constexpr std::int64_t conversionExponentLimit = 100000;
// A sign, "0.", the digits, the mark, "e", the exponent's sign and digits, and the end.
constexpr std::size_t conversionTextMax = 1 + 2 + significantDigitsKept + 1 + 1 + 1 + 6 + 1;

bool isDigit(int character)
{
  return character >= '0' && character <= '9';
}

// Takes a plus or minus sign if one comes next; true for a minus.
bool takeSign()
{
  const int next = peekInput();
  if (next == '+' || next == '-') {
    takeInput();
    return next == '-';
  }
  return false;
}

std::int64_t boundedExponent(std::int64_t exponent)
{
  return std::clamp(exponent, -exponentLimit, exponentLimit);
}

// Whole numbers of this many digits are exact in a double.
constexpr int exactDigitsMax = 15;

// The digits of an amount as it is scanned, standing for 0.DIGITS times 10^pointExponent.
struct DecimalDigits {
  char significant[significantDigitsKept];  // from the first that is not zero, up to the limit
  int count = 0;
  std::int64_t leading = 0;     // the first exactDigitsMax of them, as a whole number
  bool nonZeroDropped = false;  // a digit past the limit is not zero
  std::int64_t pointExponent = 0;
  bool any = false;  // a digit, zero or not, was read
};

// Takes the digits before the point, the point and the digits after it, as far as they go.
void takeMantissa(DecimalDigits& digits)
{
  // Kept in locals through the runs, where the compiler can hold them in registers.
  int count = 0;
  std::int64_t leading = 0;
  bool nonZeroDropped = false;
  char* const significant = digits.significant;
  // Counted in 64 bits and bounded once, after the runs: no input is long enough to overflow it.
  std::int64_t pointExponent = 0;
  bool any = false;
  const auto keep = [&](int next) {
    if (count < exactDigitsMax) {
      leading = leading * 10 + (next - '0');
    }
    if (count < significantDigitsKept) {
      significant[count++] = static_cast<char>(next);
    } else if (next != '0') {
      nonZeroDropped = true;
    }
  };
  // Before the point a leading zero changes nothing, and every other digit moves the point.
  takeRun(isDigit, [&](int next) {
    any = true;
    if (count != 0 || next != '0') {
      ++pointExponent;
      keep(next);
    }
  });
  if (peekInput() == '.') {
    takeInput();
    // After the point a leading zero moves the point, and every other digit leaves it.
    takeRun(isDigit, [&](int next) {
      any = true;
      if (count == 0 && next == '0') {
        --pointExponent;
      } else {
        keep(next);
      }
    });
  }
  digits.count = count;
  digits.leading = leading;
  digits.nonZeroDropped = nonZeroDropped;
  digits.pointExponent = boundedExponent(pointExponent);
  digits.any = any;
}

// Takes an exponent's sign and digits after its e; false when it has no digit.
bool takeExponent(std::int64_t& exponent)
{
  const bool negative = takeSign();
  bool any = false;
  takeRun(isDigit, [&exponent, &any](int next) {
    any = true;
    exponent = boundedExponent(exponent * 10 + (next - '0'));
  });
  if (negative) {
    exponent = -exponent;
  }
  return any;
}

// One more than the largest term: enough to tell every term from one too large.
constexpr std::int64_t beyondLargestTerm =
    std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

// The powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int exactPowerMax = 22;

// The value of a few digits times a small power of ten, without the general conversion, for
// speed alone (the exact conversion, in bench/RESULTS.md's ledger). Why it is right: at most 15
// digits make a whole number below 2^53, and every power of ten up to 10^22 is a double, so both
// operands are exact, and IEEE arithmetic rounds the one product or quotient of two exact doubles
// correctly, as the whole text would round. double_arithmetic.hpp refuses a build that would round
// it twice. False when the amount needs the general conversion.
bool convertExactly(const DecimalDigits& digits, std::int64_t exponent, double& value)
{
  if (digits.count > exactDigitsMax || digits.nonZeroDropped) {
    return false;
  }
  const std::int64_t power = digits.pointExponent + exponent - digits.count;
  if (power < -exactPowerMax || power > exactPowerMax) {
    return false;
  }
  const auto exact = static_cast<double>(digits.leading);
  value = power >= 0 ? exact * exactPowersOfTen[power] : exact / exactPowersOfTen[-power];
  return true;
}

// The standard library's correctly rounded conversion of 0.DIGITSeN, from text to end.
double convertText(const char* text, const char* end, std::int64_t power)
{
#if defined(__cpp_lib_to_chars)
  // Where the library declares it complete, from_chars is correctly rounded on every C runtime,
  // unlike some runtimes' strtod (mingw-w64's misreads long mantissas just below a power of 2).
  double value = 0.0;
  if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
    // The first kept digit is not zero, so the value lies between 10^(power - 1) and 10^power:
    // out of range above the largest double, or below half the smallest, which is zero.
    value = power > 0 ? HUGE_VAL : 0.0;
    return *text == '-' ? -value : value;
  }
  return value;
#else
  // libc++ has no floating-point from_chars; glibc's and the BSDs' strtod round correctly.
  // The program never leaves the "C" locale, so strtod reads the point as the decimal point.
  (void)end;
  (void)power;
  return std::strtod(text, nullptr);
#endif
}

// The value of the kept digits, correctly rounded.
double convertDigits(const DecimalDigits& digits, bool negative, std::int64_t exponent)
{
  double value = 0.0;
  if (convertExactly(digits, exponent, value)) {
    return negative ? -value : value;
  }
  // Zeroed, so that no byte of the stack ever reaches the conversion: a text cut short would
  // read as a shorter number, the same on every run.
  char text[conversionTextMax] = {};
  char* end = text;
  if (negative) {
    *end++ = '-';
  }
  *end++ = '0';
  *end++ = '.';
  for (int digit = 0; digit < digits.count; ++digit) {
    *end++ = digits.significant[digit];
  }
  if (digits.nonZeroDropped) {
    *end++ = '1';
  }
  *end++ = 'e';
  // Beyond this bound every value is already infinite or zero.
  const std::int64_t power = std::clamp(digits.pointExponent + exponent, -conversionExponentLimit,
                                        conversionExponentLimit);
  end = std::to_chars(end, text + conversionTextMax - 1, power).ptr;
  *end = '\0';
  return convertText(text, end, power);
}

// Reads the amount at the start of an item: a sign, digits, a point and digits, and an
// exponent, read as far as they go.
NumberRead readAmount(double& figure)
{
  const bool negative = takeSign();
  DecimalDigits digits;
  takeMantissa(digits);
  std::int64_t exponent = 0;
  bool complete = digits.any;
  if (complete && (peekInput() == 'e' || peekInput() == 'E')) {
    takeInput();
    complete = takeExponent(exponent);
  }
  if (!complete) {
    discardItem();
    return NumberRead::notANumber;
  }
  const double amount =
      digits.count == 0 ? (negative ? -0.0 : 0.0) : convertDigits(digits, negative, exponent);
  if (std::isinf(amount)) {
    if (!negative) {
      return NumberRead::tooLarge;
    }
    // A negative amount of any size is answered as negative.
    figure = std::numeric_limits<double>::lowest();
    return NumberRead::found;
  }
  if (negative && digits.count != 0 && amount == 0.0) {
    // A minus and a digit that is not zero make a negative amount, however small: it is
    // answered as negative, not taken as a price of nothing.
    figure = -std::numeric_limits<double>::denorm_min();
    return NumberRead::found;
  }
  figure = amount;
  return NumberRead::found;
}

// Reads the term at the start of an item: a sign and digits, read as far as they go.
NumberRead readTerm(std::int32_t& figure)
{
  const bool negative = takeSign();
  std::int64_t magnitude = 0;
  bool any = false;
  takeRun(isDigit, [&magnitude, &any](int next) {
    any = true;
    magnitude = std::min(magnitude * 10 + (next - '0'), beyondLargestTerm);
  });
  if (!any) {
    discardItem();
    return NumberRead::notANumber;
  }
  if (negative) {
    // A negative term of any size is answered as negative; -2^31 is the lowest there is.
    figure = static_cast<std::int32_t>(-magnitude);
    return NumberRead::found;
  }
  if (magnitude == beyondLargestTerm) {
    return NumberRead::tooLarge;
  }
  figure = static_cast<std::int32_t>(magnitude);
  return NumberRead::found;
}

}  // namespace

// An amount is a sign, digits, a point and digits, and an exponent, read as far as they go:
// what follows is left for the next read, and an item without a digit is no number.
NumberRead readNumber(double& figure)
{
  if (!startItem()) {
    return NumberRead::noItem;
  }
  return readAmount(figure);
}

// A term is a sign and digits, read as far as they go.
NumberRead readNumber(std::int32_t& figure)
{
  if (!startItem()) {
    return NumberRead::noItem;
  }
  return readTerm(figure);
}
