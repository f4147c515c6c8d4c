// A source and a sink of the test's own for the console: the input handed over in pieces of
// the test's choosing, failures on chosen calls, and every write recorded.
#include "tests/console_fakes.hpp"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string_view>

#include "console/console.hpp"
#include "console/console_input.hpp"

namespace {

// The console takes plain functions, so what they work on lives here, one test at a time.
FakeInput input;
std::size_t inputTaken = 0;
int reads = 0;
FakeOutput output;
std::vector<std::string> writes;
int writeCalls = 0;

SourceRead fakeSource(unsigned char* block, std::size_t size)
{
  ++reads;
  if (reads == input.failingRead) {
    return {0, input.readError};
  }
  std::size_t count = std::min(size, input.text.size() - inputTaken);
  if (!input.pieces.empty()) {
    count =
        std::min(count, input.pieces[static_cast<std::size_t>(reads - 1) % input.pieces.size()]);
  }
  std::copy_n(input.text.data() + inputTaken, count, block);
  inputTaken += count;
  return {count, 0};
}

SinkWrite fakeSink(std::string_view text)
{
  ++writeCalls;
  if (writeCalls == output.failingWrite) {
    return {0, output.writeError};
  }
  if (output.room == 0) {
    return {0, ENOSPC};
  }
  const std::size_t taken = std::min({text.size(), output.takenMax, output.room});
  output.room -= taken;
  writes.emplace_back(text.substr(0, taken));
  return {taken, 0};
}

}  // namespace

void openFakeConsole(FakeInput fakeInput, FakeOutput fakeOutput)
{
  input = std::move(fakeInput);
  inputTaken = 0;
  reads = 0;
  output = fakeOutput;
  writes.clear();
  writeCalls = 0;
  openConsole(fakeSource, fakeSink);
}

const std::vector<std::string>& fakeWrites()
{
  return writes;
}

std::string fakeOutput()
{
  std::string all;
  for (const std::string& piece : writes) {
    all += piece;
  }
  return all;
}

int fakeReads()
{
  return reads;
}

int fakeWriteCalls()
{
  return writeCalls;
}

std::string unreadInput()
{
  return std::string(consoleInput.next, consoleInput.end) + input.text.substr(inputTaken);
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
