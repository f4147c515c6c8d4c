// Drives a running depreciation program over pipes, as a person at a console would.
#include "tests/support/interactive_program.hpp"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.hpp"
#include "tests/support/run_program.hpp"

namespace {

constexpr int silenceMilliseconds = 5000;

// What one wait for the program's output found.
enum class Shown { more, end, silence };

// Reads what the program has written, waiting at most for the silence limit.
Shown readSome(RunningProgram& program)
{
  pollfd ready{program.output, POLLIN, 0};
  if (poll(&ready, 1, silenceMilliseconds) <= 0) {
    return Shown::silence;
  }
  char buffer[4096];
  const ssize_t count = read(program.output, buffer, sizeof buffer);
  if (count <= 0) {
    return count == 0 ? Shown::end : Shown::silence;
  }
  program.shown.append(buffer, static_cast<std::size_t>(count));
  return Shown::more;
}

}  // namespace

RunningProgram startProgram(bool ignoreBrokenPipe, bool nonBlocking)
{
  int toProgram[2];
  int fromProgram[2];
  if (pipe(toProgram) != 0 || pipe(fromProgram) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // The flag belongs to the program's ends alone: the test's ends stay blocking.
  if (nonBlocking && (fcntl(toProgram[0], F_SETFL, O_NONBLOCK) != 0 ||
                      fcntl(fromProgram[1], F_SETFL, O_NONBLOCK) != 0)) {
    throw std::runtime_error("fcntl failed");
  }
  RunningProgram program;
  program.pid = startChild(programCommand(), [&] {
    putInPlace(toProgram[0], STDIN_FILENO);
    putInPlace(fromProgram[1], STDOUT_FILENO);
    close(toProgram[1]);
    close(fromProgram[0]);
    (void)std::signal(SIGPIPE, ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
    // A test runner started in the background may pass on an ignored SIGINT.
    (void)std::signal(SIGINT, SIG_DFL);
  });
  close(toProgram[0]);
  close(fromProgram[1]);
  program.input = toProgram[1];
  program.output = fromProgram[0];
  return program;
}

bool waitFor(RunningProgram& program, const std::string& expected)
{
  for (;;) {
    const std::size_t found = program.shown.find(expected, program.seen);
    if (found != std::string::npos) {
      program.seen = found + expected.size();
      return true;
    }
    if (readSome(program) != Shown::more) {
      return false;
    }
  }
}

void type(RunningProgram& program, const std::string& text)
{
  if (write(program.input, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("write to the program failed");
  }
}

bool readToEnd(RunningProgram& program)
{
  Shown shown = Shown::more;
  while (shown == Shown::more) {
    shown = readSome(program);
  }
  return shown == Shown::end;
}

int closeAndWait(RunningProgram& program)
{
  close(program.input);
  close(program.output);
  const ChildEnd end = waitForChild(program.pid, silenceMilliseconds / 1000.0);
  program.cpuSeconds = processorSeconds(end.usage);
  return end.status;
}
