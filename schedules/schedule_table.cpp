// The Schedule table shared by both methods: its header, its rows and its year loop.
#include "schedules/schedule_table.hpp"

#include <cmath>
#include <limits>
#include <string_view>

#include "console/console.hpp"
#include "schedules/amount.hpp"

namespace {

// Writes the amount and, before it, the tab and dollar sign that open its column.
char* writeColumnBefore(char* last, double amount)
{
  char* first = writeAmountBefore(last, amount);
  *--first = '$';
  *--first = '\t';
  return first;
}

}  // namespace

void writeScheduleHeader()
{
  writeText("Year\tDepreciation\tYear-end Value\n");
}

char* formatScheduleRow(char* last, std::int32_t year, double depreciation, double yearEndValue)
{
  char* first = last;
  *--first = '\n';
  first = writeColumnBefore(first, yearEndValue);
  first = writeColumnBefore(first, depreciation);
  return writeDigitsBefore(first, static_cast<std::uint64_t>(year));
}

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char row[scheduleRowTextMax];
  char* const last = row + scheduleRowTextMax;
  const char* const first = formatScheduleRow(last, year, depreciation, yearEndValue);
  writeText(std::string_view(first, static_cast<std::size_t>(last - first)));
}

double subtractDepreciation(double yearEndValue, double depreciation)
{
  const double value = yearEndValue - depreciation;
  if (std::isinf(value)) {
    return std::copysign(std::numeric_limits<double>::max(), value);
  }
  return value;
}
