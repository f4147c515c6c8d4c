// The Schedule table shared by both methods: its header, its rows and its year loop.
#include "schedules/schedule_table.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "dialogue/console.hpp"
#include "schedules/amount.hpp"

namespace {

constexpr std::string_view amountSeparator = "\t$";

// The longest row: the largest year, two amounts each behind a separator, and the line end.
constexpr std::size_t rowTextMax =
    std::numeric_limits<std::int32_t>::digits10 + 1 + 2 * (amountSeparator.size() + amountTextMax);

char* writeSeparatedAmount(char* first, char* last, double amount)
{
  first[0] = '\t';
  first[1] = '$';
  return writeAmount(first + amountSeparator.size(), last, amount);
}

}  // namespace

void writeScheduleHeader()
{
  writeLine("Year\tDepreciation\tYear-end Value");
}

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char row[rowTextMax];
  char* const last = row + rowTextMax;
  char* end = std::to_chars(row, last, year).ptr;
  end = writeSeparatedAmount(end, last, depreciation);
  end = writeSeparatedAmount(end, last, yearEndValue);
  *end++ = '\n';
  writeText(std::string_view(row, static_cast<std::size_t>(end - row)));
}

double subtractDepreciation(double yearEndValue, double depreciation)
{
  const double value = yearEndValue - depreciation;
  if (std::isinf(value)) {
    return std::copysign(std::numeric_limits<double>::max(), value);
  }
  return value;
}

bool scheduleContinues()
{
  return consoleOpen();
}
