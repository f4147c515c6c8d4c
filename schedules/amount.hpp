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

// Writes two digits, 00 to 99, at first; returns the end.
inline char* writePair(char* first, std::uint32_t pair)
{
  std::memcpy(first, digitPairs + 2 * std::size_t{pair}, 2);
  return first + 2;
}

// Writes a number below 100 in one digit or two; returns the end.
inline char* writeLeadingDigits(char* first, std::uint32_t leading)
{
  if (leading < 10) {
    *first = static_cast<char>('0' + leading);
    return first + 1;
  }
  return writePair(first, leading);
}

// The number's digits come from one fixed-point product, number / 10^(2 * pairs) with this
// many bits after its point: its whole part is the leading one or two digits, and each
// multiplication of what follows the point by 100 brings the next pair into the whole part.
// The most that 100 times the fraction leaves room for in 64 bits.
inline constexpr int digitFractionBits = 57;

inline constexpr std::uint64_t powerOfTen(int exponent)
{
  std::uint64_t power = 1;
  for (int step = 0; step < exponent; ++step) {
    power *= 10;
  }
  return power;
}

// Writes the pairs that follow the point of a fixed-point product with pointBits bits after
// its point, with a point before the last pair when withPoint is set; returns the end. A step a
// pair, unrolled. Multiplying by 25 and moving the point two bits to the left multiplies by 100
// in one instruction less, and exactly: no bit of the fraction is lost.
template <int pairs, bool withPoint, int pointBits = digitFractionBits>
inline char* writeFollowingPairs(char* first, std::uint64_t product)
{
  if constexpr (pairs > 0) {
    constexpr std::uint64_t fractionMask = (std::uint64_t{1} << pointBits) - 1;
    constexpr int nextPointBits = pointBits - 2;
    product = (product & fractionMask) * 25;
    if constexpr (withPoint && pairs == 1) {
      *first++ = '.';
    }
    first = writePair(first, static_cast<std::uint32_t>(product >> nextPointBits));
    return writeFollowingPairs<pairs - 1, withPoint, nextPointBits>(first, product);
  }
  return first;
}

// Writes a number of 2 * pairs + 1 or 2 * pairs + 2 digits, with a point before the last pair
// when withPoint is set; returns the end. The product is rounded up, and every pair is right
// while the excess, grown by 100 at each pair, stays below the gap between the exact fraction
// and the next whole number: for every number of the range, that is what the assertion checks.
template <int pairs, bool withPoint>
inline char* writeDigitGroups(char* first, std::uint32_t number)
{
  constexpr std::uint64_t one = std::uint64_t{1} << digitFractionBits;
  constexpr std::uint64_t scale = powerOfTen(2 * pairs);
  constexpr std::uint64_t factor = one / scale + 1;
  constexpr std::uint64_t largest =
      pairs >= 4 ? std::numeric_limits<std::uint32_t>::max() : powerOfTen(2 * pairs + 2) - 1;
  static_assert(largest * (factor * scale - one) < one, "a pair could come out wrong");
  const std::uint64_t product = number * factor;
  first = writeLeadingDigits(first, static_cast<std::uint32_t>(product >> digitFractionBits));
  return writeFollowingPairs<pairs, withPoint>(first, product);
}

// Writes a whole number's decimal digits at first; returns the end. The ranges are split in
// halves, so that every size takes two or three comparisons.
inline char* writeDigits(char* first, std::uint32_t number)
{
  if (number < 1000000) {
    if (number < 100) {
      return writeLeadingDigits(first, number);
    }
    if (number < 10000) {
      return writeDigitGroups<1, false>(first, number);
    }
    return writeDigitGroups<2, false>(first, number);
  }
  if (number < 100000000) {
    return writeDigitGroups<3, false>(first, number);
  }
  return writeDigitGroups<4, false>(first, number);
}

// Writes whole cents as dollars, a point and two decimals; returns the end. The cents' own
// digits are written, with the point put before their last pair.
inline char* writeCents(char* first, std::uint32_t cents)
{
  if (cents < 1000000) {
    if (cents < 100) {
      first[0] = '0';
      first[1] = '.';
      return writePair(first + 2, cents);
    }
    if (cents < 10000) {
      return writeDigitGroups<1, true>(first, cents);
    }
    return writeDigitGroups<2, true>(first, cents);
  }
  if (cents < 100000000) {
    return writeDigitGroups<3, true>(first, cents);
  }
  return writeDigitGroups<4, true>(first, cents);
}

// Writes a finite amount exactly, whatever its size: the path for the amounts that
// writeAmount cannot settle quickly.
char* writeExactAmount(char* first, double amount);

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
// zero is written 0.00 without a sign. The amountTextMax characters from first on must be
// writable; returns the end. Inline, as a row's two amounts are most of its cost.
inline char* writeAmount(char* first, double amount)
{
  std::uint32_t cents = 0;
  if (!roundToCentsQuickly(amount, cents)) {
    return writeExactAmount(first, amount);
  }
  // Written without a sign when it rounds to zero: a carried value a hair below zero means
  // the asset is worth nothing, not a debt of a cent.
  if (amount < 0 && cents != 0) {
    *first++ = '-';
  }
  return writeCents(first, cents);
}
