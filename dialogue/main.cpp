// The program's entry: the dialogue on standard input and output, and its exit status.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "dialogue/console.hpp"
#include "dialogue/menu.hpp"

namespace {

void reportError(const char* what, int error)
{
  const std::string reason = std::generic_category().message(error);
  (void)std::fprintf(stderr, "depreciation: %s error: %s\n", what, reason.c_str());
}

// Reports a failed read or write, so that lost input or output never ends as if all was well.
int exitStatus()
{
  const int readError = consoleReadError();
  const int writeError = consoleWriteError();
  if (readError != 0) {
    reportError("read", readError);
  }
  if (writeError != 0) {
    reportError("write", writeError);
  }
  return readError == 0 && writeError == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main()
{
  bindStandardConsole();
  menuLoop();
  return exitStatus();
}
