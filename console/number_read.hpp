// Reading the price, the salvage value and the term: numbers scanned where they lie in the input.
#pragma once

#include <cstdint>

// What one read of a number found.
enum class NumberRead {
  found,       // a number was read into the figure; it may be negative
  notANumber,  // the item was not a number and has been discarded
  tooLarge,    // the number does not fit its figure and has been consumed
  noItem,      // there is no item to read: the input ended, or a read or a write failed
};

// Reads the next item as a decimal number of dollars.
NumberRead readNumber(double& figure);

// Reads the next item as a whole number.
NumberRead readNumber(std::int32_t& figure);
