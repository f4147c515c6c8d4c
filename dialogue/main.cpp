// The program's entry: the dialogue on standard input and output, and its exit status.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "dialogue/console.hpp"
#include "dialogue/menu.hpp"

namespace {

// Reports a failed write, so that lost output never ends as if all was written.
int exitStatus()
{
  const int error = consoleWriteError();
  if (error == 0) {
    return EXIT_SUCCESS;
  }
  std::cerr << "depreciation: write error: " << std::generic_category().message(error) << '\n';
  return EXIT_FAILURE;
}

}  // namespace

int main()
{
  std::ios::sync_with_stdio(false);
  bindConsole(std::cin, std::cout);
  menuLoop();
  return exitStatus();
}
