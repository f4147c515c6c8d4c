// Reading the price, the salvage value and the term: numbers scanned a character at a time.
#pragma once

#include <cstdint>

// What one read of a number found.
enum class NumberRead {
  number,      // a number was read; it may be negative
  notANumber,  // the item was not a number and has been discarded
  tooLarge,    // the number does not fit its figure and has been consumed
  endOfInput,  // nothing more can be read: the input ended or a read failed
};

// Reads the next item as a decimal number of dollars.
NumberRead readNumber(double& number);

// Reads the next item as a whole number.
NumberRead readNumber(std::int32_t& number);
