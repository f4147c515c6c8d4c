// A fresh process for the runner's test of its sweep, which only a process's first temporary
// file makes: given the id of an ended process, it plants a file of that process before its
// first temporary file and another before its second. It exits 0 where the first was swept and
// the second kept, 1 where the first stayed, 2 where the second went.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/support/child_process.hpp"

namespace {

// Plants a file named as one of the ended process's; returns its path.
std::string plant(std::string_view endedProcess, std::string_view name)
{
  std::string path =
      temporaryDirectory() + "/depreciation-" + std::string(endedProcess) + "-" + std::string(name);
  std::ofstream(path) << "left";
  return path;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    return 3;
  }
  const std::string first = plant(argv[1], "before-the-first");
  const TemporaryFile one("first");
  if (std::filesystem::exists(first)) {
    return 1;
  }
  const std::string second = plant(argv[1], "before-the-second");
  const TemporaryFile two("second");
  return std::filesystem::exists(second) ? 0 : 2;
}
