// The Schedule table's rows: each one written whole from its own figures, whatever came before.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "schedules/schedule_table.hpp"
#include "tests/support/fake_console.hpp"
#include "tests/support/printf_amount.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

struct Row {
  std::int32_t year;
  double depreciation;
  double yearEndValue;
};

// The row as the table's format gives it, from printf's own conversions.
std::string printfRow(const Row& row)
{
  return std::to_string(row.year) + "\t$" + printfAmount(row.depreciation) + "\t$" +
         printfAmount(row.yearEndValue) + "\n";
}

// Writes the rows one after another on a fake console and checks each write against printf;
// the first row that differs is reported, once.
void expectRowsAsPrintfWritesThem(const std::vector<Row>& rows)
{
  openFakeConsole({});
  for (const Row& row : rows) {
    writeScheduleRow(row.year, row.depreciation, row.yearEndValue);
  }
  ASSERT_EQ(fakeWrites().size(), rows.size());
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const testing::AssertionResult same =
        sameBytes("the row written", "printf's", fakeWrites()[index], printfRow(rows[index]));
    if (!same) {
      ADD_FAILURE() << "row " << index << ": " << same.message();
      return;
    }
  }
}

// Rows of a table whose value is carried down by the same depreciation, from firstYear on.
std::vector<Row> carriedRows(std::int32_t firstYear, std::int32_t count, double value,
                             double depreciation)
{
  std::vector<Row> rows;
  // Counted from the first, so that a table that ends at the largest year does not overflow.
  for (std::int32_t made = 0; made < count; ++made) {
    value -= depreciation;
    rows.push_back({firstYear + made, depreciation, value});
  }
  return rows;
}

std::vector<Row> joined(const std::vector<std::vector<Row>>& parts)
{
  std::vector<Row> rows;
  for (const auto& part : parts) {
    rows.insert(rows.end(), part.begin(), part.end());
  }
  return rows;
}

constexpr double largest = std::numeric_limits<double>::max();

// Each sequence follows a row with one that shares part of its text, or none: a year that gains
// a digit, a table that starts again, a depreciation or a value whose text changes length or
// place, and amounts on half cents, negative, or too large for 64-bit cents.
TEST(ScheduleRows, EveryRowIsWrittenFromItsOwnFigures)
{
  const struct {
    const char* name;
    std::vector<Row> rows;
  } cases[] = {
      {"years across every carry up to six digits", carriedRows(1, 100010, 1000000.0, 9.87654321)},
      {"years up to the largest",
       carriedRows(std::numeric_limits<std::int32_t>::max() - 3, 4, 123456789.0, 12345.678)},
      {"a year that gains a digit, with the same depreciation",
       {{9, 5.0, 50.0}, {10, 5.0, 45.0}, {11, 5.0, 40.0}}},
      {"a table that starts again after a longer year, with the same depreciation",
       joined({carriedRows(8, 5, 100000.0, 7.5), carriedRows(1, 3, 100000.0, 7.5)})},
      {"a table that starts again at the same length, with the same value",
       {{5, 2.5, 123456.78}, {1, 2.5, 123456.78}, {2, 3.5, 123456.78}}},
      {"a year that does not follow the last", {{3, 1.0, 99999.0}, {5, 1.0, 99998.0}}},
      {"a year given twice, then the next", {{7, 1.0, 5.0}, {7, 1.0, 4.0}, {8, 1.0, 3.0}}},
      {"the longest rows: the largest years and the longest amounts, then a short row",
       {{std::numeric_limits<std::int32_t>::max() - 1, -largest, -largest},
        {std::numeric_limits<std::int32_t>::max(), -largest, -largest},
        {1, 1.0, 1.0},
        {2, 1.0, 0.0}}},
      {"a depreciation of other bits but the same cents, then other cents",
       {{1, 1.001, 100000.0}, {2, 1.002, 99999.0}, {3, 1.006, 99998.0}, {4, 1.004, 99997.0}}},
      {"a depreciation that gains a digit and loses it, beside values of one length",
       {{1, 9.99, 123456.78}, {2, 10.0, 123455.55}, {3, 9.99, 123454.32}}},
      {"a depreciation on a half cent, then a negative one",
       {{1, 0.125, 5000.0}, {2, 0.125, 4999.875}, {3, 0.5, 4999.375}, {4, -0.5, 4999.875}}},
      {"values a cent apart across a power of ten, and their negatives",
       {{1, 0.01, 10000.0}, {2, 0.01, 9999.99}, {3, -0.01, 10000.0}, {4, -0.01, 10000.01}}},
      {"values of one length with values of other lengths and signs between",
       {{1, 1.0, 150.0},
        {2, 1.0, 50.0},
        {3, 1.0, 149.0},
        {4, 1.0, -150.0},
        {5, 1.0, 148.0},
        {6, 1.0, 1000.5},
        {7, 1.0, 0.125},
        {8, 1.0, 147.0}}},
      {"values below a hundred dollars, and back above",
       {{1, 50.0, 150.0}, {2, 50.0, 100.0}, {3, 50.0, 50.0}, {4, -60.0, 110.0}}},
      {"values that round to zero, negative values and negative zero",
       {{1, 1.0, 1e-17}, {2, 1.0, -1e-17}, {3, 1.0, -0.0}, {4, 1.0, -25.0}, {5, -0.0, -25.0}}},
      {"values on half cents, each rounded to the even cent",
       {{1, 0.0, 0.125}, {2, 0.0, 0.375}, {3, 0.0, 2.675}, {4, 0.0, 1000.125}}},
      {"values about 2^32 cents, and beyond 64-bit cents",
       {{1, 1.0, 42949672.94},
        {2, 1.0, 42949672.95},
        {3, 1.0, 1e17},
        {4, 1.0, largest},
        {5, largest, -largest},
        {6, 1.0, 42949672.95}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    expectRowsAsPrintfWritesThem(row.rows);
  }
}

// Tables of random figures, as the program makes them, one after another on one console: the
// value carried down by a depreciation that is the same every year or falls year by year.
TEST(ScheduleRows, RandomTablesAreWrittenAsPrintfWritesThem)
{
  // A fixed seed, so that a failure can be run again.
  std::mt19937_64 random(20261225);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  std::uniform_real_distribution<double> price(0.0, 2e7);
  std::uniform_int_distribution<std::int32_t> term(1, 300);
  std::uniform_int_distribution<int> method(0, 1);
  std::vector<Row> rows;
  for (int table = 0; table < 400; ++table) {
    const double purchasePrice = std::round(price(random) * 100.0) / 100.0;
    const double salvageValue = std::round(price(random) * 10.0) / 100.0;
    const std::int32_t years = term(random);
    const double digitSum = static_cast<double>(years) * (years + 1) / 2;
    const bool sumOfDigits = method(random) == 1;
    double value = purchasePrice;
    for (std::int32_t year = 1; year <= years; ++year) {
      const double depreciation = sumOfDigits ? static_cast<double>(years - year + 1) / digitSum *
                                                    (purchasePrice - salvageValue)
                                              : (purchasePrice - salvageValue) / years;
      value -= depreciation;
      rows.push_back({year, depreciation, value});
    }
  }
  expectRowsAsPrintfWritesThem(rows);
}

}  // namespace
