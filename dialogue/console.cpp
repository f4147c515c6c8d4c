// The console: reading white-space-separated items and writing flushed lines and prompts.
#include "dialogue/console.hpp"

#include <cerrno>
#include <ios>
#include <iostream>
#include <limits>
#include <locale>

namespace {

std::istream* boundInput = &std::cin;
std::streambuf* boundOutput = std::cout.rdbuf();
bool inputEnded = false;
int writeError = 0;

// Hands the text, and a line end when asked, to the output in one flush: one write per line.
void writeThrough(std::string_view text, bool lineEnd)
{
  if (writeError != 0) {
    return;
  }
  std::streambuf& output = *boundOutput;
  errno = 0;
  const auto size = static_cast<std::streamsize>(text.size());
  const bool written = output.sputn(text.data(), size) == size &&
                       (!lineEnd || !std::streambuf::traits_type::eq_int_type(
                                        output.sputc('\n'), std::streambuf::traits_type::eof())) &&
                       output.pubsync() == 0;
  if (!written) {
    // EIO stands in where the output failed without the system saying why.
    writeError = errno != 0 ? errno : EIO;
  }
}

bool isBlank(std::istream& input, std::istream::int_type character)
{
  const auto& ctype = std::use_facet<std::ctype<char>>(input.getloc());
  return ctype.is(std::ctype_base::space, std::istream::traits_type::to_char_type(character));
}

// Skips white space up to the next item; false when there is none to read.
bool startItem()
{
  if (!consoleOpen()) {
    return false;
  }
  std::istream& input = *boundInput;
  input >> std::ws;
  if (input.bad() || input.peek() == std::istream::traits_type::eof()) {
    inputEnded = true;
    return false;
  }
  return true;
}

// Drops what is left of an item that could not be read, up to the next white space.
void discardItem()
{
  std::istream& input = *boundInput;
  for (auto next = input.peek(); next != std::istream::traits_type::eof() && !isBlank(input, next);
       next = input.peek()) {
    input.ignore();
  }
}

// Clears a failed extraction, keeping the end-of-input mark so a console's end is not read past.
bool recoverFromFailure()
{
  std::istream& input = *boundInput;
  if (input.bad()) {
    inputEnded = true;
    return false;
  }
  input.clear(input.rdstate() & std::ios_base::eofbit);
  return true;
}

}  // namespace

void bindConsole(std::istream& input, std::ostream& output)
{
  boundInput = &input;
  boundOutput = output.rdbuf();
  inputEnded = false;
  writeError = 0;
}

bool consoleOpen()
{
  return !inputEnded && writeError == 0;
}

int consoleWriteError()
{
  return writeError;
}

void writeLine(std::string_view text)
{
  writeThrough(text, true);
}

void writeText(std::string_view text)
{
  writeThrough(text, false);
}

bool readChoice(char& choice)
{
  if (!startItem()) {
    return false;
  }
  if (!boundInput->get(choice)) {
    inputEnded = true;
    return false;
  }
  return true;
}

NumberRead readNumber(double& number)
{
  if (!startItem()) {
    return NumberRead::endOfInput;
  }
  double amount = 0.0;
  if (*boundInput >> amount) {
    number = amount;
    return NumberRead::number;
  }
  if (!recoverFromFailure()) {
    return NumberRead::endOfInput;
  }
  // A failed extraction leaves the largest double, with its sign, for a number out of range.
  constexpr double largest = std::numeric_limits<double>::max();
  if (amount == largest) {
    return NumberRead::tooLarge;
  }
  if (amount == -largest) {
    number = amount;
    return NumberRead::number;
  }
  discardItem();
  return NumberRead::notANumber;
}

NumberRead readNumber(std::int32_t& number)
{
  if (!startItem()) {
    return NumberRead::endOfInput;
  }
  long long whole = 0;
  const bool extracted = static_cast<bool>(*boundInput >> whole);
  if (!extracted && !recoverFromFailure()) {
    return NumberRead::endOfInput;
  }
  // A failed extraction leaves the widest value, with its sign, for a number out of range.
  constexpr long long widest = std::numeric_limits<long long>::max();
  constexpr long long lowest = std::numeric_limits<long long>::min();
  if (!extracted && whole != widest && whole != lowest) {
    discardItem();
    return NumberRead::notANumber;
  }
  if (whole > std::numeric_limits<std::int32_t>::max()) {
    return NumberRead::tooLarge;
  }
  if (whole < std::numeric_limits<std::int32_t>::min()) {
    number = std::numeric_limits<std::int32_t>::min();
    return NumberRead::number;
  }
  number = static_cast<std::int32_t>(whole);
  return NumberRead::number;
}
