// Whole-program benchmark: depreciation against the straightforward program and the floor.
//
// Usage: whole_program DEPRECIATION PLAIN FLOOR STATIC ONE_LINE STATIC_ONE_LINE [ROUNDS]
//        whole_program --write-inputs FOLDER   (the workloads' inputs, for callgrind)
// Three workloads: two long tables, many short schedules, and two long tables of seven-digit
// year-end values. Each round runs the three programs in turn on one workload (its input a file
// under TMPDIR) with output to /dev/null; the report gives the median times, the median of each
// round's ratios and the peak memory of depreciation. A fourth workload is one asset a run, as
// a script runs the program once for each asset: the installed and the static program against C
// programs that write one line, linked the same two ways, and against the straightforward
// program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.hpp"

namespace {

constexpr int rowsPerMethod = 1000000;
constexpr long shortScheduleCount = 200000;
constexpr const char* oneAsset = "a 600 60 3 c";
constexpr int runsPerRound = 200;
constexpr int oneAssetRounds = 9;
// A run that takes longer than this has gone wrong; it is ended rather than waited for.
constexpr double runDeadlineSeconds = 600;

struct Measurement {
  double seconds = 0;
  long peakKilobytes = 0;
};

// Runs a program once with the given file as standard input and /dev/null as its output;
// false if it failed.
bool run(const std::vector<std::string>& command, const std::string& inputPath,
         Measurement& measurement)
{
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = startChild(command, [&inputPath] {
    putInPlace(open(inputPath.c_str(), O_RDONLY), STDIN_FILENO);
    putInPlace(open("/dev/null", O_WRONLY), STDOUT_FILENO);
  });
  const ChildEnd end = waitForChild(child, runDeadlineSeconds);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0) {
    (void)std::fprintf(stderr, "%s failed\n", command[0].c_str());
    return false;
  }
  measurement = {elapsed.count(), end.usage.ru_maxrss};
  return true;
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Two long tables: a straight-line and a sum-of-digits schedule of the given term, by default
// of a price of 600 and a salvage value of 60.
std::string longTables(int term, const std::string& figures = "600 60")
{
  const std::string asset = figures + " " + std::to_string(term);
  return "a " + asset + "\nb " + asset + "\nc\n";
}

// The figures of long tables whose year-end values have seven digits before the point in every
// row, from 9,999,991.00 down to 1,000,000.00.
constexpr const char* sevenDigitFigures = "10000000 1000000";

// Many short schedules, each with a random method letter, price, salvage value and term of 1 to
// 5 years, from a fixed seed; counts the flushed writes that depreciation makes for them.
std::string shortSchedules(long& writes)
{
  std::ostringstream input;
  std::mt19937 random(20261221);  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  std::uniform_int_distribution<int> letter(0, 3);
  std::uniform_int_distribution<long> priceCents(10000, 100000000);
  std::uniform_int_distribution<long> salvageCents(0, 10000);
  std::uniform_int_distribution<int> term(1, 5);
  constexpr const char* letters = "aAbB";
  writes = 4;  // the last menu
  for (long schedule = 0; schedule < shortScheduleCount; ++schedule) {
    const long price = priceCents(random);
    const long salvage = salvageCents(random);
    const int years = term(random);
    char line[64];
    (void)std::snprintf(line, sizeof line, "%c %ld.%02ld %ld.%02ld %d\n", letters[letter(random)],
                        price / 100, price % 100, salvage / 100, salvage % 100, years);
    input << line;
    writes += 4 + 3 + 1 + years;  // the menu, the prompts, the header and the rows
  }
  input << "c\n";
  return input.str();
}

// Runs the three programs on one workload, rounds times, and prints the medians and ratios.
bool compare(const char* workload, const std::string& input, const std::vector<std::string>& ours,
             const std::vector<std::string>& plain, const std::vector<std::string>& floor,
             long rounds, double plainTarget, double floorTarget, long& peakKilobytes)
{
  std::vector<double> ourTimes;
  std::vector<double> plainTimes;
  std::vector<double> floorTimes;
  std::vector<double> toPlain;
  std::vector<double> toFloor;
  std::vector<double> floorToPlain;
  for (long round = 0; round < rounds; ++round) {
    Measurement a;
    Measurement b;
    Measurement c;
    if (!run(ours, input, a) || !run(plain, input, b) || !run(floor, input, c)) {
      return false;
    }
    ourTimes.push_back(a.seconds);
    plainTimes.push_back(b.seconds);
    floorTimes.push_back(c.seconds);
    toPlain.push_back(a.seconds / b.seconds);
    toFloor.push_back(a.seconds / c.seconds);
    floorToPlain.push_back(c.seconds / b.seconds);
    peakKilobytes = std::max(peakKilobytes, a.peakKilobytes);
  }
  std::printf("%s, %ld rounds\n", workload, rounds);
  std::printf("  depreciation             %8.3f s (median)\n", median(ourTimes));
  std::printf("  straightforward program  %8.3f s (median)\n", median(plainTimes));
  std::printf("  floor, one ready write   %8.3f s (median)\n", median(floorTimes));
  std::printf("  depreciation / straightforward  %6.3f (median ratio, target <= %.2f)\n",
              median(toPlain), plainTarget);
  std::printf("  depreciation / floor            %6.3f (median ratio, target <= %.2f)\n",
              median(toFloor), floorTarget);
  // As every program here writes each line at once, no one can go below this.
  std::printf("  floor / straightforward         %6.3f (median ratio, the least reachable)\n",
              median(floorToPlain));
  return true;
}

// Runs each program runsPerRound times a round, the programs in turn, and prints the median time
// of a run and the median of each round's ratios to the yardsticks.
bool compareStarts(const std::string& input, const std::vector<std::string>& ours,
                   const std::vector<std::string>& staticOurs,
                   const std::vector<std::string>& oneLine,
                   const std::vector<std::string>& staticOneLine,
                   const std::vector<std::string>& plain)
{
  const std::vector<std::string>* const programs[] = {&ours, &staticOurs, &oneLine, &staticOneLine,
                                                      &plain};
  constexpr std::size_t programCount = std::size(programs);
  std::vector<double> times[programCount];
  for (int round = 0; round < oneAssetRounds; ++round) {
    for (std::size_t program = 0; program < programCount; ++program) {
      double seconds = 0;
      for (int once = 0; once < runsPerRound; ++once) {
        Measurement measured;
        if (!run(*programs[program], input, measured)) {
          return false;
        }
        seconds += measured.seconds;
      }
      times[program].push_back(seconds / runsPerRound);
    }
  }
  const auto ratio = [&times](std::size_t above, std::size_t below) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < times[above].size(); ++round) {
      ratios.push_back(times[above][round] / times[below][round]);
    }
    return median(ratios);
  };
  std::printf("one asset a run (printf '%s' | PROGRAM), %d runs a round, %d rounds\n", oneAsset,
              runsPerRound, oneAssetRounds);
  const char* const names[] = {"depreciation as installed", "depreciation, static",
                               "C one-line program", "C one-line program, static",
                               "straightforward program"};
  for (std::size_t program = 0; program < programCount; ++program) {
    std::printf("  %-27s %7.3f ms a run (median)\n", names[program], 1e3 * median(times[program]));
  }
  std::printf("  installed / C one-line                %6.3f (median ratio, target <= 1.15)\n",
              ratio(0, 2));
  std::printf("  static / static C one-line            %6.3f (median ratio, target <= 1.10)\n",
              ratio(1, 3));
  std::printf("  installed / straightforward           %6.3f (median ratio, target <= 0.50)\n",
              ratio(0, 4));
  std::printf("  static / straightforward              %6.3f (median ratio, target <= 0.50)\n",
              ratio(1, 4));
  return true;
}

// Writes the three workloads' inputs into folder, for instruction counts and paired runs.
int writeInputs(const std::string& folder)
{
  long writes = 0;
  std::ofstream(folder + "/depreciation-bench-long") << longTables(rowsPerMethod);
  std::ofstream(folder + "/depreciation-bench-seven-digit")
      << longTables(rowsPerMethod, sevenDigitFigures);
  std::ofstream(folder + "/depreciation-bench-short") << shortSchedules(writes);
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::string(argv[1]) == "--write-inputs") {
    return writeInputs(argv[2]);
  }
  if (argc < 7) {
    (void)std::fprintf(stderr,
                       "usage: %s DEPRECIATION PLAIN FLOOR STATIC ONE_LINE STATIC_ONE_LINE "
                       "[ROUNDS]\n"
                       "       %s --write-inputs FOLDER\n",
                       argv[0], argv[0]);
    return EXIT_FAILURE;
  }
  const long rounds = argc > 7 ? std::max(5L, std::strtol(argv[7], nullptr, 10)) : 5L;
  const std::vector<std::string> ours{argv[1]};
  const std::vector<std::string> plain{argv[2]};

  long writes = 0;
  // The inputs live under TMPDIR while the benchmark runs, and go with it.
  const TemporaryFile shortInput("bench-short", shortSchedules(writes));
  const TemporaryFile longInput("bench-long", longTables(rowsPerMethod));
  const TemporaryFile sevenDigitInput("bench-seven-digit",
                                      longTables(rowsPerMethod, sevenDigitFigures));
  const struct {
    std::string name;
    std::string input;
    long floorWrites;
    double plainTarget;
    double floorTarget;
  } workloads[] = {
      {std::to_string(rowsPerMethod) + " straight-line and " + std::to_string(rowsPerMethod) +
           " sum-of-digits rows",
       longInput.path(), 2L * rowsPerMethod, 0.30, 1.10},
      {std::to_string(shortScheduleCount) + " short schedules (" + std::to_string(writes) +
           " flushed writes)",
       shortInput.path(), writes, 0.45, 1.10},
      {std::to_string(rowsPerMethod) + " straight-line and " + std::to_string(rowsPerMethod) +
           " sum-of-digits rows of seven-digit year-end values",
       sevenDigitInput.path(), 2L * rowsPerMethod, 0.30, 1.10},
  };
  long peaks[std::size(workloads)] = {};
  for (std::size_t workload = 0; workload < std::size(workloads); ++workload) {
    const auto& measured = workloads[workload];
    const std::vector<std::string> floor{argv[3], std::to_string(measured.floorWrites)};
    if (!compare(measured.name.c_str(), measured.input, ours, plain, floor, rounds,
                 measured.plainTarget, measured.floorTarget, peaks[workload])) {
      return EXIT_FAILURE;
    }
  }
  const long peakLong = peaks[0];
  const long peakShort = peaks[1];

  // The highest of as many runs as the workloads had, as their peaks are: one run's peak wanders
  // by a few hundred KB with what the loader happens to touch.
  const TemporaryFile smallInput("bench-small", longTables(5));
  Measurement small;
  for (long round = 0; round < rounds; ++round) {
    Measurement once;
    if (!run(ours, smallInput.path(), once)) {
      return EXIT_FAILURE;
    }
    small.peakKilobytes = std::max(small.peakKilobytes, once.peakKilobytes);
  }
  std::printf(
      "peak memory of depreciation: %ld KB at 10 rows, %ld KB at %d rows (%+ld KB), "
      "%ld KB on the short schedules\n",
      small.peakKilobytes, peakLong, 2 * rowsPerMethod, peakLong - small.peakKilobytes, peakShort);

  const TemporaryFile assetInput("bench-asset", oneAsset);
  return compareStarts(assetInput.path(), ours, {argv[4]}, {argv[5]}, {argv[6]}, plain)
             ? EXIT_SUCCESS
             : EXIT_FAILURE;
}
