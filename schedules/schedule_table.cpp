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
// count up by one, a straight-line table's depreciation is the same in every row, and the
// cents of a sum-of-digits depreciation and of a year-end value change little from one year to
// the next. What is kept is checked against the next row's own figures, so a row is always
// written from them.
struct LastRow {
  // The cents of no amount that the quick path rounds.
  static constexpr std::int64_t noCents = -1;
  static constexpr std::int64_t noYear = std::numeric_limits<std::int64_t>::min();
  // The bits of a signalling NaN, which no arithmetic gives and no finite amount has.
  static constexpr std::uint64_t noDepreciation = 0x7ff0000000000001;

  char text[rowTextMax];
  // The year whose digits the text's can be counted up to, or one that no year can be. Only a
  // positive year is counted up to: every text of a positive year is its digits, while a
  // negative one is written as its 32-bit pattern.
  std::int64_t nextYear = noYear;
  std::size_t yearLength = 0;
  // The depreciation that follows the year: its bits, and its cents where the quick path
  // rounded it; noDepreciation and noCents while the text holds none there.
  std::uint64_t depreciationBits = noDepreciation;
  std::int64_t depreciationCents = noCents;
  // Where the year-end value's column begins, after the depreciation's.
  char* valueColumn = nullptr;
  // The year-end value's cents from their fifth-last digit on, whose digits the text holds
  // from valueColumnWritten up to valueEnd; noCents while it holds none there.
  std::int64_t valueHigh = noCents;
  char* valueColumnWritten = nullptr;
  char* valueEnd = nullptr;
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

// Writes the tab and dollar sign that open a column; returns where its amount begins.
char* openColumn(char* first)
{
  first[0] = '\t';
  first[1] = '$';
  return first + 2;
}

// Writes a column: the tab and dollar sign that open it, then the amount; returns the end.
[[gnu::noinline]] char* writeColumn(char* first, double amount)
{
  return writeAmount(openColumn(first), amount);
}

// Writes the depreciation's column after the year, unless it holds the same text already.
void writeDepreciationColumn(double depreciation)
{
  char* const column = lastRow.text + lastRow.yearLength;
  std::uint32_t cents = 0;
  if (!roundToCentsQuickly(depreciation, cents)) {
    lastRow.depreciationCents = LastRow::noCents;
    lastRow.valueColumn = writeColumn(column, depreciation);
    return;
  }
  if (cents != lastRow.depreciationCents) {
    lastRow.valueColumn = writeCents(openColumn(column), cents);
    lastRow.depreciationCents = cents;
  }
}

// The cents whose last four digits are the last four written in place.
constexpr std::uint32_t lowCentsBound = 10000;

// Writes the year-end value's column at column; returns the end. Where the same column already
// holds a value whose cents differ from these in their last four digits alone, as a year's
// depreciation seldom changes more, only those four are written.
char* writeValueColumn(char* column, double yearEndValue)
{
  std::uint32_t cents = 0;
  if (!roundToCentsQuickly(yearEndValue, cents)) {
    lastRow.valueHigh = LastRow::noCents;
    return writeColumn(column, yearEndValue);
  }
  if (cents < lowCentsBound) {
    lastRow.valueHigh = LastRow::noCents;
    return writeCents(openColumn(column), cents);
  }
  const std::uint32_t high = cents / lowCentsBound;
  const std::uint32_t low = cents - high * lowCentsBound;
  if (high == lastRow.valueHigh && column == lastRow.valueColumnWritten) {
    // The dollars' last two digits, the point, and the two decimals; the rest, the tab and
    // the dollar sign included, stands as the last row left it.
    char* const end = lastRow.valueEnd;
    writePair(end - 5, low / 100);
    writePair(end - 2, low % 100);
    return end;
  }
  char* const end = writeCents(openColumn(column), cents);
  lastRow.valueHigh = high;
  lastRow.valueColumnWritten = column;
  lastRow.valueEnd = end;
  return end;
}

}  // namespace

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char* const row = lastRow.text;
  if (year != lastRow.nextYear || !countYearUp(row, lastRow.yearLength)) {
    lastRow.yearLength =
        static_cast<std::size_t>(writeDigits(row, static_cast<std::uint32_t>(year)) - row);
    lastRow.depreciationBits = LastRow::noDepreciation;
    lastRow.depreciationCents = LastRow::noCents;
  }
  lastRow.nextYear = year > 0 ? std::int64_t{year} + 1 : LastRow::noYear;
  const auto depreciationBits = std::bit_cast<std::uint64_t>(depreciation);
  if (depreciationBits != lastRow.depreciationBits) {
    writeDepreciationColumn(depreciation);
    lastRow.depreciationBits = depreciationBits;
  }
  char* const end = writeValueColumn(lastRow.valueColumn, yearEndValue);
  *end = '\n';
  writeText(std::string_view(row, static_cast<std::size_t>(end + 1 - row)));
}
