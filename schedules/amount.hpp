// Writing a dollar amount in fixed notation with two decimals.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>

// The longest amount: a sign, the largest double's integer digits, the point and two decimals.
inline constexpr std::size_t amountTextMax =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;

// Writes a whole number's decimal digits at first; returns the end.
inline char* writeDigits(char* first, std::uint64_t number)
{
  return std::to_chars(first, first + std::numeric_limits<std::uint64_t>::digits10 + 1, number).ptr;
}

// Writes whole cents as dollars, a point and two decimals; returns the end.
inline char* writeCents(char* first, std::uint64_t cents)
{
  first = writeDigits(first, cents / 100);
  const auto decimals = static_cast<unsigned>(cents % 100);
  first[0] = '.';
  first[1] = static_cast<char>('0' + decimals / 10);
  first[2] = static_cast<char>('0' + decimals % 10);
  return first + 3;
}

// Writes a finite amount as printf's "%.2f" does, except that an amount which rounds to zero
// is written 0.00 without a sign: rounded exactly to whole cents, ties to even. The
// amountTextMax characters from first on must be writable; returns the end.
char* writeAmount(char* first, double amount);
