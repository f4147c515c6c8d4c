// The console: reading white-space-separated items and writing flushed lines and prompts.
#include "dialogue/console.hpp"

#include <cerrno>
#include <streambuf>

#include "dialogue/console_input.hpp"
#include "dialogue/standard_streams.hpp"

namespace {

// The bound streams' buffers; none means the process's standard input or output.
std::streambuf* boundInput = nullptr;
std::streambuf* boundOutput = nullptr;
// Standard input is read a block at a time into here; a terminal gives a line a block.
unsigned char inputBlock[std::size_t{1} << 16];
// Once standard input has ended or failed it is not read again, as stdio's end of file stays.
bool standardInputDone = false;
bool inputEnded = false;
int readError = 0;
int writeError = 0;

void openConsole(std::streambuf* input, std::streambuf* output)
{
  boundInput = input;
  boundOutput = output;
  inputNext = inputBlock;
  inputEnd = inputBlock;
  standardInputDone = false;
  inputEnded = false;
  readError = 0;
  writeError = 0;
}

// Hands the text to a bound stream's buffer and flushes it: one write for the whole text.
int writeToStream(std::streambuf& output, std::string_view text)
{
  errno = 0;
  const auto size = static_cast<std::streamsize>(text.size());
  if (output.sputn(text.data(), size) != size || output.pubsync() != 0) {
    // EIO stands in where the output failed without the system saying why.
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

// The blanks of the "C" locale, the same whatever locale the program runs in.
bool isBlank(int character)
{
  return character == ' ' || (character >= '\t' && character <= '\r');
}

}  // namespace

void bindStandardConsole()
{
  prepareStandardStreams();
  openConsole(nullptr, nullptr);
}

void bindConsole(std::istream& input, std::ostream& output)
{
  openConsole(input.rdbuf(), output.rdbuf());
}

bool consoleOpen()
{
  return !inputEnded && readError == 0 && writeError == 0;
}

int consoleWriteError()
{
  return writeError;
}

int consoleReadError()
{
  return readError;
}

void writeText(std::string_view text)
{
  // After a failure nothing more is written, so that the first failure is the one reported.
  if (readError != 0 || writeError != 0) {
    return;
  }
  writeError =
      boundOutput != nullptr ? writeToStream(*boundOutput, text) : writeStandardOutput(text);
}

int peekInputSlowly()
{
  if (boundInput != nullptr) {
    const auto next = boundInput->sgetc();
    return std::streambuf::traits_type::eq_int_type(next, std::streambuf::traits_type::eof())
               ? noInput
               : next;
  }
  if (standardInputDone) {
    return noInput;
  }
  const std::size_t size = readStandardInput(inputBlock, sizeof inputBlock, readError);
  if (size == 0) {
    standardInputDone = true;
    return noInput;
  }
  inputNext = inputBlock;
  inputEnd = inputBlock + size;
  return *inputNext;
}

void takeInputSlowly()
{
  // Standard input's characters are all taken from the block; this is the end or a stream.
  if (boundInput != nullptr) {
    boundInput->sbumpc();
  }
}

bool startItem()
{
  if (!consoleOpen()) {
    return false;
  }
  takeRun(isBlank, [](int) {});
  if (peekInput() == noInput) {
    inputEnded = true;
    return false;
  }
  return true;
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
  choice = static_cast<char>(peekInput());
  takeInput();
  return true;
}
