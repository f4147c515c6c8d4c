// The Schedule table shared by both methods: its header, its rows and its year loop.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "console/console.hpp"
#include "console/double_arithmetic.hpp"
#include "schedules/amount.hpp"

// The longest row: the largest year, two amounts each behind a tab and a dollar sign, and
// the line end.
inline constexpr std::size_t scheduleRowTextMax =
    std::numeric_limits<std::int32_t>::digits10 + 1 + 2 * (2 + amountTextMax) + 1;

// Writes the table's header line.
void writeScheduleHeader();

// Writes the amount and, before it, the tab and dollar sign that open its column.
inline char* writeColumnBefore(char* last, double amount)
{
  char* const first = writeAmountBefore(last, amount);
  first[-2] = '\t';
  first[-1] = '$';
  return first - 2;
}

// Puts one row, line end included, so that it ends just before last, whose
// scheduleRowTextMax characters before it must be writable; returns the row's first character.
// Inline with its parts, so that a row is built in one piece of code.
inline char* formatScheduleRow(char* last, std::int32_t year, double depreciation,
                               double yearEndValue)
{
  char* first = last;
  *--first = '\n';
  first = writeColumnBefore(first, yearEndValue);
  first = writeColumnBefore(first, depreciation);
  return writeDigitsBefore(first, static_cast<std::uint32_t>(year));
}

// Writes one row: the year, that year's depreciation and the value at the year's end.
void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue);

// The year-end value less a year's depreciation. Rounding can carry a value that lies
// between two finite figures past the largest double; it is held at the largest instead.
inline double subtractDepreciation(double yearEndValue, double depreciation)
{
  const double value = yearEndValue - depreciation;
  if (std::isinf(value)) {
    return value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
  }
  return value;
}

// Calls yearRoutine(year) for every year from 1 to the term, without overflowing the
// counter at the largest term, and stops early once a write has failed.
template <typename YearRoutine>
void forEachYear(std::int32_t term, YearRoutine yearRoutine)
{
  for (std::int32_t year = 0; year < term && !consoleFailed();) {
    ++year;
    yearRoutine(year);
  }
}
