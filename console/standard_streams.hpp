// The process's standard input and output, as the operating system offers them: one file for
// POSIX systems, one for Windows.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.hpp"

// Prepares standard input and output for the console, with nothing kept from earlier reads and
// writes: on Windows, bytes pass unchanged, and no Ctrl+Z or owed line feed is remembered.
void prepareStandardStreams();

// The console's source on standard input: one read of what it has ready, at most size bytes
// (which fits an unsigned int).
SourceRead readStandardInput(unsigned char* block, std::size_t size);

// The console's sink on standard output: one write of as much of the text as it takes.
SinkWrite writeStandardOutput(std::string_view text);

// True where a failed write of standard output ends the program without a message: where the
// reader of the output has gone on a system that has no SIGPIPE to end the program.
bool endsQuietly(int writeError);
