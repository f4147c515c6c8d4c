// The process's standard input and output, as the operating system offers them.
#pragma once

#include <string_view>

// Prepares standard input and output for the console: on Windows, bytes pass unchanged.
void prepareStandardStreams();

// Writes the whole text to standard output at once; returns 0, or the errno value of the
// failure.
int writeStandardOutput(std::string_view text);

// The next byte of standard input, as an unsigned char; noInput at the end of input, or after
// a failed read, whose errno value then goes into error.
int readStandardInput(int& error);
