// The reference for every amount the tests check: what printf's "%.2f" writes, from the C
// library's own exact conversion.
#pragma once

#include <cstdio>
#include <string>

// What printf's "%.2f" writes, with an amount that rounds to zero written 0.00 without a sign.
inline std::string printfAmount(double amount)
{
  // The largest double has 309 digits before the point; a sign, the point and two decimals.
  char text[320];
  const int length = std::snprintf(text, sizeof text, "%.2f", amount);
  const std::string written(text, static_cast<std::size_t>(length));
  return written == "-0.00" ? "0.00" : written;
}
