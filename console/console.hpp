// The console: white-space-separated items read from a source, lines and prompts written to a sink.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console_streams.hpp"
#include "console/standard_streams.hpp"

// Makes every later read use source and every write use sink, with the console opened afresh:
// nothing read, nothing failed.
void openConsole(Source source, Sink sink);

// Opens the console on standard input and output, made ready to pass bytes unchanged.
void openStandardConsole();

// The errno value of the failed read, or 0 while no read has failed.
int consoleReadError();

// The errno value of the failed write, or 0 while no write has failed.
int consoleWriteError();

// The console's sink, the failures after which nothing more is read or written, and the end of
// the items: what a writer and the dialogue's loops need at hand, so that a line costs one call
// of the sink, and a loop asks whether the dialogue is over without a call of its own.
struct ConsoleStatus {
  Sink sink = nullptr;
  int readError = 0;
  int writeError = 0;
  // A read wanted another item and the input had none left.
  bool itemsEnded = false;
};

// The console's one status, which only the console changes.
extern ConsoleStatus consoleStatus;

// True once a read or a write has failed. Nothing is read or written after that, so that the
// first failure is the one reported and at most one of the two errors is set.
inline bool consoleFailed()
{
  return consoleStatus.readError != 0 || consoleStatus.writeError != 0;
}

// True once a read has wanted another item and found the input at its end.
inline bool inputEnded()
{
  return consoleStatus.itemsEnded;
}

// True once the dialogue can go no further: the input has ended, or a read or a write failed.
inline bool dialogueOver()
{
  return inputEnded() || consoleFailed();
}

// Writes what the sink's first write left, until all is taken or a write fails: taken bytes
// were taken, or the write failed with error. Apart, so that no write's result need be kept
// whole on the usual way.
void writeRest(std::string_view text, std::size_t taken, int error);

// Hands the text to the sink, and what the first write left to writeRest.
inline void writeTo(Sink sink, std::string_view text)
{
  const SinkWrite wrote = sink(text);
  if (wrote.taken < text.size()) {
    writeRest(text, wrote.taken, wrote.error);
  }
}

// Writes the text as it is, a prompt or a whole line with its line end, and hands it to the
// sink at once. Inline, so that the usual line, taken whole by one write, costs the sink's call.
inline void writeText(std::string_view text)
{
  if (consoleFailed()) {
    return;
  }
  // Standard output's sink is called where it stands, inline where the system allows; any other
  // sink, a test's or the fuzzer's, through the pointer: the same sink either way.
  if (consoleStatus.sink == writeStandardOutput) {
    writeTo(writeStandardOutput, text);
  } else {
    writeTo(consoleStatus.sink, text);
  }
}

// Reads the next non-blank character; false when there is none: the input ended or failed.
bool readChoice(char& choice);
