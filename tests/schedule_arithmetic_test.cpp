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
#include <vector>

#include "console/console.hpp"
#include "schedules/schedule_table.hpp"
#include "schedules/straight_line.hpp"
#include "schedules/sum_of_digits.hpp"
#include "tests/support/test_deadline.hpp"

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
  // Two billion calls take seconds when optimised, and most of the usual processor time in a
  // build with coverage or sanitizers: this test has more than the others.
  allowProcessorSeconds(120);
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

// Runs the schedule that the input names, "a" or "b" and its three figures, on the digesting
// sink, keeping the row of the year given.
void runSchedule(std::string_view input, std::int64_t year)
{
  tableSeen = {input.substr(2), 0, 0, {year}, {}};
  openConsole(readTableInput, digestTable);
  if (input[0] == 'a') {
    straightLineSchedule();
  } else {
    sumOfDigitsSchedule();
  }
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
  allowProcessorSeconds(120);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    runSchedule(row.input, row.year);
    EXPECT_EQ(tableSeen.kept, std::vector<std::string>{row.row});
    EXPECT_EQ(tableSeen.digest, row.digest);
  }
}

// Every step of both methods, each against every other way it could be computed: in float, in
// long double, in another order, by a reciprocal, from other operands, or by a shortcut for a
// small salvage. Each asset is one whose row, at the year given, has other cents under that
// variant than under double arithmetic; the row is the double arithmetic's. All were found by
// tests/arithmetic_cases.py from Python's IEEE doubles, which prints this table.
TEST(ScheduleArithmetic, EveryStepAsDoubleArithmeticGivesIt)
{
  const struct {
    const char* name;  // the step, and the variant that the row tells apart
    const char* input;
    std::int64_t year;
    const char* row;
  } cases[] = {
      {"straight line: the depreciable amount in float", "a 0.006 83384443059.95 1", 1,
       "1\t$-83384443059.94\t$83384443059.95\n"},
      {"straight line: the depreciable amount in long double",
       "a 2251799813685248.0 0.12500000000000114 1", 1, "1\t$2251799813685247.75\t$0.25\n"},
      {"straight line: the start value as salvage plus the depreciable amount",
       "a 111791554211.0 9480577485588302.0 1", 1,
       "1\t$-9480465694034092.00\t$9480577485588304.00\n"},
      {"straight line: the division in float", "a 63417940897.42 9.21 2", 1,
       "1\t$31708970444.10\t$31708970453.31\n"},
      {"straight line: the division in long double", "a 7.12 9.058532387774488e+17 4814", 1,
       "1\t$-188170593846582.66\t$188170593846589.78\n"},
      {"straight line: the division as a product by the reciprocal of the term",
       "a 3212.78 675896587395770.6 3", 1, "1\t$-225298862464185.97\t$225298862467398.75\n"},
      {"straight line: the term made a float before the division",
       "a 9902363053.94 44521241.41 16777217", 8, "8\t$587.57\t$9902358353.36\n"},
      {"straight line: the price and the salvage divided apart", "a 256418401785977.2 9674262.86 3",
       1, "1\t$85472797370571.44\t$170945604415405.75\n"},
      {"straight line: a salvage below a cent dropped", "a 0.007 0.009 1", 1, "1\t$0.00\t$0.01\n"},
      {"straight line: the subtraction in float", "a 140644509.0 74.75 1", 1,
       "1\t$140644434.25\t$74.75\n"},
      {"straight line: the subtraction in long double", "a 18276730.749886416 7547115013272185.0 2",
       1, "1\t$-3773557497497727.00\t$3773557515774457.50\n"},
      {"straight line: the value computed afresh as the price less the years' depreciation",
       "a 629882720216801.9 141795129.0 3", 2, "2\t$209960859473890.97\t$209961001269019.91\n"},
      {"straight line: the value not held at the largest double", "a 0.0 1.7976931348623157e+308 3",
       3,
       "3\t$-"
       "5992310449541052693124299046843447169331137757001260897872459299348165609758825031554967265"
       "9195735698776762138897629303648851849283980134210219162890501940227302967333569461225424618"
       "2819392371772548252434233566185237889865409476382732869449788250975730247228147885035681142"
       "37186566502697680960059301391499264.00\t$"
       "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586"
       "3276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549"
       "0090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738"
       "177180919299881250404026184124858368.00\n"},
      {"sum of digits: the depreciable amount in float", "b 53505241345.97 17266890971.11 1", 1,
       "1\t$36238350374.86\t$17266890971.11\n"},
      {"sum of digits: the depreciable amount in long double",
       "b 2251799813685248.0 0.125000000000001 1", 1, "1\t$2251799813685247.75\t$0.25\n"},
      {"sum of digits: the start value as salvage plus the depreciable amount",
       "b 0.004 37557556542451.08 3", 2, "2\t$-12519185514150.36\t$31297963785375.89\n"},
      {"sum of digits: the digit sum in 32 bits",
       "b 2.930219961610101e+17 2.439614897001706e+17 65536", 1,
       "1\t$1497184993540.73\t$293020498976016576.00\n"},
      {"sum of digits: the digit sum in float", "b 0.002 57597763.213075005 5994", 3,
       "3\t$-19208.86\t$57636.19\n"},
      {"sum of digits: the share in float", "b 40223268.62 0.004 2", 1,
       "1\t$26815512.41\t$13407756.21\n"},
      {"sum of digits: the share in long double", "b 9100.19 178254716942830.25 92", 4,
       "4\t$-3708431464960.72\t$15083732484558.41\n"},
      {"sum of digits: the share as a product by the reciprocal of the digit sum",
       "b 0.52 932382182182.77 4", 2, "2\t$-279714654654.67\t$652667527528.09\n"},
      {"sum of digits: the product in float", "b 70116635787717.0 6.089013913172568e+17 1", 1,
       "1\t$-608831274681469056.00\t$608901391317256832.00\n"},
      {"sum of digits: the product in long double", "b 314815224159192.06 2004255960045509.0 10", 1,
       "1\t$-307171042888421.31\t$621986267047613.38\n"},
      {"sum of digits: the product before the division",
       "b 42791995551.880066 8.833922837337998e+16 2", 1,
       "1\t$-58892790387589616.00\t$58892833179585168.00\n"},
      {"sum of digits: the depreciable amount divided by the digit sum first",
       "b 7687454638821682.0 1263.04 2", 1, "1\t$5124969759213612.00\t$2562484879608070.00\n"},
      {"sum of digits: the share of the price less the share of the salvage",
       "b 9.23 666701908058246.8 2", 1, "1\t$-444467938705491.62\t$444467938705500.88\n"},
      {"sum of digits: a salvage below a cent dropped", "b 947126.69 0.007 1", 1,
       "1\t$947126.68\t$0.01\n"},
      {"sum of digits: the subtraction in float", "b 3179061435622.87 37.44 1", 1,
       "1\t$3179061435585.43\t$37.44\n"},
      {"sum of digits: the subtraction in long double", "b 4497911.773437487 3356328241128949.5 49",
       1, "1\t$-134253129465241.50\t$134253133963153.27\n"},
      {"sum of digits: the value computed afresh as the price less the years' shares",
       "b 1195524428500952.0 7803684.0 2", 2, "2\t$398508140232422.62\t$7803684.12\n"},
      {"sum of digits: the value not held at the largest double",
       "b 0.0 1.7976931348623157e+308 15", 15,
       "15\t$-"
       "1498077612385262923801036069870885335286195309645494466036707270404848714621300953237255332"
       "8593851693496733668929780964234154407080375978587007305230633409132860993977353089906349063"
       "3816277136473915545054021051763142513159553319179048086673436182882821870951436419290081274"
       "2570194657362147212097689533546496.00\t$"
       "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586"
       "3276687817154045895351438246423432132688946418276846754670353751698604991057655128207624549"
       "0090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738"
       "177180919299881250404026184124858368.00\n"},
  };
  // A term past 2^24 has over sixteen million rows: seconds in a build with sanitizers.
  allowProcessorSeconds(120);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    runSchedule(row.input, row.year);
    EXPECT_EQ(tableSeen.kept, std::vector<std::string>{row.row});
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
