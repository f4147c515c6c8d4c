// The formatting floor the benchmark measures against: the quickest plain loop that formats a
// workload's rows, with no dialogue and no reading. The program's arithmetic, each amount rounded
// to whole cents by llround and its digits written by std::to_chars, and one write a line: the
// menus and prompts that the program writes for the short schedules are written as ready text.
// It is a floor of the work, not a second program: an amount a hair from a half cent may come
// out a cent apart from the program's, which rounds its exact binary value.
//
// Usage: format_floor long|seven-digit|short
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "bench/workloads.hpp"
#include "tests/dialogue_texts.hpp"

namespace {

bool failed = false;

void writeLine(std::string_view text)
{
  if (write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    failed = true;
  }
}

// Writes a tab, a dollar sign and the amount in whole cents; returns the end.
char* writeColumn(char* first, double amount)
{
  long long cents = std::llround(amount * 100);
  *first++ = '\t';
  *first++ = '$';
  if (cents < 0) {
    *first++ = '-';
    cents = -cents;
  }
  first = std::to_chars(first, first + 24, cents / 100).ptr;
  const auto decimals = static_cast<int>(cents % 100);
  first[0] = '.';
  first[1] = static_cast<char>('0' + decimals / 10);
  first[2] = static_cast<char>('0' + decimals % 10);
  return first + 3;
}

void writeRow(int year, double depreciation, double yearEndValue)
{
  char row[96];
  char* end = std::to_chars(row, row + 12, year).ptr;
  end = writeColumn(end, depreciation);
  end = writeColumn(end, yearEndValue);
  *end++ = '\n';
  writeLine(std::string_view(row, static_cast<std::size_t>(end - row)));
}

void straightLine(double purchasePrice, double salvageValue, int term)
{
  const double depreciation = (purchasePrice - salvageValue) / term;
  double yearEndValue = purchasePrice;
  writeLine(header);
  for (int year = 1; year <= term; ++year) {
    yearEndValue -= depreciation;
    writeRow(year, depreciation, yearEndValue);
  }
}

void sumOfDigits(double purchasePrice, double salvageValue, int term)
{
  const long long wholeDigitSum = static_cast<long long>(term) * (term + 1) / 2;
  const auto digitSum = static_cast<double>(wholeDigitSum);
  double yearEndValue = purchasePrice;
  writeLine(header);
  for (int year = 1; year <= term; ++year) {
    const double depreciation =
        static_cast<double>(term - year + 1) / digitSum * (purchasePrice - salvageValue);
    yearEndValue -= depreciation;
    writeRow(year, depreciation, yearEndValue);
  }
}

// The menu, a line a write, as the program writes it.
void writeMenu()
{
  std::string_view lines = menu;
  while (!lines.empty()) {
    const std::size_t end = lines.find('\n') + 1;
    writeLine(lines.substr(0, end));
    lines.remove_prefix(end);
  }
}

void longTables(const char* figures)
{
  const double purchasePrice = std::strtod(figures, nullptr);
  const double salvageValue = std::strtod(std::strchr(figures, ' '), nullptr);
  straightLine(purchasePrice, salvageValue, longTableTerm);
  sumOfDigits(purchasePrice, salvageValue, longTableTerm);
}

void shortSchedules()
{
  forEachShortSchedule([](const ShortSchedule& schedule) {
    writeMenu();
    writeLine(pricePrompt);
    writeLine(salvagePrompt);
    writeLine(termPrompt);
    // Whole cents over 100, rounded once, are the doubles that the figures' text reads as.
    const double purchasePrice = static_cast<double>(schedule.priceCents) / 100;
    const double salvageValue = static_cast<double>(schedule.salvageCents) / 100;
    if (schedule.letter == 'a' || schedule.letter == 'A') {
      straightLine(purchasePrice, salvageValue, schedule.term);
    } else {
      sumOfDigits(purchasePrice, salvageValue, schedule.term);
    }
  });
  writeMenu();
}

}  // namespace

int main(int argc, char** argv)
{
  const std::string workload = argc > 1 ? argv[1] : "";
  if (workload == "long") {
    longTables(longTableFigures);
  } else if (workload == "seven-digit") {
    longTables(sevenDigitFigures);
  } else if (workload == "short") {
    shortSchedules();
  } else {
    (void)std::fprintf(stderr, "usage: %s long|seven-digit|short\n", argv[0]);
    return EXIT_FAILURE;
  }
  return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
