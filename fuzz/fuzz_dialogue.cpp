// libFuzzer target: the whole dialogue on the fuzzer's bytes, split into reads where they say,
// with its output checked.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "dialogue/menu.hpp"

namespace {

// Enough output for every dialogue the inputs make, while a long schedule still ends quickly.
constexpr std::size_t outputLimit = 1 << 16;

// The console takes plain functions, so the input they hand over lives here, one run at a time.
std::string_view input;
// The most that each read gives, in turn and then round again; none: as much as is asked.
std::vector<std::size_t> pieces;
std::size_t reads = 0;
std::string written;
bool writeNotOneLine = false;

SourceRead fuzzedSource(unsigned char* block, std::size_t size)
{
  std::size_t count = std::min(size, input.size());
  if (!pieces.empty()) {
    count = std::min(count, pieces[reads % pieces.size()]);
  }
  ++reads;
  std::memcpy(block, input.data(), count);
  input.remove_prefix(count);
  return {count, 0};
}

// Keeps what the dialogue writes up to the limit, then fails every write as a full disk would.
SinkWrite limitedSink(std::string_view text)
{
  // Each write is one line with its line end, or a prompt or message without one.
  const std::size_t lineEnd = text.find('\n');
  writeNotOneLine =
      writeNotOneLine || (lineEnd != std::string_view::npos && lineEnd != text.size() - 1);
  const std::size_t taken = std::min(text.size(), outputLimit - written.size());
  if (taken == 0) {
    return {0, ENOSPC};
  }
  written.append(text.substr(0, taken));
  return {taken, 0};
}

// Takes the sizes of the reads from the front of the fuzzer's bytes: a count of up to 15 sizes,
// then the sizes, each a byte (0 for a read of 256).
void takePieces(std::string_view& data)
{
  pieces.clear();
  if (data.empty()) {
    return;
  }
  const std::size_t count = static_cast<unsigned char>(data[0]) % 16;
  data.remove_prefix(1);
  for (std::size_t piece = 0; piece < count && !data.empty(); ++piece) {
    const auto size = static_cast<unsigned char>(data[0]);
    pieces.push_back(size == 0 ? 256 : size);
    data.remove_prefix(1);
  }
}

[[noreturn]] void reject(std::string_view why, std::string_view line)
{
  (void)std::fprintf(stderr, "%.*s: [%.*s]\n", static_cast<int>(why.size()), why.data(),
                     static_cast<int>(line.size()), line.data());
  std::abort();
}

bool isDigit(char character)
{
  return character >= '0' && character <= '9';
}

// Takes an unsigned decimal number without leading zeros from the front of text.
bool takeNumber(std::string_view& text, std::string_view& number)
{
  std::size_t length = 0;
  while (length < text.size() && isDigit(text[length])) {
    ++length;
  }
  if (length == 0 || (length > 1 && text[0] == '0')) {
    return false;
  }
  number = text.substr(0, length);
  text.remove_prefix(length);
  return true;
}

// Takes "\t$" and an amount with two decimals, which is never written -0.00.
bool takeAmount(std::string_view& text)
{
  if (text.substr(0, 2) != "\t$") {
    return false;
  }
  text.remove_prefix(2);
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    text.remove_prefix(1);
  }
  std::string_view dollars;
  if (!takeNumber(text, dollars) || text.size() < 3 || text[0] != '.' || !isDigit(text[1]) ||
      !isDigit(text[2])) {
    return false;
  }
  const bool zero = dollars == "0" && text.substr(0, 3) == ".00";
  text.remove_prefix(3);
  return !(negative && zero);
}

// Checks one row against the year that should come next.
void checkRow(std::string_view line, unsigned long long& nextYear)
{
  std::string_view rest = line;
  std::string_view year;
  if (!takeNumber(rest, year) || !takeAmount(rest) || !takeAmount(rest) || !rest.empty()) {
    reject("malformed row", line);
  }
  if (year.size() > 10 || std::stoull(std::string(year)) != nextYear) {
    reject("row out of order", line);
  }
  ++nextYear;
}

void checkOutput(std::string_view output)
{
  constexpr std::string_view header = "Year\tDepreciation\tYear-end Value";
  unsigned long long nextYear = 0;
  for (std::size_t end = output.find('\n'); end != std::string_view::npos;
       end = output.find('\n')) {
    const std::string_view line = output.substr(0, end);
    output.remove_prefix(end + 1);
    if (line.find("nan") != std::string_view::npos || line.find("inf") != std::string_view::npos) {
      reject("not a number written", line);
    }
    if (!line.empty() && isDigit(line[0])) {
      if (nextYear == 0) {
        reject("row without a header", line);
      }
      checkRow(line, nextYear);
    } else {
      const bool endsWithHeader =
          line.size() >= header.size() && line.substr(line.size() - header.size()) == header;
      nextYear = endsWithHeader ? 1 : 0;
    }
  }
}

}  // namespace

// The first bytes say how the rest is split into reads; the rest is what is typed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::string_view typed(reinterpret_cast<const char*>(data), size);
  takePieces(typed);
  input = typed;
  reads = 0;
  written.clear();
  writeNotOneLine = false;
  openConsole(fuzzedSource, limitedSink);
  menuLoop();
  if (written.size() > outputLimit) {
    reject("output past its limit", "");
  }
  if (writeNotOneLine) {
    reject("a write of more than one line", "");
  }
  checkOutput(written);
  return 0;
}
