// Micro-benchmarks: the amount writer and a whole row, beside std::to_chars and snprintf.
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "schedules/amount.hpp"
#include "schedules/schedule_table.hpp"
#include "tests/support/fake_console.hpp"

namespace {

// Amounts like those of a schedule: a price carried down to 1,000 dollars over 1,000 years, by a
// thousandth of its depreciable amount each year.
std::vector<double> scheduleAmounts()
{
  std::vector<double> amounts;
  double value = 123456.78;
  const double depreciation = (value - 1000.0) / 1000.0;
  for (int year = 0; year < 1000; ++year) {
    value -= depreciation;
    amounts.push_back(value);
    amounts.push_back(depreciation);
  }
  return amounts;
}

const std::vector<double> amounts = scheduleAmounts();

void amountWriter(benchmark::State& state)
{
  char text[amountTextMax];
  std::size_t next = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(writeAmount(text, amounts[next]));
    next = (next + 1) % amounts.size();
  }
}
BENCHMARK(amountWriter);

void standardToChars(benchmark::State& state)
{
  char text[amountTextMax];
  std::size_t next = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(
        std::to_chars(text, text + amountTextMax, amounts[next], std::chars_format::fixed, 2));
    next = (next + 1) % amounts.size();
  }
}
BENCHMARK(standardToChars);

void snprintfTwoDecimals(benchmark::State& state)
{
  char text[amountTextMax + 1];
  std::size_t next = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.2f", amounts[next]));
    next = (next + 1) % amounts.size();
  }
}
BENCHMARK(snprintfTwoDecimals);

SourceRead noInput(unsigned char* /*block*/, std::size_t /*size*/)
{
  return {};
}

void oneRow(benchmark::State& state)
{
  openConsole(noInput, takeAll);
  std::size_t next = 0;
  std::int32_t year = 0;
  while (state.KeepRunning()) {
    writeScheduleRow(++year, amounts[next + 1], amounts[next]);
    next = (next + 2) % amounts.size();
  }
}
BENCHMARK(oneRow);

void oneRowWithSnprintf(benchmark::State& state)
{
  // The year, two amounts, their tabs and dollar signs, the line end and the null.
  char row[11 + 2 * (2 + amountTextMax) + 2];
  std::size_t next = 0;
  int year = 0;
  while (state.KeepRunning()) {
    benchmark::DoNotOptimize(std::snprintf(row, sizeof row, "%d\t$%.2f\t$%.2f\n", ++year,
                                           amounts[next + 1], amounts[next]));
    next = (next + 2) % amounts.size();
  }
}
BENCHMARK(oneRowWithSnprintf);

}  // namespace

BENCHMARK_MAIN();
