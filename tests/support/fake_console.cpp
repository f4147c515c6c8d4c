// A source and a sink of the caller's own for the console: the input handed over in pieces of
// the caller's choosing, failures on chosen calls, and every write recorded.
#include "tests/support/fake_console.hpp"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>

#include "console/console.hpp"
#include "console/console_input.hpp"

namespace {

// Far more than any dialogue of the tests or the fuzzer writes; past it, the sink fails, so
// that a runaway cannot fill the test's memory.
constexpr std::size_t outputCap = std::size_t{16} << 20;

// The console takes plain functions, which carry no context: what they work on lives here,
// one console at a time.
struct FakeConsole {
  FakeInput input;
  std::size_t inputTaken = 0;
  int reads = 0;
  FakeOutput output;
  std::vector<std::string> writes;
  int writeCalls = 0;
  std::size_t outputTaken = 0;
};

FakeConsole fake;

SourceRead fakeSource(unsigned char* block, std::size_t size)
{
  ++fake.reads;
  if (fake.reads == fake.input.failingRead) {
    return {0, fake.input.readError};
  }
  std::size_t count = std::min(size, fake.input.text.size() - fake.inputTaken);
  if (!fake.input.pieces.empty()) {
    count = std::min(
        count,
        fake.input.pieces[static_cast<std::size_t>(fake.reads - 1) % fake.input.pieces.size()]);
  }
  std::copy_n(fake.input.text.data() + fake.inputTaken, count, block);
  fake.inputTaken += count;
  return {count, 0};
}

SinkWrite fakeSink(std::string_view text)
{
  ++fake.writeCalls;
  if (fake.writeCalls == fake.output.failingWrite) {
    return {0, fake.output.writeError};
  }
  if (fake.output.room == 0) {
    return {0, ENOSPC};
  }
  if (fake.outputTaken >= outputCap) {
    return {0, EFBIG};
  }
  const std::size_t taken =
      std::min({text.size(), fake.output.takenMax, fake.output.room, outputCap - fake.outputTaken});
  fake.output.room -= taken;
  fake.outputTaken += taken;
  fake.writes.emplace_back(text.substr(0, taken));
  return {taken, 0};
}

}  // namespace

void openFakeConsole(FakeInput input, FakeOutput output)
{
  fake.input = std::move(input);
  fake.inputTaken = 0;
  fake.reads = 0;
  fake.output = output;
  fake.writes.clear();
  fake.writeCalls = 0;
  fake.outputTaken = 0;
  openConsole(fakeSource, fakeSink);
}

const std::vector<std::string>& fakeWrites()
{
  return fake.writes;
}

SinkWrite takeAll(std::string_view text)
{
  return {text.size(), 0};
}

std::string fakeOutput()
{
  std::string all;
  for (const std::string& piece : fake.writes) {
    all += piece;
  }
  return all;
}

std::size_t fakeInputHandedOver()
{
  return fake.inputTaken;
}

int fakeReads()
{
  return fake.reads;
}

int fakeWriteCalls()
{
  return fake.writeCalls;
}

std::string unreadInput()
{
  return std::string(console.next, console.end) + fake.input.text.substr(fake.inputTaken);
}

std::vector<std::size_t> randomPieces(unsigned seed, std::size_t largest)
{
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> size(1, largest);
  std::vector<std::size_t> pieces(16);
  for (std::size_t& piece : pieces) {
    piece = size(random);
  }
  return pieces;
}

bool isOneLineOrPrompt(std::string_view text)
{
  const std::size_t lineEnd = text.find('\n');
  return lineEnd == std::string_view::npos || lineEnd == text.size() - 1;
}

std::vector<InputSplit> inputSplits()
{
  return {{"whole", {}},
          {"a byte a read", {1}},
          {"random pieces up to 4", randomPieces(1, 4)},
          {"random pieces up to 40", randomPieces(2, 40)}};
}
