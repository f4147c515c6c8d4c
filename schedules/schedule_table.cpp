// The Schedule table shared by both methods: its header, its rows and its year loop.
#include "schedules/schedule_table.hpp"

#include <string_view>

#include "console/console.hpp"
#include "schedules/amount.hpp"

void writeScheduleHeader()
{
  writeText("Year\tDepreciation\tYear-end Value\n");
}

void writeScheduleRow(std::int32_t year, double depreciation, double yearEndValue)
{
  char row[scheduleRowTextMax];
  char* const last = row + scheduleRowTextMax;
  const char* const first = formatScheduleRow(last, year, depreciation, yearEndValue);
  writeText(std::string_view(first, static_cast<std::size_t>(last - first)));
}
