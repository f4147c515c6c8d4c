// The schedules' arithmetic: every year's figures to the last bit, whole tables by their digest,
// and the digit sum.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "console/console.hpp"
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
    const auto digitSum = static_cast<double>(sumOfDigitsDigitSum(schedule.term));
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
    EXPECT_EQ(sumOfDigitsDigitSum(row.term), row.digitSum);
  }
}

TEST(ScheduleArithmetic, TheLastYearOfTheLongestTermTakesOneShare)
{
  constexpr std::int32_t term = std::numeric_limits<std::int32_t>::max();
  const auto digitSum = static_cast<double>(sumOfDigitsDigitSum(term));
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

// What a whole schedule run writes, as a digest and as the rows asked for: the console's sink
// for the tests below, which keeps nothing else however long the table is.
struct TableSeen {
  std::string_view input;
  std::uint32_t digest = 0;
  std::int64_t lines = 0;
  std::vector<std::int64_t> linesKept;
  std::vector<std::string> kept;
};

TableSeen tableSeen;

SourceRead readTableInput(unsigned char* block, std::size_t size)
{
  const std::size_t count = std::min(size, tableSeen.input.size());
  std::copy_n(tableSeen.input.data(), count, block);
  tableSeen.input.remove_prefix(count);
  return {count, 0};
}

// zlib's CRC-32, a byte at a time from a table, as the digests below were computed outside the
// program.
constexpr auto crcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t byte = 0; byte < 256; ++byte) {
    std::uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc >> 1U) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    table[byte] = crc;
  }
  return table;
}();

SinkWrite digestTable(std::string_view text)
{
  std::uint32_t crc = ~tableSeen.digest;
  for (const char character : text) {
    crc = (crc >> 8U) ^ crcTable[(crc ^ static_cast<unsigned char>(character)) & 0xffU];
  }
  tableSeen.digest = ~crc;
  // The three prompts make the first writes, the header the fourth, and each row one more.
  const std::int64_t row = tableSeen.lines++ - 3;
  for (const std::int64_t wanted : tableSeen.linesKept) {
    if (row == wanted) {
      tableSeen.kept.emplace_back(text);
    }
  }
  return {text.size(), 0};
}

// Long terms and amounts where one step computed in float or in long double, or a value
// computed afresh as the price less the years' depreciation, gives other cents than double
// arithmetic does. Each digest is zlib's CRC-32 of the run's whole output (its three prompts, the
// header and every row), and each row shown is its text: both written by Python from its IEEE
// doubles, in the order the methods prescribe, with '%.2f' for each amount.
TEST(ScheduleArithmetic, WholeTablesAsDoubleArithmeticGivesThem)
{
  const struct {
    const char* name;
    const char* input;
    std::uint32_t digest;
    std::int64_t year;  // a row that tells the faults apart
    const char* row;
  } cases[] = {
      // A term past 2^24, which a float cannot hold.
      {"straight line over 16777217 years", "a 16777217000000 0 16777217", 0x35f585b3, 1,
       "1\t$1000000.00\t$16777216000000.00\n"},
      {"straight line whose value is carried, not computed afresh",
       "a 92940842093386.7 5485511437422.0 3", 0xd86cffcd, 3,
       "3\t$29151776885321.57\t$5485511437422.01\n"},
      {"straight line whose division long double rounds otherwise",
       "a 1680867595705406.25 103574821522630.92 3183", 0x0bb3686b, 1,
       "1\t$495536529746.39\t$1680372059175659.75\n"},
      {"straight line whose subtraction long double rounds otherwise",
       "a 24846316151428.69 11020670869766.96 2139", 0x6ca85f6b, 1,
       "1\t$6463602282.22\t$24839852549146.47\n"},
      {"sum of digits whose share long double rounds otherwise",
       "b 8255888398839336.00 1062109004708624.62 92", 0xe1765264, 4,
       "4\t$149660207124271.44\t$7647158118176570.00\n"},
      {"sum of digits whose product long double rounds otherwise",
       "b 774253073242141.88 70704659366921.59 6", 0x0b4f5908, 1,
       "1\t$201013832535777.22\t$573239240706364.62\n"},
      {"sum of digits over 3183 years", "b 1680867595705406.25 103574821522630.92 3183", 0xbf309419,
       1, "1\t$990761792828.38\t$1679876833912577.75\n"},
  };
  // Over sixteen million rows: seconds in a build with sanitizers or coverage.
  alarm(120);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string_view input = row.input;
    tableSeen = {input.substr(2), 0, 0, {row.year}, {}};
    openConsole(readTableInput, digestTable);
    if (input[0] == 'a') {
      straightLineSchedule();
    } else {
      sumOfDigitsSchedule();
    }
    EXPECT_EQ(tableSeen.kept, std::vector<std::string>{row.row});
    EXPECT_EQ(tableSeen.digest, row.digest);
  }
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
