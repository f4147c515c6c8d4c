// libFuzzer target: the whole dialogue on the fuzzer's bytes, with its output checked.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>

#include "dialogue/console.hpp"
#include "dialogue/menu.hpp"

namespace {

// Enough output for every dialogue the inputs make, while a long schedule still ends quickly.
constexpr std::size_t outputLimit = 1 << 16;

// Keeps what the dialogue writes up to the limit, then fails every write as a full disk would.
class LimitedSink : public std::streambuf {
 public:
  std::string written;

 protected:
  int_type overflow(int_type character) override
  {
    if (traits_type::eq_int_type(character, traits_type::eof())) {
      return traits_type::not_eof(character);
    }
    const char text = traits_type::to_char_type(character);
    return xsputn(&text, 1) == 1 ? character : traits_type::eof();
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override
  {
    const auto room = static_cast<std::streamsize>(outputLimit - written.size());
    const std::streamsize taken = count < room ? count : room;
    written.append(text, static_cast<std::size_t>(taken));
    if (taken < count) {
      errno = ENOSPC;
    }
    return taken;
  }
};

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  LimitedSink sink;
  std::ostream output(&sink);
  bindConsole(input, output);
  menuLoop();
  if (sink.written.size() > outputLimit) {
    reject("output past its limit", "");
  }
  checkOutput(sink.written);
  return 0;
}
