// The Schedule table shared by both methods: its header, its rows and its year loop.
#include "schedules/schedule_table.hpp"

#include <bit>
#include <cstddef>
#include <string_view>

#include "console/console.hpp"
#include "schedules/amount.hpp"

namespace {

// The longest row: the largest year, two amounts each behind a tab and a dollar sign, and
// the line end.
constexpr std::size_t rowTextMax =
    std::numeric_limits<std::uint32_t>::digits10 + 1 + 2 * (2 + amountTextMax) + 1;

// The row last written, kept so that the next row changes only what differs: a table's years
// count up by one, and a straight-line table's depreciation is the same in every row. What is
// kept is checked against the next row's own figures, so a row is always written from them.
struct LastRow {
  char text[rowTextMax];
  // The year that the text begins with, or 0 when the text holds no row.
  std::int32_t year = 0;
  std::size_t yearLength = 0;
  // The depreciation that follows the year, as its bits; where the year-end value begins.
  std::uint64_t depreciationBits = 0;
  char* valueColumn = nullptr;
};

LastRow lastRow;

// Adds one to the year's digits where they stand, at least one; false when a digit more is
// needed. Most years end in a digit below 9, which takes one step.
bool countYearUp(char* first, std::size_t length)
{
  char* digit = first + length - 1;
  while (*digit == '9') {
    *digit = '0';
    if (digit == first) {
      return false;
    }
    --digit;
  }
  ++*digit;
  return true;
}

// Writes a column: the tab and dollar sign that open it, then the amount; returns the end.
[[gnu::noinline]] char* writeColumn(char* first, double amount)
{
  first[0] = '\t';
  first[1] = '$';
  return writeAmount(first + 2, amount);
}

}  // namespace

void writeScheduleHeader()
{
  writeText("Year\tDepreciation\tYear-end Value\n");
}

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char* const row = lastRow.text;
  // Only a positive year that follows the last is counted up: every text of a positive year
  // is its digits, while a negative one is written as its 32-bit pattern.
  if (year <= 1 || year - 1 != lastRow.year || !countYearUp(row, lastRow.yearLength)) {
    lastRow.yearLength =
        static_cast<std::size_t>(writeDigits(row, static_cast<std::uint32_t>(year)) - row);
    lastRow.valueColumn = nullptr;
  }
  lastRow.year = year;
  const auto depreciationBits = std::bit_cast<std::uint64_t>(depreciation);
  if (lastRow.valueColumn == nullptr || depreciationBits != lastRow.depreciationBits) {
    lastRow.valueColumn = writeColumn(row + lastRow.yearLength, depreciation);
    lastRow.depreciationBits = depreciationBits;
  }
  char* const end = writeColumn(lastRow.valueColumn, yearEndValue);
  *end = '\n';
  writeText(std::string_view(row, static_cast<std::size_t>(end + 1 - row)));
}
