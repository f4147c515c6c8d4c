// The Schedule table shared by both methods: its header, its rows and its year loop.
#pragma once

#include <cstdint>

// Writes the table's header line.
void writeScheduleHeader();

// Writes one row: the year, that year's depreciation and the value at the year's end.
void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue);

// The year-end value less a year's depreciation. Rounding can carry a value that lies
// between two finite figures past the largest double; it is held at the largest instead.
double subtractDepreciation(double yearEndValue, double depreciation);

// Whether the table may go on: not once the console has closed, say on a write error.
bool scheduleContinues();

// Calls yearRoutine(year) for every year from 1 to the term, without overflowing the
// counter at the largest term, and stops early once the console has closed.
template <typename YearRoutine>
void forEachYear(std::int32_t term, YearRoutine yearRoutine)
{
  for (std::int32_t year = 0; year < term && scheduleContinues();) {
    ++year;
    yearRoutine(year);
  }
}
