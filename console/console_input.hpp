// The console's input block, for the readers of its items: characters taken where they lie.
#pragma once

// What peekInput gives when there is no character: the end of input, or a failed read.
inline constexpr int noInput = -1;

// The part of the current block of input that no reader has taken yet.
struct InputBlock {
  const unsigned char* next = nullptr;
  const unsigned char* end = nullptr;
};

// The console's one input position.
InputBlock& consoleInput();

// Reads the next block from the console's source into input; false at the end of input or
// after a failed read, which the console keeps.
bool refillInput(InputBlock& input);

// The next character of the input, as an unsigned char, without taking it; noInput at the end.
inline int peekInput(InputBlock& input)
{
  // Taking characters from the block inline is what makes reading cost no more than writing.
  if (input.next == input.end && !refillInput(input)) {
    return noInput;
  }
  return *input.next;
}

// Takes the character that peekInput has just given; only after it gave one.
inline void takeInput(InputBlock& input)
{
  ++input.next;
}

// Takes the characters from here on that isPart accepts, up to the first that it does not,
// and hands each to take.
template <typename IsPart, typename Take>
void takeRun(InputBlock& input, IsPart isPart, Take take)
{
  do {
    // Local copies stay in registers: what take stores could alias the block's pointers.
    const unsigned char* next = input.next;
    const unsigned char* const end = input.end;
    while (next != end && isPart(*next)) {
      take(*next);
      ++next;
    }
    input.next = next;
    if (next != end) {
      return;
    }
  } while (refillInput(input));
}

// Skips white space up to the next item; false when there is none: the input ended, or a read
// or a write failed.
bool startItem(InputBlock& input);

// Drops what is left of an item that could not be read, up to the next white space.
void discardItem(InputBlock& input);
