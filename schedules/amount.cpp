// Writing a dollar amount in fixed notation with two decimals.
#include "schedules/amount.hpp"

#include <charconv>
#include <string_view>

char* writeAmount(char* first, char* last, double amount)
{
  char* const end = std::to_chars(first, last, amount, std::chars_format::fixed, 2).ptr;
  // A carried value a hair below zero means the asset is worth nothing: it is no debt of a cent.
  if (std::string_view(first, static_cast<std::size_t>(end - first)) == "-0.00") {
    constexpr std::string_view zero = "0.00";
    return zero.copy(first, zero.size()) + first;
  }
  return end;
}
