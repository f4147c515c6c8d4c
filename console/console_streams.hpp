// What the console reads from and writes to: a source and a sink, and what one call of each did.
#pragma once

#include <cstddef>
#include <string_view>

// What one read from a source gave: count bytes, or the errno value of a failure. No bytes and
// no error is the end of input.
struct SourceRead {
  std::size_t count = 0;
  int error = 0;
};

// Reads what the input has ready, at least one byte and at most size, into block.
using Source = SourceRead (*)(unsigned char* block, std::size_t size);

// What one write to a sink did: it took the first taken bytes, or failed with an errno value.
struct SinkWrite {
  std::size_t taken = 0;
  int error = 0;
};

// Hands text to the output; the console calls it again with whatever was not taken.
using Sink = SinkWrite (*)(std::string_view text);
