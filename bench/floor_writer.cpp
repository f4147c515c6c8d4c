// The floor the benchmark measures against: a ready row written with one write call per row.
#include <cstdlib>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv)
{
  // A row of the mean length of the long tables' rows, 21 characters; the count of writes comes
  // first.
  constexpr std::string_view row = "500000\t$90.00\t$60.00\n";
  const long rows = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000000;
  for (long written = 0; written < rows; ++written) {
    if (write(STDOUT_FILENO, row.data(), row.size()) != static_cast<ssize_t>(row.size())) {
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}
