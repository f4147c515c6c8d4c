// The sum-of-the-years'-digits method: each year a falling share of the depreciable amount.
#include "schedules/sum_of_digits.hpp"

#include "console/console.hpp"
#include "dialogue/asset_data.hpp"
#include "schedules/schedule_table.hpp"

std::int64_t sumOfDigitsDigitSum(std::int32_t term)
{
  // The closed form gives the same sum as adding the years one by one, without a loop
  // that would hold back the first row of a long term.
  const std::int64_t years = term;
  return years * (years + 1) / 2;
}

double sumOfDigitsValue(double yearEndValue, double& depreciation, double digitSum,
                        std::int32_t term, std::int32_t year, double purchasePrice,
                        double salvageValue)
{
  // Written as term - year + 1 so that the largest term does not overflow.
  const std::int32_t remaining = term - year + 1;
  const double share = static_cast<double>(remaining) / digitSum;
  depreciation = share * (purchasePrice - salvageValue);
  return subtractDepreciation(yearEndValue, depreciation);
}

void sumOfDigitsYear(std::int32_t year, double& yearEndValue, double& depreciation,
                     std::int64_t digitSum, std::int32_t term, double purchasePrice,
                     double salvageValue)
{
  yearEndValue = sumOfDigitsValue(yearEndValue, depreciation, static_cast<double>(digitSum), term,
                                  year, purchasePrice, salvageValue);
  writeScheduleRow(year, depreciation, yearEndValue);
}

void sumOfDigitsSchedule()
{
  double purchasePrice = 0.0;
  double salvageValue = 0.0;
  std::int32_t term = 0;
  getAssetData(purchasePrice, salvageValue, term);
  // Without the three figures there is no table.
  if (dialogueOver()) {
    return;
  }
  const std::int64_t digitSum = sumOfDigitsDigitSum(term);
  double depreciation = 0.0;
  double yearEndValue = purchasePrice;
  writeScheduleHeader();
  forEachYear(term, [&](std::int32_t year) {
    sumOfDigitsYear(year, yearEndValue, depreciation, digitSum, term, purchasePrice, salvageValue);
  });
}
