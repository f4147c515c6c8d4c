// libFuzzer target: the whole dialogue on the fuzzer's bytes, whole and split into reads where
// they say, with its output checked and the two runs compared.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "dialogue/menu.hpp"
#include "tests/support/fake_console.hpp"

namespace {

// Enough output for every dialogue the inputs make, while a long schedule still ends quickly.
constexpr std::size_t outputLimit = 1 << 16;

// Takes the sizes of the reads from the front of the fuzzer's bytes: a count of up to 15 sizes,
// then the sizes, each a byte (0 for a read of 256).
std::vector<std::size_t> takePieces(std::string_view& data)
{
  std::vector<std::size_t> pieces;
  if (data.empty()) {
    return pieces;
  }
  const std::size_t count = static_cast<unsigned char>(data[0]) % 16;
  data.remove_prefix(1);
  for (std::size_t piece = 0; piece < count && !data.empty(); ++piece) {
    const auto size = static_cast<unsigned char>(data[0]);
    pieces.push_back(size == 0 ? 256 : size);
    data.remove_prefix(1);
  }
  return pieces;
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
// How one run of the dialogue ended: what it wrote, and what the program's status rests on.
struct DialogueEnd {
  std::string output;
  int readError = 0;
  int writeError = 0;
  bool noItemLeft = false;
};

// Runs the whole dialogue on typed, handed over in the pieces given, with its writes checked.
DialogueEnd runDialogue(std::string_view typed, const std::vector<std::size_t>& pieces)
{
  FakeOutput output;
  output.room = outputLimit;
  openFakeConsole({std::string(typed), pieces}, output);
  menuLoop();
  for (const std::string& write : fakeWrites()) {
    if (!isOneLineOrPrompt(write)) {
      reject("a write of more than one line", write);
    }
  }
  return {fakeOutput(), consoleReadError(), consoleWriteError(), noItemLeft()};
}

}  // namespace

// The first bytes say how the rest is split into reads; the rest is what is typed. The dialogue
// runs on it whole and then split so: both must write the same and end the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::string_view typed(reinterpret_cast<const char*>(data), size);
  const std::vector<std::size_t> pieces = takePieces(typed);
  DialogueEnd whole = runDialogue(typed, {});
  // The fuzzing check's own case: with DEPRECIATION_FUZZ_FAULT set, every run writes a row of
  // its own after the program's, as a faulty program could, and must be rejected.
  static const bool faulty =
      std::getenv("DEPRECIATION_FUZZ_FAULT") != nullptr;  // NOLINT(concurrency-mt-unsafe)
  if (faulty) {
    whole.output += "1\t$-0.00\t$0.00\n";
  }
  if (whole.output.size() > outputLimit) {
    reject("output past its limit", "");
  }
  checkOutput(whole.output);
  if (!pieces.empty()) {
    const DialogueEnd split = runDialogue(typed, pieces);
    if (split.output != whole.output) {
      reject("split reads change the output", split.output.substr(0, 200));
    }
    if (split.readError != whole.readError || split.writeError != whole.writeError ||
        split.noItemLeft != whole.noItemLeft) {
      reject("split reads change how the dialogue ends", "");
    }
  }
  return 0;
}
