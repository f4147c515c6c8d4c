// The program's entry: the dialogue on standard input and output, and its exit status.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "console/console.hpp"
#include "console/standard_streams.hpp"
#include "dialogue/menu.hpp"

namespace {

void reportError(const char* what, int error)
{
  const std::string reason = std::generic_category().message(error);
  (void)std::fprintf(stderr, "depreciation: %s error: %s\n", what, reason.c_str());
}

// Reports a failed read or write, so that lost input or output never ends as if all was well.
// Nothing is read or written after the first failure, so there is at most one.
int exitStatus()
{
  if (consoleReadError() != 0) {
    reportError("read", consoleReadError());
    return EXIT_FAILURE;
  }
  if (consoleWriteError() != 0) {
    if (!endsQuietly(consoleWriteError())) {
      reportError("write", consoleWriteError());
    }
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}

}  // namespace

int main()
{
  openStandardConsole();
  menuLoop();
  return exitStatus();
}
