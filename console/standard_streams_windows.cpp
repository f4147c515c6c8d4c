// The process's standard input and output on Windows: the C runtime's own reads and writes, in
// binary mode, with line ends written as CR LF and the system's own reasons for a failure.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
// For the calling thread's last error alone.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "console/console.hpp"
#include "console/standard_streams.hpp"
#include "console/windows_line_ends.hpp"

namespace {

// Ctrl+Z, the byte with which a Windows user ends the input.
constexpr unsigned char controlZ = 0x1a;

// The errno value that a POSIX system gives for the same fault, from the system's own error
// code: the C runtime turns most failed system calls into EINVAL, which names no cause.
int failedCallError()
{
  switch (_doserrno) {
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:             // the pipe is being closed
    case ERROR_PIPE_NOT_CONNECTED:  // no process is on the other end
      return EPIPE;
    default:
      return errno != 0 ? errno : EIO;
  }
}

}  // namespace

void prepareStandardStreams()
{
  // Text mode's translations are made here instead, where a short write or a failure can be
  // told: the Ctrl+Z that it stops at is looked for in every block read, and each line end is
  // written as CR LF.
  (void)_setmode(_fileno(stdin), _O_BINARY);
  (void)_setmode(_fileno(stdout), _O_BINARY);
}

SourceRead readStandardInput(unsigned char* block, std::size_t size)
{
  if (console.streams.controlZRead) {
    return {0, 0};
  }
  errno = 0;
  _doserrno = 0;
  SetLastError(ERROR_SUCCESS);
  // The C runtime's own read: stdio's fread would wait for a whole block.
  const int got = _read(_fileno(stdin), block, static_cast<unsigned>(size));
  if (got < 0) {
    return {0, failedCallError()};
  }
  if (got == 0 && GetLastError() == ERROR_OPERATION_ABORTED) {
    // Ctrl+C cut a console read short: no end of input, but an interruption, as a signal's is
    // elsewhere. The read is made again while the Ctrl+C handler ends the program, as it ends
    // any console program, or goes on where Ctrl+C is ignored.
    return {0, EINTR};
  }
  const auto count = static_cast<std::size_t>(got);
  const void* const end = std::memchr(block, controlZ, count);
  if (end == nullptr) {
    return {count, 0};
  }
  console.streams.controlZRead = true;
  return {static_cast<std::size_t>(static_cast<const unsigned char*>(end) - block), 0};
}

SinkWrite writeStandardOutput(std::string_view text)
{
  char block[windowsLineBlockSize];
  const std::size_t used =
      copyWithWindowsLineEnds(text, console.streams.lineFeedOwed, block, sizeof block);
  errno = 0;
  _doserrno = 0;
  const int written = _write(_fileno(stdout), block, static_cast<unsigned>(used));
  if (written < 0) {
    return {0, failedCallError()};
  }
  return {
      takenOfWindowsLineEnds(text, static_cast<std::size_t>(written), console.streams.lineFeedOwed),
      0};
}

bool endsQuietly(int writeError)
{
  // The reader of the output has gone: Windows has no SIGPIPE to end the program, so it ends
  // as SIGPIPE ends it elsewhere, at once and without a word.
  return writeError == EPIPE;
}
