// Writing a dollar amount in fixed notation with two decimals.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// The longest amount: a sign, the largest double's integer digits, the point and two decimals.
inline constexpr std::size_t amountTextMax =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;

// The two digits of every number from 00 to 99, one pair after another.
inline constexpr char digitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes two digits, 00 to 99, just before last; returns their first.
inline char* writePairBefore(char* last, std::uint32_t pair)
{
  std::memcpy(last - 2, digitPairs + 2 * std::size_t{pair}, 2);
  return last - 2;
}

// Writes a whole number's decimal digits so that they end just before last; returns the first.
// Inline, two digits a step: a row writes three numbers, and the calls would cost as much.
inline char* writeDigitsBefore(char* last, std::uint32_t whole)
{
  while (whole >= 100) {
    const std::uint32_t rest = whole / 100;
    last = writePairBefore(last, whole - rest * 100);
    whole = rest;
  }
  if (whole >= 10) {
    return writePairBefore(last, whole);
  }
  *--last = static_cast<char>('0' + whole);
  return last;
}

// The same for a number of any size: a 64-bit division by 100 takes a wide multiplication, so
// only the digits beyond 32 bits are worked out in 64.
inline char* writeDigitsBefore(char* last, std::uint64_t whole)
{
  while (whole > std::numeric_limits<std::uint32_t>::max()) {
    last = writePairBefore(last, static_cast<std::uint32_t>(whole % 100));
    whole /= 100;
  }
  return writeDigitsBefore(last, static_cast<std::uint32_t>(whole));
}

// Writes whole cents as dollars, a point and two decimals, with a minus before them for a
// negative amount, ending just before last; returns the first character. A 64-bit division by
// 100 takes a wide multiplication, so the quick path calls it with 32-bit cents.
template <typename Whole>
inline char* writeCentsBefore(char* last, Whole cents, bool negative)
{
  const Whole dollars = cents / 100;
  char* first = writePairBefore(last, static_cast<std::uint32_t>(cents - dollars * 100));
  *--first = '.';
  first = writeDigitsBefore(first, dollars);
  // Written without a sign when it rounds to zero: a carried value a hair below zero means
  // the asset is worth nothing, not a debt of a cent.
  if (cents != 0 && negative) {
    *--first = '-';
  }
  return first;
}

// Writes an amount exactly, whatever its size: the path for the amounts that
// writeAmountBefore cannot settle quickly.
char* writeExactAmountBefore(char* last, double amount);

// The quick path's limit: a cent short of 2^32 cents, so that rounding up still fits 32 bits.
inline constexpr double quickCentsLimit = 0x1p32 - 1;

// The magnitude of an amount rounded to whole cents, ties to even, when double arithmetic
// settles it beyond doubt: the usual case, in a few instructions. False for a product too
// large, or one that lands on a half cent, which the exact path decides.
inline bool roundToCentsQuickly(double amount, std::uint32_t& cents)
{
  const double product = std::fabs(amount) * 100.0;
  if (!(product < quickCentsLimit)) {
    return false;
  }
  // Below the limit the conversion is exact, the difference is the product's fraction, and
  // every half cent is a double. Rounding the product is monotonic, so it cannot carry the
  // exact value from one side of a half cent to the other: a product below the half cent
  // comes from a value below it, one above from a value above it.
  const auto whole = static_cast<std::uint32_t>(product);
  const double fraction = product - static_cast<double>(whole);
  if (fraction < 0.5) {
    cents = whole;
    return true;
  }
  if (fraction > 0.5) {
    cents = whole + 1;
    return true;
  }
  return false;
}

// Writes a finite amount as printf's "%.2f" does, except that an amount which rounds to
// zero is written 0.00 without a sign. The text ends just before last, whose amountTextMax
// characters before it must be writable; returns the text's first character. Writing from the
// end lets a row be built without measuring or moving its parts. Inline, as a row's two
// amounts are most of its cost.
inline char* writeAmountBefore(char* last, double amount)
{
  std::uint32_t cents = 0;
  if (!roundToCentsQuickly(amount, cents)) {
    return writeExactAmountBefore(last, amount);
  }
  return writeCentsBefore(last, cents, amount < 0);
}
