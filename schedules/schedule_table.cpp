// The Schedule table shared by both methods: its header, its rows and its year loop.
#include "schedules/schedule_table.hpp"

#include <cstddef>
#include <string_view>

#include "console/console.hpp"
#include "schedules/amount.hpp"

namespace {

// The longest row: the largest year, two amounts each behind a tab and a dollar sign, and
// the line end.
constexpr std::size_t rowTextMax =
    std::numeric_limits<std::uint32_t>::digits10 + 1 + 2 * (2 + amountTextMax) + 1;

// Writes a column: the tab and dollar sign that open it, then the amount; returns the end.
char* writeColumn(char* first, double amount)
{
  first[0] = '\t';
  first[1] = '$';
  return writeAmount(first + 2, amount);
}

}  // namespace

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char row[rowTextMax];
  char* end = writeDigits(row, static_cast<std::uint32_t>(year));
  end = writeColumn(end, depreciation);
  end = writeColumn(end, yearEndValue);
  *end++ = '\n';
  writeText(std::string_view(row, static_cast<std::size_t>(end - row)));
}
