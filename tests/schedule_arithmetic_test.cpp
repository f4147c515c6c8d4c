// The schedules' arithmetic: every year's figures to the last bit, and the digit sum.
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>
#include <vector>

#include "schedules/schedule_table.hpp"
#include "schedules/straight_line.hpp"
#include "schedules/sum_of_digits.hpp"

namespace {

struct YearFigures {
  double depreciation;
  double yearEndValue;
};

struct ScheduleCase {
  const char* name;
  double purchasePrice;
  double salvageValue;
  std::int32_t term;
  std::vector<YearFigures> years;
};

// Expected bits computed with Python's IEEE doubles, in the order the methods prescribe:
// straight line carries (price - salvage) / term; sum of digits takes
// (remaining / digitSum) * (price - salvage), dividing before multiplying.
TEST(ScheduleArithmetic, StraightLineCarriesTheValueBySubtraction)
{
  const ScheduleCase cases[] = {
      {"a third does not add up exactly",
       1.0,
       0.0,
       3,
       {{0x1.5555555555555p-2, 0x1.5555555555556p-1},
        {0x1.5555555555555p-2, 0x1.5555555555557p-2},
        {0x1.5555555555555p-2, 0x1.0000000000000p-53}}},
      {"a value ending a hair below zero",
       0.3,
       0.0,
       7,
       {{0x1.5f15f15f15f16p-5, 0x1.0750750750750p-2},
        {0x1.5f15f15f15f16p-5, 0x1.b6db6db6db6dap-3},
        {0x1.5f15f15f15f16p-5, 0x1.5f15f15f15f14p-3},
        {0x1.5f15f15f15f16p-5, 0x1.075075075074ep-3},
        {0x1.5f15f15f15f16p-5, 0x1.5f15f15f15f11p-4},
        {0x1.5f15f15f15f16p-5, 0x1.5f15f15f15f0cp-5},
        {0x1.5f15f15f15f16p-5, -0x1.4000000000000p-54}}},
      {"salvage above price", 100.0, 150.0, 2, {{-25.0, 125.0}, {-25.0, 150.0}}},
  };
  for (const ScheduleCase& schedule : cases) {
    SCOPED_TRACE(schedule.name);
    const double depreciation =
        straightLineDepreciation(schedule.purchasePrice, schedule.salvageValue, schedule.term);
    double yearEndValue = schedule.purchasePrice;
    for (const YearFigures& year : schedule.years) {
      yearEndValue = straightLineValue(yearEndValue, depreciation);
      EXPECT_EQ(depreciation, year.depreciation);
      EXPECT_EQ(yearEndValue, year.yearEndValue);
    }
  }
}

TEST(ScheduleArithmetic, SumOfDigitsDividesBeforeItMultiplies)
{
  const ScheduleCase cases[] = {
      // Multiplying first would give 0x1.012ed3a06d3a1p+12 in year 2.
      {"division first changes the last bit",
       12345.67,
       0.89,
       3,
       {{0x1.81c63d70a3d71p+12, 0x1.81d47ae147ae1p+12},
        {0x1.012ed3a06d3a0p+12, 0x1.014b4e81b4e82p+11},
        {0x1.012ed3a06d3a0p+11, 0x1.c7ae147ae2000p-1}}},
      {"a value ending a hair below zero",
       0.1,
       0.0,
       4,
       {{0x1.47ae147ae147cp-5, 0x1.eb851eb851eb8p-5},
        {0x1.eb851eb851eb8p-6, 0x1.eb851eb851eb8p-6},
        {0x1.47ae147ae147cp-6, 0x1.47ae147ae1478p-7},
        {0x1.47ae147ae147cp-7, -0x1.0000000000000p-57}}},
      {"600, 60 and 3 years", 600.0, 60.0, 3, {{270.0, 330.0}, {180.0, 150.0}, {90.0, 60.0}}},
  };
  for (const ScheduleCase& schedule : cases) {
    SCOPED_TRACE(schedule.name);
    const auto digitSum = static_cast<double>(sumOfDigitsSum(schedule.term));
    double yearEndValue = schedule.purchasePrice;
    std::int32_t year = 0;
    for (const YearFigures& expected : schedule.years) {
      double depreciation = 0.0;
      yearEndValue = sumOfDigitsValue(yearEndValue, depreciation, digitSum, schedule.term, ++year,
                                      schedule.purchasePrice, schedule.salvageValue);
      EXPECT_EQ(depreciation, expected.depreciation);
      EXPECT_EQ(yearEndValue, expected.yearEndValue);
    }
  }
}

TEST(ScheduleArithmetic, DigitSumHoldsForEveryTerm)
{
  const struct {
    std::int32_t term;
    std::int64_t digitSum;
  } cases[] = {
      {0, 0},
      {1, 1},
      {3, 6},
      {65535, 2147450880},  // the last that fits 32 bits
      {65536, 2147516416},
      {std::numeric_limits<std::int32_t>::max(), 2305843008139952128},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.term);
    EXPECT_EQ(sumOfDigitsSum(row.term), row.digitSum);
  }
}

TEST(ScheduleArithmetic, TheLastYearOfTheLongestTermTakesOneShare)
{
  constexpr std::int32_t term = std::numeric_limits<std::int32_t>::max();
  const auto digitSum = static_cast<double>(sumOfDigitsSum(term));
  double depreciation = 0.0;
  sumOfDigitsValue(0.0, depreciation, digitSum, term, term, digitSum, 0.0);
  EXPECT_EQ(depreciation, 1.0);
  sumOfDigitsValue(0.0, depreciation, digitSum, term, 1, digitSum, 0.0);
  EXPECT_EQ(depreciation, static_cast<double>(term));
}

// The year loop over the largest term calls its routine for every year from 1 to the term, in
// turn, and ends: a counter tested after it passes the term would wrap and never stop.
TEST(ScheduleArithmetic, TheYearLoopEndsAtTheLargestTerm)
{
  // Two billion calls take seconds when optimised, and most of the usual deadline in a build
  // with coverage or sanitizers: this test's deadline is longer than the others'.
  alarm(120);
  constexpr std::int32_t term = std::numeric_limits<std::int32_t>::max();
  std::int64_t calls = 0;
  std::int32_t last = 0;
  bool inTurn = true;
  forEachYear(term, [&](std::int32_t year) {
    ++calls;
    inTurn = inTurn && year == last + 1;
    last = year;
  });
  EXPECT_EQ(calls, std::int64_t{term});
  EXPECT_EQ(last, term);
  EXPECT_TRUE(inTurn);
}

// A value carried near the largest double can round past it; it is held at the largest.
TEST(ScheduleArithmetic, CarriedValuesStayFinite)
{
  constexpr double largest = std::numeric_limits<double>::max();
  EXPECT_EQ(straightLineValue(largest, -largest / 2), largest);
  EXPECT_EQ(subtractDepreciation(-largest, largest / 2), -largest);
  EXPECT_EQ(subtractDepreciation(largest, largest / 2), largest / 2);
  double depreciation = 0.0;
  EXPECT_EQ(sumOfDigitsValue(largest, depreciation, 1.0, 1, 1, 0.0, largest), largest);
  EXPECT_EQ(depreciation, -largest);
}

}  // namespace
