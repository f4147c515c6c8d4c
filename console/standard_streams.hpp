// The process's standard input and output, as the operating system offers them: one file for
// POSIX systems, one for Windows.
#pragma once

#include <cstddef>
#include <string_view>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "console/console_streams.hpp"

// What standard input and output keep from one call to the next, a part of the console's state
// and opened with it: on Windows, the Ctrl+Z that ended the input and a line feed still owed;
// nothing elsewhere.
struct StandardStreamsState {
#if defined(_WIN32)
  // The input has reached a Ctrl+Z: nothing after it is read, as text mode would have it.
  bool controlZRead = false;
  // A write ended after the CR of a line end: its LF goes first in the next.
  bool lineFeedOwed = false;
#endif
};

// Prepares standard input and output for the console: on Windows, bytes pass unchanged.
void prepareStandardStreams();

// The console's source on standard input: one read of what it has ready, at most size bytes
// (which fits an unsigned int).
SourceRead readStandardInput(unsigned char* block, std::size_t size);

#if defined(_WIN32)
// The console's sink on standard output: one write of as much of the text as it takes.
SinkWrite writeStandardOutput(std::string_view text);
#else
// What a failed write of standard output comes to, out of line: the text is not needed for it.
SinkWrite failedStandardOutputWrite();

// The console's sink on standard output: write(2) itself, once, of as much of the text as it
// takes. Inline, so that writeText makes the system call where the line was made, with no call
// and return of the program's own around it (the inline write, in bench/RESULTS.md's ledger).
inline SinkWrite writeStandardOutput(std::string_view text)
{
  const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
  if (written >= 0) {
    return {static_cast<std::size_t>(written), 0};
  }
  return failedStandardOutputWrite();
}
#endif

// True where a failed write of standard output ends the program without a message: where the
// reader of the output has gone on a system that has no SIGPIPE to end the program.
bool endsQuietly(int writeError);
