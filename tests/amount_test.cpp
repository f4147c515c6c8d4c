// The amount writer: fixed notation with two decimals, exactly as printf's "%.2f" writes it.
#include "schedules/amount.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/dialogue_cases.hpp"
#include "tests/support/printf_amount.hpp"

namespace {

std::string amountText(double amount)
{
  char text[amountTextMax];
  return {text, writeAmount(text, amount)};
}

TEST(Amount, WritesTwoDecimals)
{
  // Expected texts worked out by hand from each double's exact binary value.
  const struct {
    const char* name;
    double amount;
    const char* expected;
  } cases[] = {
      {"whole dollars", 180.0, "180.00"},
      {"zero", 0.0, "0.00"},
      {"negative zero", -0.0, "0.00"},
      {"a hair below zero", -1e-17, "0.00"},
      {"just under half a cent below zero", -0.0049, "0.00"},
      {"half a cent below zero, a hair more in binary", -0.005, "-0.01"},
      {"a real negative amount", -25.0, "-25.00"},
      {"cents", 0.33, "0.33"},
      {"an exact tie rounds to even, down", 0.125, "0.12"},
      {"an exact tie rounds to even, up", 0.375, "0.38"},
      {"2.675 lies below the tie in binary", 2.675, "2.67"},
      {"1e22 is exact", 1e22, "10000000000000000000000.00"},
      {"the smallest subnormal", std::numeric_limits<double>::denorm_min(), "0.00"},
      {"a negative subnormal", -std::numeric_limits<double>::denorm_min(), "0.00"},
      {"the largest double", std::numeric_limits<double>::max(), largestWritten.c_str()},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(amountText(row.amount), row.expected);
  }
}

// The numbers on both sides of every count of digits, the ends of 32 bits, and random ones.
std::vector<std::uint32_t> numbersOfEveryLength()
{
  std::vector<std::uint32_t> numbers;
  for (std::uint64_t power = 1; power <= 10000000000; power *= 10) {
    for (std::uint64_t number = power > 3 ? power - 3 : 0; number <= power + 3; ++number) {
      if (number <= std::numeric_limits<std::uint32_t>::max()) {
        numbers.push_back(static_cast<std::uint32_t>(number));
      }
    }
  }
  for (std::uint32_t number = std::numeric_limits<std::uint32_t>::max() - 3; number != 0;
       ++number) {
    numbers.push_back(number);
  }
  // A fixed seed, so that a failure can be run again.
  std::mt19937 random(20261225);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  for (int draw = 0; draw < 1000000; ++draw) {
    // Each count of digits as often as any other, from one digit to ten.
    const auto number = static_cast<std::uint32_t>(random());
    numbers.push_back(number >> (random() % 32));
  }
  return numbers;
}

// Whole numbers of every count of digits, and as cents, as printf writes them.
TEST(Amount, DigitsAndCentsOfEveryLength)
{
  int mismatches = 0;
  for (const std::uint32_t number : numbersOfEveryLength()) {
    char text[24];
    const std::string digits(text, writeDigits(text, number));
    char expected[32];
    (void)std::snprintf(expected, sizeof expected, "%lu.%02lu",
                        static_cast<unsigned long>(number / 100),
                        static_cast<unsigned long>(number % 100));
    const std::string cents(text, writeCents(text, number));
    if ((digits != std::to_string(number) || cents != expected) && ++mismatches <= 10) {
      ADD_FAILURE() << number << " written as " << digits << " and, as cents, " << cents;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(Amount, LongestAmountFillsTheBuffer)
{
  EXPECT_EQ(amountText(-std::numeric_limits<double>::max()).size(), amountTextMax);
}

TEST(Amount, MatchesPrintfOnHardValues)
{
  const double hardValues[] = {
      0.005, 0.015, 0.025, 1.005, 2.675, 1.115, 0.125, 0.625, 1e15 + 0.125, 4503599627370495.5,
      9007199254740993.0, 1e22, 1e23, 123456789.995,
      // Around 2^32 cents, where cents held in 32 bits would overflow.
      42949672.94, 42949672.95, 42949672.959, 42949672.96, 42949672.97,
      std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon()};
  for (const double value : hardValues) {
    for (const double amount : {value, -value}) {
      SCOPED_TRACE(amount);
      EXPECT_EQ(amountText(amount), printfAmount(amount));
    }
  }
}

// Random doubles of every magnitude, from their bits; then doubles whose exponents are those
// where the cents are worked out in 64-bit integers (2^-12 to 2^62, past the fallback at
// 2^57), where rounding has branches; then amounts in the range of money and near half-cent
// ties, where rounding goes wrong first.
TEST(Amount, MatchesPrintfOnRandomDoubles)
{
  // A fixed seed, so that a failure can be run again.
  std::mt19937_64 random(20261221);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  int mismatches = 0;
  const auto check = [&](double amount) {
    if (amountText(amount) != printfAmount(amount) && ++mismatches <= 10) {
      ADD_FAILURE() << std::hexfloat << amount << " written as " << amountText(amount)
                    << ", printf writes " << printfAmount(amount);
    }
  };
  for (int draw = 0; draw < 200000; ++draw) {
    const auto amount = std::bit_cast<double>(random());
    if (std::isfinite(amount)) {
      check(amount);
    }
  }
  constexpr std::uint64_t exponentBias = 1023;
  std::uniform_int_distribution<std::uint64_t> exponent(exponentBias - 12, exponentBias + 62);
  for (int draw = 0; draw < 1000000; ++draw) {
    const std::uint64_t bits = random();
    const std::uint64_t signAndMantissa = bits & 0x800fffffffffffffU;
    check(std::bit_cast<double>(signAndMantissa | (exponent(random) << 52)));
  }
  std::uniform_real_distribution<double> money(-1e7, 1e7);
  std::uniform_int_distribution<std::int64_t> halfCents(-2000000000, 2000000000);
  for (int draw = 0; draw < 500000; ++draw) {
    check(money(random));
    const double tie = static_cast<double>(halfCents(random)) / 1000.0 + 0.005;
    check(tie);
    check(std::nextafter(tie, 0.0));
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
