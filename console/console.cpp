// The console: white-space-separated items read from a source, lines and prompts written to a sink.
#include "console/console.hpp"

#include <algorithm>
#include <cerrno>

#include "console/console_input.hpp"
#include "console/standard_streams.hpp"

namespace {

// UTF-8's byte-order mark, which editors put at the start of a file saved "with BOM": nothing
// the user typed.
constexpr unsigned char byteOrderMark[] = {0xef, 0xbb, 0xbf};
constexpr std::size_t byteOrderMarkSize = sizeof byteOrderMark;

}  // namespace

ConsoleState console;

void writeRest(std::string_view text, std::size_t taken, int error)
{
  SinkWrite wrote{taken, error};
  for (;;) {
    if (wrote.error == EINTR) {
      // A signal came before anything was written: the same write again.
    } else if (wrote.error != 0) {
      console.writeError = wrote.error;
      return;
    } else if (wrote.taken == 0) {
      // A write that takes nothing would be retried for ever; coreutils calls it a full disk.
      console.writeError = ENOSPC;
      return;
    } else {
      text.remove_prefix(wrote.taken);
    }
    wrote = console.sink(text);
    if (wrote.taken >= text.size()) {
      return;
    }
  }
}

void openConsole(Source source, Sink sink)
{
  static_cast<ConsoleOpening&>(console) = ConsoleOpening{.source = source, .sink = sink};
}

void openStandardConsole()
{
  prepareStandardStreams();
  openConsole(readStandardInput, writeStandardOutput);
}

int consoleReadError()
{
  return console.readError;
}

int consoleWriteError()
{
  return console.writeError;
}

namespace {

// Reads into the block from offset on: the count of bytes read, or 0 at the end of input or
// after a failed read, which the console keeps.
std::size_t readBlock(std::size_t offset)
{
  for (;;) {
    const SourceRead got = console.source(console.block + offset, consoleBlockSize - offset);
    if (got.error == EINTR) {
      continue;  // a signal came before anything was read: the same read again
    }
    if (got.error != 0) {
      console.readError = got.error;
      return 0;
    }
    if (got.count == 0) {
      console.sourceEnded = true;
      return 0;
    }
    return std::min(got.count, consoleBlockSize - offset);
  }
}

// True while the count bytes at the block's start could begin a byte-order mark.
bool couldBeByteOrderMark(std::size_t count)
{
  return std::equal(console.block, console.block + std::min(count, byteOrderMarkSize),
                    byteOrderMark);
}

// The count of bytes that the byte-order mark takes at the block's start, 0 without one. The
// first read holds count bytes; while they are only the mark's beginning the source is read on,
// which no typist waits for: a terminal sends a character's bytes together. A read that fails
// there is the console's failure at once, and nothing is written after it.
std::size_t byteOrderMarkLength(std::size_t& count)
{
  while (count < byteOrderMarkSize && couldBeByteOrderMark(count)) {
    const std::size_t more = readBlock(count);
    if (more == 0) {
      return 0;
    }
    count += more;
  }
  return couldBeByteOrderMark(count) ? byteOrderMarkSize : 0;
}

}  // namespace

bool refillInput()
{
  for (;;) {
    if (console.sourceEnded || console.readError != 0) {
      return false;
    }
    std::size_t count = readBlock(0);
    if (count == 0) {
      return false;
    }
    std::size_t first = 0;
    if (console.atStart) {
      console.atStart = false;
      first = byteOrderMarkLength(count);
    }
    // A block that held the mark alone gives nothing: the next is read.
    if (first < count) {
      console.next = console.block + first;
      console.end = console.block + count;
      return true;
    }
  }
}

bool startItemInNextBlock()
{
  while (refillInput()) {
    skipBlanks();
    if (console.next != console.end) {
      return true;
    }
  }
  // No character is left: the input has ended, unless a read failed.
  console.noItemLeft = console.sourceEnded;
  return false;
}

void discardItem()
{
  takeRun([](int next) { return !isBlank(next); }, [](int) {});
}

bool readChoice(char& choice)
{
  if (!startItem()) {
    return false;
  }
  choice = static_cast<char>(*console.next);
  takeInput();
  return true;
}
