// The console: white-space-separated items read from a source, lines and prompts written to a sink.
#include "console/console.hpp"

#include <algorithm>
#include <cerrno>

#include "console/console_input.hpp"
#include "console/standard_streams.hpp"

namespace {

constexpr std::size_t blockSize = std::size_t{1} << 16;

// What the console knows of its input, opened afresh by openConsole.
struct ConsoleState {
  Source source = readStandardInput;
  // The source's bytes are read a block at a time into here; a terminal gives a line a block.
  // One byte more holds the end mark after the bytes read.
  unsigned char block[blockSize + 1];
  // The source has said that the input is at its end; it is not asked again, as stdio's end
  // of file stays.
  bool sourceEnded = false;
  // Nothing has been read yet: the input may begin with a byte-order mark.
  bool atStart = true;
};

// UTF-8's byte-order mark, which editors put at the start of a file saved "with BOM": nothing
// the user typed.
constexpr unsigned char byteOrderMark[] = {0xef, 0xbb, 0xbf};
constexpr std::size_t byteOrderMarkSize = sizeof byteOrderMark;

ConsoleState console;

}  // namespace

ConsoleStatus consoleStatus{writeStandardOutput};

void writeRest(std::string_view text, std::size_t taken, int error)
{
  SinkWrite wrote{taken, error};
  for (;;) {
    if (wrote.error == EINTR) {
      // A signal came before anything was written: the same write again.
    } else if (wrote.error != 0) {
      consoleStatus.writeError = wrote.error;
      return;
    } else if (wrote.taken == 0) {
      // A write that takes nothing would be retried for ever; coreutils calls it a full disk.
      consoleStatus.writeError = ENOSPC;
      return;
    } else {
      text.remove_prefix(wrote.taken);
    }
    wrote = consoleStatus.sink(text);
    if (wrote.taken >= text.size()) {
      return;
    }
  }
}

InputBlock consoleInput;

void openConsole(Source source, Sink sink)
{
  console.source = source;
  consoleStatus.sink = sink;
  console.block[0] = inputEndMark;
  consoleInput = InputBlock{console.block, console.block};
  console.sourceEnded = false;
  consoleStatus.itemsEnded = false;
  console.atStart = true;
  consoleStatus.readError = 0;
  consoleStatus.writeError = 0;
}

void openStandardConsole()
{
  prepareStandardStreams();
  openConsole(readStandardInput, writeStandardOutput);
}

int consoleReadError()
{
  return consoleStatus.readError;
}

int consoleWriteError()
{
  return consoleStatus.writeError;
}

namespace {

// Reads into the block from offset on: the count of bytes read, or 0 at the end of input or
// after a failed read, which the console keeps.
std::size_t readBlock(std::size_t offset)
{
  for (;;) {
    const SourceRead got = console.source(console.block + offset, blockSize - offset);
    if (got.error == EINTR) {
      continue;  // a signal came before anything was read: the same read again
    }
    if (got.error != 0) {
      consoleStatus.readError = got.error;
      return 0;
    }
    if (got.count == 0) {
      console.sourceEnded = true;
      return 0;
    }
    return std::min(got.count, blockSize - offset);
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
    if (console.sourceEnded || consoleStatus.readError != 0) {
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
      console.block[count] = inputEndMark;
      consoleInput = InputBlock{console.block + first, console.block + count};
      return true;
    }
  }
}

bool startItemInNextBlock()
{
  while (refillInput()) {
    skipBlanks();
    if (consoleInput.next != consoleInput.end) {
      return true;
    }
  }
  // No character is left: the input has ended, unless a read failed.
  consoleStatus.itemsEnded = console.sourceEnded;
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
  choice = static_cast<char>(*consoleInput.next);
  takeInput();
  return true;
}
