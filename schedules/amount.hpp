// Writing a dollar amount in fixed notation with two decimals.
#pragma once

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

inline constexpr std::uint64_t powerOfTen(int exponent)
{
  std::uint64_t power = 1;
  for (int step = 0; step < exponent; ++step) {
    power *= 10;
  }
  return power;
}

// A number's digits come from one fixed-point product: number / 10^(2 * pairs) with 32 bits
// after its point. Its whole part is the leading one or two digits, and each multiplication of
// the 32 bits after the point by 100 brings the next pair into the whole part. Writes the pairs
// that follow the leading digits, with a point before the last pair when withPoint is set;
// returns the end. Unrolled, as a pair is only a multiplication, a shift and a copy.
template <int pairs, bool withPoint>
inline char* writeFollowingPairs(char* first, std::uint64_t product)
{
  if constexpr (pairs > 0) {
    product = std::uint64_t{static_cast<std::uint32_t>(product)} * 100;
    if constexpr (withPoint && pairs == 1) {
      *first++ = '.';
    }
    first = writePair(first, static_cast<std::uint32_t>(product >> 32));
    return writeFollowingPairs<pairs - 1, withPoint>(first, product);
  }
  return first;
}

// Writes a number of 2 * pairs + 1 or 2 * pairs + 2 digits, at most largest, with a point
// before the last pair when withPoint is set; returns the end.
//
// Why every digit is right. Let X = number * 2^32 / scale, the exact quotient with 32 bits after
// its point, and d = factor * scale - one, what rounding the factor up added (0 <= d < scale).
// Then number * factor / 2^extraBits = X + number * d / (scale * 2^extraBits), and the product,
// that floored and plus one, exceeds X by some e with 0 < e <= 1 + largest * d / (scale *
// 2^extraBits). X's fraction is r * 2^32 / scale for the remainder r of number / scale, so after
// j pairs, multiplied by 100^j, it is a multiple of 2^32 / 100^(pairs - j), while the excess has
// grown to e * 100^j: every whole part is the exact one while e * 100^j < 2^32 / 100^(pairs - j),
// that is while e * scale < 2^32, and the excess, being positive, never takes one down. The
// second assertion is that bound, multiplied by 2^extraBits: largest * d + scale * 2^extraBits
// < one; the first, that number * factor fits 64 bits.
template <int pairs, bool withPoint, std::uint64_t largest = powerOfTen(2 * pairs + 2) - 1>
inline char* writeDigitGroups(char* first, std::uint32_t number)
{
  constexpr int extraBits = 25;
  constexpr std::uint64_t one = std::uint64_t{1} << (32 + extraBits);
  constexpr std::uint64_t scale = powerOfTen(2 * pairs);
  constexpr std::uint64_t factor = (one + scale - 1) / scale;
  static_assert(largest <= std::numeric_limits<std::uint64_t>::max() / factor,
                "the product could overflow");
  static_assert(largest * (factor * scale - one) + (scale << extraBits) < one,
                "a pair could come out wrong");
  const std::uint64_t product = ((number * factor) >> extraBits) + 1;
  first = writeLeadingDigits(first, static_cast<std::uint32_t>(product >> 32));
  return writeFollowingPairs<pairs, withPoint>(first, product);
}

// Writes a number's decimal digits at first, with a point before the last pair when withPoint
// is set and at least three digits then, as whole cents are written; returns the end. The
// ranges are split in halves, so that every size takes two or three comparisons.
template <bool withPoint>
[[gnu::always_inline]] inline char* writeNumber(char* first, std::uint32_t number)
{
  if (number < 1000000) {
    if (number < 100) {
      if constexpr (withPoint) {
        first[0] = '0';
        first[1] = '.';
        return writePair(first + 2, number);
      }
      return writeLeadingDigits(first, number);
    }
    if (number < 10000) {
      return writeDigitGroups<1, withPoint>(first, number);
    }
    return writeDigitGroups<2, withPoint>(first, number);
  }
  if (number < 100000000) {
    return writeDigitGroups<3, withPoint>(first, number);
  }
  if (number < 1000000000) {
    return writeDigitGroups<4, withPoint, 999999999>(first, number);
  }
  // Ten digits: the first eight, then the last pair.
  const std::uint32_t high = number / 100;
  first = writeDigitGroups<3, false>(first, high);
  if constexpr (withPoint) {
    *first++ = '.';
  }
  return writePair(first, number - high * 100);
}

// Writes a whole number's decimal digits at first; returns the end.
inline char* writeDigits(char* first, std::uint32_t number)
{
  return writeNumber<false>(first, number);
}

// Writes whole cents as dollars, a point and two decimals; returns the end.
[[gnu::always_inline]] inline char* writeCents(char* first, std::uint32_t cents)
{
  return writeNumber<true>(first, cents);
}

// Writes a finite amount as printf's "%.2f" does, except that an amount which rounds to zero
// is written 0.00 without a sign: rounded exactly to whole cents, ties to even. The
// amountTextMax characters from first on must be writable; returns the end.
char* writeAmount(char* first, double amount);
