// Writing a dollar amount in fixed notation with two decimals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// The longest amount: a sign, the largest double's integer digits, the point and two decimals.
inline constexpr std::size_t amountTextMax =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;

// Writes a finite amount as printf's "%.2f" does, except that an amount which rounds to
// zero is written 0.00 without a sign. The text ends just before last, whose amountTextMax
// characters before it must be writable; returns the text's first character. Writing from the
// end lets a row be built without measuring or moving its parts.
char* writeAmountBefore(char* last, double amount);

// Writes a whole number's decimal digits so that they end just before last; returns the first.
char* writeDigitsBefore(char* last, std::uint64_t whole);
