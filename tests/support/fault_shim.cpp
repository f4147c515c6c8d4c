// Scripted results of read(2) on standard input, write(2) on standard output and poll(2),
// chosen by the environment; the stream tests preload it into the program.
//   DEPRECIATION_SHIM_READS=S,S,...   the results of the first reads, one step a call
//   DEPRECIATION_SHIM_WRITES=S,S,...  the results of the first writes
//   DEPRECIATION_SHIM_POLLS=S,S,...   the results of the first polls
//   DEPRECIATION_SHIM_WRITE_MAX=N     every write that passes takes at most N bytes
//   DEPRECIATION_SHIM_COUNTS=PATH     at the program's exit, PATH gets "polls P idle I": the
//                                     polls made, and those that woke without the descriptor
//                                     ready for what the program needs of it
// A step is "pass" (the real call), "end" (a read or write of nothing, without an error) or an
// errno value, by name (EAGAIN) or number, with which the call fails. Calls past the script pass.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int passStep = 0;
constexpr int endStep = -1;

// The errno values that a script may name.
constexpr struct {
  const char* name;
  int value;
} errorNames[] = {
    {"EAGAIN", EAGAIN}, {"EINTR", EINTR},   {"EIO", EIO},       {"EPERM", EPERM},
    {"ENOENT", ENOENT}, {"ESRCH", ESRCH},   {"ENOSPC", ENOSPC}, {"EPIPE", EPIPE},
    {"EBADF", EBADF},   {"ENOMEM", ENOMEM}, {"EINVAL", EINVAL},
};

// One step of a script, from its text up to the next comma.
int stepOf(const char* text, std::size_t length)
{
  if (length == 4 && std::strncmp(text, "pass", 4) == 0) {
    return passStep;
  }
  if (length == 3 && std::strncmp(text, "end", 3) == 0) {
    return endStep;
  }
  for (const auto& error : errorNames) {
    if (std::strlen(error.name) == length && std::strncmp(text, error.name, length) == 0) {
      return error.value;
    }
  }
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// The step of the script for this call, counted by calls; passStep past its end.
int nextStep(const char* setting, int& calls)
{
  // The program runs in one thread.
  const char* script = std::getenv(setting);  // NOLINT(concurrency-mt-unsafe)
  int step = passStep;
  for (int call = 0; script != nullptr && *script != '\0'; ++call) {
    const std::size_t length = std::strcspn(script, ",");
    if (call == calls) {
      step = stepOf(script, length);
      break;
    }
    script += length;
    script += *script == ',' ? 1 : 0;
  }
  ++calls;
  return step;
}

int reads = 0;
int writes = 0;
int polls = 0;
// The polls that passed to the system, and those of them that came back without the event
// that the program needs: input on standard input, room on standard output.
int pollsMade = 0;
int pollsIdle = 0;

bool idle(const pollfd& descriptor, int result)
{
  const short needed = descriptor.fd == STDIN_FILENO ? POLLIN : POLLOUT;
  return result == 0 ||
         (result > 0 && (descriptor.revents & (needed | POLLERR | POLLHUP | POLLNVAL)) == 0);
}

// Writes the counts of polls where DEPRECIATION_SHIM_COUNTS says, as the program exits.
[[gnu::destructor]] void writeCounts()
{
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the program runs in one thread.
  const char* const path = std::getenv("DEPRECIATION_SHIM_COUNTS");
  if (path == nullptr) {
    return;
  }
  char text[64];
  const int length = std::snprintf(text, sizeof text, "polls %d idle %d\n", pollsMade, pollsIdle);
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open(2) is the system's own.
  const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (file >= 0 && length > 0) {
    (void)syscall(SYS_write, file, text, static_cast<size_t>(length));
    (void)close(file);
  }
}

// The result that the script sets for a read or a write, 0 for nothing or -1 with errno set;
// false where the call passes to the system.
bool scriptedResult(const char* setting, int& calls, ssize_t& result)
{
  const int step = nextStep(setting, calls);
  if (step == passStep) {
    return false;
  }
  if (step == endStep) {
    result = 0;
    return true;
  }
  errno = step;
  result = -1;
  return true;
}

}  // namespace

// The C library's own parameter names are reserved for it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int descriptor, const void* data, size_t size)
{
  if (descriptor == STDOUT_FILENO) {
    ssize_t result = 0;
    if (scriptedResult("DEPRECIATION_SHIM_WRITES", writes, result)) {
      return result;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the program runs in one thread.
    const char* const most = std::getenv("DEPRECIATION_SHIM_WRITE_MAX");
    if (most != nullptr) {
      const auto bound = static_cast<size_t>(std::strtoul(most, nullptr, 10));
      size = size < bound ? size : bound;
    }
    if (size == 0) {
      return 0;
    }
  }
  return syscall(SYS_write, descriptor, data, size);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int descriptor, void* data, size_t size)
{
  ssize_t result = 0;
  if (descriptor == STDIN_FILENO && scriptedResult("DEPRECIATION_SHIM_READS", reads, result)) {
    return result;
  }
  return syscall(SYS_read, descriptor, data, size);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int poll(pollfd* descriptors, nfds_t count, int milliseconds)
{
  const int step = nextStep("DEPRECIATION_SHIM_POLLS", polls);
  if (step != passStep && step != endStep) {
    errno = step;
    return -1;
  }
  const timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  const int result = static_cast<int>(
      syscall(SYS_ppoll, descriptors, count, milliseconds < 0 ? nullptr : &wait, nullptr, 0));
  ++pollsMade;
  if (count >= 1 && idle(descriptors[0], result)) {
    ++pollsIdle;
  }
  return result;
}
