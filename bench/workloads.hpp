// The whole-program benchmark's workloads, which the benchmark writes as input and the formatting
// floor formats the rows of.
#pragma once

#include <random>

// The long tables: a straight-line and a sum-of-digits schedule of this term, of a price of 600
// and a salvage value of 60, or of the seven-digit figures, whose year-end values have seven
// digits before the point in every row, from 9,999,991.00 down to 1,000,000.00.
inline constexpr int longTableTerm = 1000000;
inline constexpr const char* longTableFigures = "600 60";
inline constexpr const char* sevenDigitFigures = "10000000 1000000";

// The short schedules: this many, each with a method letter, a price and a salvage value in
// whole cents, and a term of 1 to 5 years, drawn from a fixed seed.
inline constexpr long shortScheduleCount = 200000;

struct ShortSchedule {
  char letter;
  long priceCents;
  long salvageCents;
  int term;
};

// Calls each(schedule) for every short schedule, in order.
template <typename Each>
void forEachShortSchedule(Each each)
{
  std::mt19937 random(20261221);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  std::uniform_int_distribution<int> letter(0, 3);
  std::uniform_int_distribution<long> priceCents(10000, 100000000);
  std::uniform_int_distribution<long> salvageCents(0, 10000);
  std::uniform_int_distribution<int> term(1, 5);
  constexpr const char* letters = "aAbB";
  for (long schedule = 0; schedule < shortScheduleCount; ++schedule) {
    // Drawn in this order, the letter last, so that the workload stays the one measured before.
    const long price = priceCents(random);
    const long salvage = salvageCents(random);
    const int years = term(random);
    const char method = letters[letter(random)];
    each(ShortSchedule{method, price, salvage, years});
  }
}
