// The process's standard input and output, as the operating system offers them.
#include "dialogue/standard_streams.hpp"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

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

int writeStandardOutput(std::string_view text)
{
#if defined(_WIN32)
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
#else
  // write(2) itself, without a stream buffer between: a line costs one system call.
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    if (written == 0) {
      // A write that takes nothing would be retried for ever; coreutils calls it a full disk.
      return ENOSPC;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
#endif
}

std::size_t readStandardInput(unsigned char* block, std::size_t size, int& error)
{
  for (;;) {
    errno = 0;
#if defined(_WIN32)
    // The C runtime's own read, in binary mode: stdio's fread would wait for a whole block.
    const int got = _read(_fileno(stdin), block, static_cast<unsigned>(size));
#else
    const ssize_t got = read(STDIN_FILENO, block, size);
#endif
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      // EIO stands in where the read failed without the system saying why.
      error = errno != 0 ? errno : EIO;
      return 0;
    }
  }
}
