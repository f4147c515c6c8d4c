// The process's standard input and output on a POSIX system: read(2) and write(2) themselves.
#include <cerrno>
#include <poll.h>
#include <unistd.h>

#include "console/standard_streams.hpp"

namespace {

// Waits until the descriptor is ready for the events. One left non-blocking, as a crashed
// parent can leave a terminal, answers EAGAIN where a blocking one would wait; false when
// even the wait fails.
bool waitUntilReady(int descriptor, short events)
{
  pollfd ready{descriptor, events, 0};
  while (poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool wouldWait(int error)
{
  return error == EAGAIN || error == EWOULDBLOCK;
}

// What a failed read or write of a descriptor comes to. Where the failure is only that it is
// not ready, once it is: an interruption, as the console then makes the same call again. Out
// of line and apart from the text, so that an ordinary read or write costs no more than the
// system call.
[[gnu::noinline]] int failedCallError(int descriptor, short events)
{
  if (wouldWait(errno) && waitUntilReady(descriptor, events)) {
    return EINTR;
  }
  return errno;
}

[[gnu::noinline]] SourceRead failedRead()
{
  return {0, failedCallError(STDIN_FILENO, POLLIN)};
}

}  // namespace

SinkWrite failedStandardOutputWrite()
{
  return {0, failedCallError(STDOUT_FILENO, POLLOUT)};
}

void prepareStandardStreams()
{
  // Bytes already pass unchanged, and there is no buffer between the console and the system.
}

SourceRead readStandardInput(unsigned char* block, std::size_t size)
{
  const ssize_t got = read(STDIN_FILENO, block, size);
  if (got >= 0) {
    return {static_cast<std::size_t>(got), 0};
  }
  return failedRead();
}

bool endsQuietly([[maybe_unused]] int writeError)
{
#if defined(__wasi__)
  // WASI has no signals: the reader of the output gone ends the program at once and without a
  // word, as SIGPIPE ends it elsewhere.
  return writeError == EPIPE;
#else
  // A reader that has gone ends the program by SIGPIPE before any write can fail; with SIGPIPE
  // ignored, the failed write is worth its message.
  return false;
#endif
}
