// The Schedule table shared by both methods: its header, its rows and its year loop.
#include "schedules/schedule_table.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "dialogue/console.hpp"
#include "schedules/amount.hpp"

namespace {

char* writeSeparatedAmount(char* first, char* last, double amount)
{
  first[0] = '\t';
  first[1] = '$';
  return writeAmount(first + 2, last, amount);
}

}  // namespace

void writeScheduleHeader()
{
  writeLine("Year\tDepreciation\tYear-end Value");
}

char* formatScheduleRow(char* first, char* last, std::int32_t year, double depreciation,
                        double yearEndValue)
{
  char* end = std::to_chars(first, last, year).ptr;
  end = writeSeparatedAmount(end, last, depreciation);
  end = writeSeparatedAmount(end, last, yearEndValue);
  *end++ = '\n';
  return end;
}

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char row[scheduleRowTextMax];
  const char* const end =
      formatScheduleRow(row, row + scheduleRowTextMax, year, depreciation, yearEndValue);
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
