// The process's standard input and output, as the operating system offers them.
#include "console/standard_streams.hpp"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace {

// The errno value of a failure, or EIO where the C runtime failed without saying why.
int failure()
{
  return errno != 0 ? errno : EIO;
}

#if !defined(_WIN32)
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

// After a read that failed: waits and reads again while the failure is only that standard
// input is not ready. Out of line, so that an ordinary read or write costs no more than
// the system call.
[[gnu::noinline]] SourceRead readWhenReady(unsigned char* block, std::size_t size)
{
  while (wouldWait(errno) && waitUntilReady(STDIN_FILENO, POLLIN)) {
    const ssize_t got = read(STDIN_FILENO, block, size);
    if (got >= 0) {
      return {static_cast<std::size_t>(got), 0};
    }
  }
  return {0, failure()};
}

// After a write that failed: waits and writes again while the failure is only that standard
// output is not ready.
[[gnu::noinline]] SinkWrite writeWhenReady(std::string_view text)
{
  while (wouldWait(errno) && waitUntilReady(STDOUT_FILENO, POLLOUT)) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written >= 0) {
      return {static_cast<std::size_t>(written), 0};
    }
  }
  return {0, failure()};
}
#endif

}  // namespace

void prepareStandardStreams()
{
#if defined(_WIN32)
  // Text mode would write CR LF for every line end and stop reading at a Ctrl-Z byte.
  (void)_setmode(_fileno(stdin), _O_BINARY);
  (void)_setmode(_fileno(stdout), _O_BINARY);
  // Unbuffered, so that a line whose write failed is not kept and sent again at exit.
  (void)std::setvbuf(stdout, nullptr, _IONBF, 0);
#endif
}

SourceRead readStandardInput(unsigned char* block, std::size_t size)
{
#if defined(_WIN32)
  errno = 0;
  // The C runtime's own read, in binary mode: stdio's fread would wait for a whole block.
  const int got = _read(_fileno(stdin), block, static_cast<unsigned>(size));
  if (got < 0) {
    return {0, failure()};
  }
  return {static_cast<std::size_t>(got), 0};
#else
  const ssize_t got = read(STDIN_FILENO, block, size);
  if (got >= 0) {
    return {static_cast<std::size_t>(got), 0};
  }
  return readWhenReady(block, size);
#endif
}

SinkWrite writeStandardOutput(std::string_view text)
{
#if defined(_WIN32)
  errno = 0;
  const std::size_t written = std::fwrite(text.data(), 1, text.size(), stdout);
  if (written == 0 || std::fflush(stdout) != 0) {
    return {0, failure()};
  }
  return {written, 0};
#else
  // write(2) itself, without a stream buffer between: a line costs one system call.
  const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
  if (written >= 0) {
    return {static_cast<std::size_t>(written), 0};
  }
  return writeWhenReady(text);
#endif
}
