// Writing a dollar amount in fixed notation with two decimals.
#pragma once

#include <cstddef>
#include <limits>

// The longest amount: a sign, the largest double's integer digits, the point and two decimals.
inline constexpr std::size_t amountTextMax =
    1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;

// Writes a finite amount as printf's "%.2f" does, except that an amount which rounds to
// zero is written 0.00 without a sign; returns the end of the text. The buffer must hold
// amountTextMax characters.
char* writeAmount(char* first, char* last, double amount);
