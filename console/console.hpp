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

// How much of the source one read may bring.
inline constexpr std::size_t consoleBlockSize = std::size_t{1} << 16;

// What openConsole sets afresh, every field from its default here: where the console reads and
// writes, the place in the block, the failures and the ends, and the state of the system's
// streams.
struct ConsoleOpening {
  Source source = readStandardInput;
  Sink sink = writeStandardOutput;
  // The part of the block that no reader has taken yet: none before the first read.
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
  // The errno values of the failed read and the failed write, 0 while none has failed.
  int readError = 0;
  int writeError = 0;
  // The source has said that its input is at its end; it is not asked again, as stdio's end of
  // file stays.
  bool sourceEnded = false;
  // A read wanted another item and the source had none left: the dialogue's input is over.
  bool noItemLeft = false;
  // Nothing has been read yet: the input may begin with a byte-order mark.
  bool atStart = true;
  // What standard input and output keep between calls, where they are the source and the sink.
  StandardStreamsState streams{};
};

// Everything the console keeps: what it was opened with, and the block of input, which an
// opening leaves as it is, as nothing of it is then unread: clearing its 64 KB would cost a
// one-asset run a third more page faults. One instance, written by console/'s own functions
// alone; the readers and writers inline here read it directly, so that taking a character
// costs a pointer's step and a loop asks whether the dialogue is over without a call.
struct ConsoleState : ConsoleOpening {
  // The source's bytes, a block at a time: a terminal gives a line a block.
  unsigned char block[consoleBlockSize];
};

extern ConsoleState console;

// True once a read or a write has failed. Nothing is read or written after that, so that the
// first failure is the one reported and at most one of the two errors is set.
inline bool consoleFailed()
{
  return console.readError != 0 || console.writeError != 0;
}

// True once a read has wanted another item and the input had none left.
inline bool noItemLeft()
{
  return console.noItemLeft;
}

// True once the dialogue can go no further: no item is left, or a read or a write failed.
inline bool dialogueOver()
{
  return noItemLeft() || consoleFailed();
}

// Finishes a write that the sink did not take whole: the first write took taken bytes of the
// text, or failed with error. Writes the rest until all is taken, retrying an interruption, and
// keeps the first failure. Out of line, as a line is nearly always taken whole.
void writeRest(std::string_view text, std::size_t taken, int error);

// Hands the text to the sink, and what the first write left to writeRest.
inline void writeTo(Sink sink, std::string_view text)
{
  const SinkWrite wrote = sink(text);
  if (wrote.taken < text.size()) {
    writeRest(text, wrote.taken, wrote.error);
  }
}

// Writes the text as it is, a prompt or a whole line with its line end, in one call of the
// sink, at once; nothing once the console has failed.
inline void writeText(std::string_view text)
{
  if (consoleFailed()) {
    return;
  }
  // Standard output's sink is called by name, so that the compiler puts its write(2) here,
  // inline, for speed alone (the inline write, in bench/RESULTS.md's ledger). Any other sink, a
  // test's or the fuzzer's, is called through the pointer. Both branches call the sink that the
  // console was opened with.
  if (console.sink == writeStandardOutput) {
    writeTo(writeStandardOutput, text);
  } else {
    writeTo(console.sink, text);
  }
}

// Reads the next non-blank character; false when there is none: the input ended or failed.
bool readChoice(char& choice);
