// The process's standard input and output, as the operating system offers them.
#include "console/standard_streams.hpp"

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The errno value of a failure, or EIO where the C runtime failed without saying why.
int failure()
{
  return errno != 0 ? errno : EIO;
}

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
#else
  const ssize_t got = read(STDIN_FILENO, block, size);
#endif
  if (got < 0) {
    return {0, failure()};
  }
  return {static_cast<std::size_t>(got), 0};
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
  if (written < 0) {
    return {0, failure()};
  }
  return {static_cast<std::size_t>(written), 0};
#endif
}
