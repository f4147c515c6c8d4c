// Writing a dollar amount in fixed notation with two decimals.
#include "schedules/amount.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr int mantissaBits = 52;
constexpr std::uint64_t mantissaMask = (std::uint64_t{1} << mantissaBits) - 1;
constexpr int exponentBias = 1075;  // the exponent of the mantissa's last bit, plus this

// The amount rounded to whole cents, ties to even, as printf rounds the exact binary value;
// false when the amount is too large for 64-bit cents. By hand, for speed alone: std::to_chars
// in fixed notation gives the same text (the hand rounding to cents, in bench/RESULTS.md's
// ledger).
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

}  // namespace

char* writeAmount(char* first, double amount)
{
  std::uint64_t cents = 0;
  if (!roundToCents(amount, cents)) {
    // The standard library's exact writer, for amounts too large for 64-bit cents.
    return std::to_chars(first, first + amountTextMax, amount, std::chars_format::fixed, 2).ptr;
  }
  // No sign where it rounds to zero: a value carried a hair below zero is worth nothing, not a
  // debt of a cent.
  if (cents != 0 && std::signbit(amount)) {
    *first++ = '-';
  }
  return writeCents(first, cents);
}
