// Whole-program benchmark: depreciation against the straightforward program and the floor.
//
// Usage: whole_program DEPRECIATION PLAIN FLOOR [ROUNDS]
// Each round runs the three programs in turn with output to /dev/null; the report gives the
// median times, the median of each round's ratios and the peak memory of depreciation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int rowsPerMethod = 1000000;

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
  const pid_t child = fork();
  if (child == 0) {
    const int input = open(inputPath.c_str(), O_RDONLY);
    const int output = open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || dup2(input, STDIN_FILENO) < 0 ||
        dup2(output, STDOUT_FILENO) < 0) {
      _exit(127);
    }
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    (void)std::fprintf(stderr, "%s failed\n", command[0].c_str());
    return false;
  }
  measurement = {elapsed.count(), usage.ru_maxrss};
  return true;
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string writeInput(const std::string& name, int term)
{
  std::string path = "/tmp/depreciation-bench-" + name;
  const std::string years = std::to_string(term);
  std::ofstream(path) << "a 600 60 " << years << "\nb 600 60 " << years << "\nc\n";
  return path;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 4) {
    (void)std::fprintf(stderr, "usage: %s DEPRECIATION PLAIN FLOOR [ROUNDS]\n", argv[0]);
    return EXIT_FAILURE;
  }
  const long rounds = argc > 4 ? std::max(5L, std::strtol(argv[4], nullptr, 10)) : 5L;
  const std::string largeInput = writeInput("large", rowsPerMethod);
  const std::string smallInput = writeInput("small", 5);
  const std::vector<std::string> depreciation{argv[1]};
  const std::vector<std::string> plain{argv[2]};
  const std::vector<std::string> floor{argv[3], std::to_string(2 * rowsPerMethod)};

  std::vector<double> ours;
  std::vector<double> plainTimes;
  std::vector<double> floorTimes;
  std::vector<double> toPlain;
  std::vector<double> toFloor;
  long peakLarge = 0;
  for (long round = 0; round < rounds; ++round) {
    Measurement a;
    Measurement b;
    Measurement c;
    if (!run(depreciation, largeInput, a) || !run(plain, largeInput, b) ||
        !run(floor, largeInput, c)) {
      return EXIT_FAILURE;
    }
    ours.push_back(a.seconds);
    plainTimes.push_back(b.seconds);
    floorTimes.push_back(c.seconds);
    toPlain.push_back(a.seconds / b.seconds);
    toFloor.push_back(a.seconds / c.seconds);
    peakLarge = std::max(peakLarge, a.peakKilobytes);
  }
  Measurement small;
  if (!run(depreciation, smallInput, small)) {
    return EXIT_FAILURE;
  }
  const long peakSmall = small.peakKilobytes;

  std::printf("%d straight-line and %d sum-of-digits rows to /dev/null, %ld rounds\n",
              rowsPerMethod, rowsPerMethod, rounds);
  std::printf("  depreciation             %8.3f s (median)\n", median(ours));
  std::printf("  straightforward program  %8.3f s (median)\n", median(plainTimes));
  std::printf("  floor, one write a row   %8.3f s (median)\n", median(floorTimes));
  std::printf("  depreciation / straightforward  %6.3f (median ratio, target <= 0.35)\n",
              median(toPlain));
  std::printf("  depreciation / floor            %6.3f (median ratio, target <= 1.25)\n",
              median(toFloor));
  std::printf("  peak memory of depreciation: %ld KB at 10 rows, %ld KB at %d rows (%+ld KB)\n",
              peakSmall, peakLarge, 2 * rowsPerMethod, peakLarge - peakSmall);
  return EXIT_SUCCESS;
}
