// The console: reading white-space-separated items and writing flushed lines and prompts.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

// Makes every later read and write use the process's standard input and output, and opens
// the console afresh.
void bindStandardConsole();

// Makes every later read and write use these streams, and opens the console afresh.
void bindConsole(std::istream& input, std::ostream& output);

// False once a read has found the end of input, or a read or a write has failed.
bool consoleOpen();

// The errno value of a failed write, or 0 while every write has succeeded. After a failed
// read or write nothing more is read or written, so at most one of the two errors is set.
int consoleWriteError();

// The errno value of a failed read, or 0 while every read has succeeded or found the end.
int consoleReadError();

// Writes the text as it is, a prompt or a whole line with its line end, and hands it to the
// operating system at once.
void writeText(std::string_view text);

// Reads the next non-blank character; false at the end of input.
bool readChoice(char& choice);
