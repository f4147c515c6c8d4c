// The process's standard input and output, as the operating system offers them.
#pragma once

#include <cstddef>
#include <string_view>

// Prepares standard input and output for the console: on Windows, bytes pass unchanged.
void prepareStandardStreams();

// Writes the whole text to standard output at once; returns 0, or the errno value of the
// failure (ENOSPC for a write that makes no progress).
int writeStandardOutput(std::string_view text);

// Reads what standard input has ready, at least one byte and at most size (which fits an
// unsigned int), into block, and returns how many bytes it read; 0 at the end of input, or
// after a failed read, whose errno value then goes into error.
std::size_t readStandardInput(unsigned char* block, std::size_t size, int& error);
