// A source and a sink of the caller's own for the console: the input handed over in pieces of
// the caller's choosing, failures on chosen calls, and every write recorded. The in-process
// tests and the fuzzer both drive the console through them.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_streams.hpp"

// The input that the fake source hands over, and how.
struct FakeInput {
  std::string text{};
  // The most that each read gives, in turn and then round again; none: as much as is asked.
  std::vector<std::size_t> pieces{};
  int failingRead = 0;  // the read, counted from 1, that fails with readError; 0 for none
  int readError = 0;
};

// How the fake sink takes what is written.
struct FakeOutput {
  std::size_t takenMax = std::numeric_limits<std::size_t>::max();  // the most one write takes
  // How much the sink takes in all; a write past it fails as a full disk does.
  std::size_t room = std::numeric_limits<std::size_t>::max();
  int failingWrite = 0;  // the write, counted from 1, that fails with writeError; 0 for none
  int writeError = 0;
};

// Opens the console afresh on the fake source and sink. Past 16 MB in all the sink fails with
// EFBIG, whatever the console does.
void openFakeConsole(FakeInput input, FakeOutput output = {});

// A sink that takes every write whole and keeps nothing, for a console whose output is not the
// point: a row's cost in the benchmarks, a long read's in the tests.
SinkWrite takeAll(std::string_view text);

// What the sink has taken, a piece for each of its calls that took something.
const std::vector<std::string>& fakeWrites();

// All that the sink has taken.
std::string fakeOutput();

// How many bytes of the input the source has handed over.
std::size_t fakeInputHandedOver();

// How often the console has called the source and the sink.
int fakeReads();
int fakeWriteCalls();

// What nobody has read yet: the rest of the console's block and what the source still holds.
std::string unreadInput();

// True for one line, ended by its line end, or one prompt or message, which has none: what
// every write of the console must be.
bool isOneLineOrPrompt(std::string_view text);

// Pieces of the sizes 1 to largest, drawn from a fixed seed, for splitting input at random.
std::vector<std::size_t> randomPieces(unsigned seed, std::size_t largest);

// One way of handing the same input over.
struct InputSplit {
  const char* name;
  std::vector<std::size_t> pieces;
};

// Whole, a byte a read, and at random edges: block edges anywhere an item can have them.
std::vector<InputSplit> inputSplits();
