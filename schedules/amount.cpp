// Writing a dollar amount in fixed notation with two decimals.
#include "schedules/amount.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr int mantissaBits = 52;
constexpr std::uint64_t mantissaMask = (std::uint64_t{1} << mantissaBits) - 1;
constexpr int exponentBias = 1075;  // the exponent of the mantissa's last bit, plus this

// The amount rounded to whole cents, ties to even, as printf rounds the exact binary value;
// false when the amount is too large for 64-bit cents.
bool roundToCents(double amount, std::uint64_t& cents)
{
  const auto bits = std::bit_cast<std::uint64_t>(amount);
  const auto biasedExponent = static_cast<int>((bits >> mantissaBits) & 0x7ff);
  std::uint64_t mantissa = bits & mantissaMask;
  int exponent = 1 - exponentBias;
  if (biasedExponent != 0) {
    mantissa |= std::uint64_t{1} << mantissaBits;
    exponent = biasedExponent - exponentBias;
  }
  // The amount is exactly mantissa * 2^exponent, so its cents are mantissa * 100 * 2^exponent.
  if (exponent >= 0) {
    if (exponent > 4) {
      return false;  // 2^57 dollars and more: 100 * 2^57 * 2^exponent could exceed 64 bits
    }
    cents = (mantissa << exponent) * 100;
    return true;
  }
  const std::uint64_t scaled = mantissa * 100;  // below 2^60
  const int shift = -exponent;
  if (shift >= 64) {
    cents = 0;  // below 2^60 / 2^64 of a cent, under half a cent
    return true;
  }
  const std::uint64_t whole = scaled >> shift;
  const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  cents = whole + ((rest > half || (rest == half && (whole & 1) != 0)) ? 1 : 0);
  return true;
}

constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes two digits, 00 to 99, just before last; returns their first.
char* writePairBefore(char* last, std::uint64_t pair)
{
  const char* const digits = digitPairs + 2 * pair;
  last[-2] = digits[0];
  last[-1] = digits[1];
  return last - 2;
}

// The standard library's exact writer, for amounts too large for 64-bit cents.
char* writeLargeAmountBefore(char* last, double amount)
{
  char text[amountTextMax];
  const char* const end =
      std::to_chars(text, text + amountTextMax, amount, std::chars_format::fixed, 2).ptr;
  const auto length = static_cast<std::size_t>(end - text);
  std::memcpy(last - length, text, length);
  return last - length;
}

}  // namespace

char* writeDigitsBefore(char* last, std::uint64_t whole)
{
  while (whole >= 100) {
    last = writePairBefore(last, whole % 100);
    whole /= 100;
  }
  if (whole >= 10) {
    return writePairBefore(last, whole);
  }
  *--last = static_cast<char>('0' + whole);
  return last;
}

char* writeAmountBefore(char* last, double amount)
{
  std::uint64_t cents = 0;
  if (!roundToCents(amount, cents)) {
    return writeLargeAmountBefore(last, amount);
  }
  // Digits two at a time from the end: the benchmark shows that this, not std::to_chars, brings
  // a row near the cost of its write.
  char* first = writePairBefore(last, cents % 100);
  *--first = '.';
  first = writeDigitsBefore(first, cents / 100);
  // Written without a sign when it rounds to zero: a carried value a hair below zero means
  // the asset is worth nothing, not a debt of a cent.
  if (cents != 0 && std::signbit(amount)) {
    *--first = '-';
  }
  return first;
}
