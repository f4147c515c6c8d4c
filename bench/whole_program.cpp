// Whole-program benchmark: depreciation against the straightforward program and two floors.
//
// Usage: whole_program DEPRECIATION PLAIN FLOOR FORMATTING STATIC ONE_LINE STATIC_ONE_LINE [ROUNDS]
//        whole_program --write-inputs FOLDER   (the workloads' inputs, for callgrind)
// Three workloads: two long tables, many short schedules, and two long tables of seven-digit
// year-end values. Each round runs the four programs in turn on one workload (its input a file
// under TMPDIR) with output to /dev/null: depreciation, the straightforward program, the write
// floor (a ready row written as many times as depreciation writes) and the formatting floor (the
// quickest plain loop that formats the same rows). The report gives the median times, the
// median of each round's ratios and the peak memory of depreciation. A fourth workload is one asset
// a run, as a script runs the program once for each asset: the installed and the static program
// against C programs that write one line, linked the same two ways, and against the straightforward
// program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "bench/workloads.hpp"
#include "tests/support/child_process.hpp"

namespace {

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

// Two long tables: a straight-line and a sum-of-digits schedule of the given term and figures.
std::string longTables(int term, const std::string& figures)
{
  const std::string asset = figures + " " + std::to_string(term);
  return "a " + asset + "\nb " + asset + "\nc\n";
}

// The short schedules' input; counts the flushed writes that depreciation makes for them.
std::string shortSchedules(long& writes)
{
  std::ostringstream input;
  writes = 4;  // the last menu
  forEachShortSchedule([&](const ShortSchedule& schedule) {
    char line[64];
    (void)std::snprintf(line, sizeof line, "%c %ld.%02ld %ld.%02ld %d\n", schedule.letter,
                        schedule.priceCents / 100, schedule.priceCents % 100,
                        schedule.salvageCents / 100, schedule.salvageCents % 100, schedule.term);
    input << line;
    writes += 4 + 3 + 1 + schedule.term;  // the menu, the prompts, the header and the rows
  });
  input << "c\n";
  return input.str();
}

// The programs that one workload is run by: depreciation and its three yardsticks.
struct Contenders {
  std::vector<std::string> ours;
  std::vector<std::string> plain;
  std::vector<std::string> writeFloor;
  std::vector<std::string> formattingFloor;
};

// The targets of one workload's ratios.
struct Targets {
  double toPlain;
  double toWriteFloor;
  double toFormattingFloor;
};

// Runs the four programs on one workload, rounds times, and prints the medians and ratios.
bool compare(const char* workload, const std::string& input, const Contenders& programs,
             long rounds, Targets targets, long& peakKilobytes)
{
  const std::vector<std::string>* const order[] = {&programs.ours, &programs.plain,
                                                   &programs.writeFloor, &programs.formattingFloor};
  std::vector<double> times[std::size(order)];
  std::vector<double> toPlain;
  std::vector<double> toWriteFloor;
  std::vector<double> toFormattingFloor;
  std::vector<double> writeFloorToPlain;
  for (long round = 0; round < rounds; ++round) {
    Measurement measured[std::size(order)];
    for (std::size_t program = 0; program < std::size(order); ++program) {
      if (!run(*order[program], input, measured[program])) {
        return false;
      }
      times[program].push_back(measured[program].seconds);
    }
    toPlain.push_back(measured[0].seconds / measured[1].seconds);
    toWriteFloor.push_back(measured[0].seconds / measured[2].seconds);
    toFormattingFloor.push_back(measured[0].seconds / measured[3].seconds);
    writeFloorToPlain.push_back(measured[2].seconds / measured[1].seconds);
    peakKilobytes = std::max(peakKilobytes, measured[0].peakKilobytes);
  }
  std::printf("%s, %ld rounds\n", workload, rounds);
  std::printf("  depreciation             %8.3f s (median)\n", median(times[0]));
  std::printf("  straightforward program  %8.3f s (median)\n", median(times[1]));
  std::printf("  write floor              %8.3f s (median)\n", median(times[2]));
  std::printf("  formatting floor         %8.3f s (median)\n", median(times[3]));
  std::printf("  depreciation / straightforward    %6.3f (median ratio, target <= %.2f)\n",
              median(toPlain), targets.toPlain);
  if (targets.toFormattingFloor > 0) {
    std::printf("  depreciation / formatting floor   %6.3f (median ratio, target <= %.2f)\n",
                median(toFormattingFloor), targets.toFormattingFloor);
  } else {
    std::printf("  depreciation / formatting floor   %6.3f (median ratio)\n",
                median(toFormattingFloor));
  }
  std::printf("  depreciation / write floor        %6.3f (median ratio, target <= %.2f)\n",
              median(toWriteFloor), targets.toWriteFloor);
  // As every program here writes each line at once, no one can go below this.
  std::printf("  write floor / straightforward     %6.3f (median ratio, the least reachable)\n",
              median(writeFloorToPlain));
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
  std::ofstream(folder + "/depreciation-bench-long") << longTables(longTableTerm, longTableFigures);
  std::ofstream(folder + "/depreciation-bench-seven-digit")
      << longTables(longTableTerm, sevenDigitFigures);
  std::ofstream(folder + "/depreciation-bench-short") << shortSchedules(writes);
  return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::string(argv[1]) == "--write-inputs") {
    return writeInputs(argv[2]);
  }
  if (argc < 8) {
    (void)std::fprintf(stderr,
                       "usage: %s DEPRECIATION PLAIN FLOOR FORMATTING STATIC ONE_LINE "
                       "STATIC_ONE_LINE [ROUNDS]\n"
                       "       %s --write-inputs FOLDER\n",
                       argv[0], argv[0]);
    return EXIT_FAILURE;
  }
  const long rounds = argc > 8 ? std::max(5L, std::strtol(argv[8], nullptr, 10)) : 5L;
  const std::vector<std::string> ours{argv[1]};
  const std::vector<std::string> plain{argv[2]};
  // The formatting floor of the short schedules formats their rows and writes their menus and
  // prompts ready; it has no target, as the dialogue there is more than formatting.
  constexpr double noTarget = 0;

  long writes = 0;
  // The inputs live under TMPDIR while the benchmark runs, and go with it.
  const TemporaryFile shortInput("bench-short", shortSchedules(writes));
  const TemporaryFile longInput("bench-long", longTables(longTableTerm, longTableFigures));
  const TemporaryFile sevenDigitInput("bench-seven-digit",
                                      longTables(longTableTerm, sevenDigitFigures));
  const struct {
    std::string name;
    std::string input;
    long floorWrites;
    const char* formattingWorkload;
    Targets targets;
  } workloads[] = {
      {std::to_string(longTableTerm) + " straight-line and " + std::to_string(longTableTerm) +
           " sum-of-digits rows",
       longInput.path(),
       2L * longTableTerm,
       "long",
       {0.30, 1.25, 1.00}},
      {std::to_string(shortScheduleCount) + " short schedules (" + std::to_string(writes) +
           " flushed writes)",
       shortInput.path(),
       writes,
       "short",
       {0.45, 1.25, noTarget}},
      {std::to_string(longTableTerm) + " straight-line and " + std::to_string(longTableTerm) +
           " sum-of-digits rows of seven-digit year-end values",
       sevenDigitInput.path(),
       2L * longTableTerm,
       "seven-digit",
       {0.30, 1.25, 1.00}},
  };
  long peaks[std::size(workloads)] = {};
  for (std::size_t workload = 0; workload < std::size(workloads); ++workload) {
    const auto& measured = workloads[workload];
    const Contenders programs{ours,
                              plain,
                              {argv[3], std::to_string(measured.floorWrites)},
                              {argv[4], measured.formattingWorkload}};
    if (!compare(measured.name.c_str(), measured.input, programs, rounds, measured.targets,
                 peaks[workload])) {
      return EXIT_FAILURE;
    }
  }
  const long peakLong = peaks[0];
  const long peakShort = peaks[1];

  // The highest of as many runs as the workloads had, as their peaks are: one run's peak wanders
  // by a few hundred KB with what the loader happens to touch.
  const TemporaryFile smallInput("bench-small", longTables(5, longTableFigures));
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
      small.peakKilobytes, peakLong, 2 * longTableTerm, peakLong - small.peakKilobytes, peakShort);

  const TemporaryFile assetInput("bench-asset", oneAsset);
  return compareStarts(assetInput.path(), ours, {argv[5]}, {argv[6]}, {argv[7]}, plain)
             ? EXIT_SUCCESS
             : EXIT_FAILURE;
}
