// The Schedule table shared by both methods: its header, its rows and its year loop.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "console/console.hpp"
#include "console/double_arithmetic.hpp"

// Writes the table's header line.
inline void writeScheduleHeader()
{
  writeText("Year\tDepreciation\tYear-end Value\n");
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
