// The process's standard input and output, as the operating system offers them.
#include "dialogue/standard_streams.hpp"

#include <cerrno>
#include <cstdio>

#include "dialogue/console_input.hpp"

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
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
#endif
}

int readStandardInput(int& error)
{
  for (;;) {
    errno = 0;
    const int character = std::getc(stdin);
    if (character != EOF) {
      return character;
    }
    if (std::ferror(stdin) == 0) {
      return noInput;
    }
    if (errno != EINTR) {
      // EIO stands in where the read failed without the system saying why.
      error = errno != 0 ? errno : EIO;
      return noInput;
    }
    std::clearerr(stdin);
  }
}
