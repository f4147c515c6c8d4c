// The straight-line method: the same depreciation in every year of the term.
#include "schedules/straight_line.hpp"

#include "console/console.hpp"
#include "dialogue/asset_data.hpp"
#include "schedules/schedule_table.hpp"

double straightLineDepreciation(double purchasePrice, double salvageValue, std::int32_t term)
{
  return (purchasePrice - salvageValue) / static_cast<double>(term);
}

double straightLineValue(double yearEndValue, double depreciation)
{
  return subtractDepreciation(yearEndValue, depreciation);
}

void straightLineYear(std::int32_t year, double& yearEndValue, double depreciation)
{
  yearEndValue = straightLineValue(yearEndValue, depreciation);
  writeScheduleRow(year, depreciation, yearEndValue);
}

void straightLineSchedule()
{
  double purchasePrice = 0.0;
  double salvageValue = 0.0;
  std::int32_t term = 0;
  getAssetData(purchasePrice, salvageValue, term);
  // Without the three figures there is no table.
  if (dialogueOver()) {
    return;
  }
  // A term of 0 has no rows, so its amount, a division by zero, is never needed.
  const double depreciation =
      term > 0 ? straightLineDepreciation(purchasePrice, salvageValue, term) : 0.0;
  double yearEndValue = purchasePrice;
  writeScheduleHeader();
  forEachYear(term, [&](std::int32_t year) { straightLineYear(year, yearEndValue, depreciation); });
}
