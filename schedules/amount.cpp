// Writing a dollar amount in fixed notation with two decimals.
#include "schedules/amount.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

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

char* writeDigitPair(char* first, std::uint64_t pair)
{
  const char* const digits = digitPairs + 2 * pair;
  first[0] = digits[0];
  first[1] = digits[1];
  return first + 2;
}

// The number of decimal digits of a whole number.
int digitCount(std::uint64_t whole)
{
  int count = 1;
  for (; whole >= 100; whole /= 100) {
    count += 2;
  }
  return whole >= 10 ? count + 1 : count;
}

// Writes the dollars and cents of a whole number of cents, two digits at a time from the end,
// which the benchmark shows is what brings a row near the cost of its write.
char* writeCents(char* first, std::uint64_t cents)
{
  std::uint64_t dollars = cents / 100;
  char* const point = first + digitCount(dollars);
  char* next = point;
  while (dollars >= 100) {
    next -= 2;
    writeDigitPair(next, dollars % 100);
    dollars /= 100;
  }
  if (dollars >= 10) {
    writeDigitPair(next - 2, dollars);
  } else {
    next[-1] = static_cast<char>('0' + dollars);
  }
  *point = '.';
  return writeDigitPair(point + 1, cents % 100);
}

// The standard library's exact writer, for amounts too large for 64-bit cents.
char* writeLargeAmount(char* first, char* last, double amount)
{
  return std::to_chars(first, last, amount, std::chars_format::fixed, 2).ptr;
}

}  // namespace

char* writeAmount(char* first, char* last, double amount)
{
  std::uint64_t cents = 0;
  if (!roundToCents(amount, cents)) {
    return writeLargeAmount(first, last, amount);
  }
  // Written without a sign when it rounds to zero: a carried value a hair below zero means
  // the asset is worth nothing, not a debt of a cent.
  if (cents != 0 && std::signbit(amount)) {
    *first++ = '-';
  }
  return writeCents(first, cents);
}
