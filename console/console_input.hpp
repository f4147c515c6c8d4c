// The console's input, for the readers of its items: characters taken where they lie.
#pragma once

#include "console/console.hpp"

// The blanks of the "C" locale, the same whatever locale the program runs in: what separates
// the input's items.
inline bool isBlank(int character)
{
  // Asked first whether it could be one at all, as most characters come after the space.
  return character <= ' ' && (character == ' ' || (character >= '\t' && character <= '\r'));
}

// What peekInput gives when there is no character: the end of input, or a failed read.
inline constexpr int noInput = -1;

// Reads the next block from the console's source into console.block; false at the end of input
// or after a failed read, which the console keeps.
bool refillInput();

// The next character of the input, as an unsigned char, without taking it; noInput at the end.
inline int peekInput()
{
  // Taking characters from the block inline is what makes reading cost no more than writing.
  if (console.next == console.end && !refillInput()) {
    return noInput;
  }
  return *console.next;
}

// Takes the character that peekInput has just given; only after it gave one.
inline void takeInput()
{
  ++console.next;
}

// Takes the characters from here on that isPart accepts, up to the first that it does not,
// and hands each to take.
template <typename IsPart, typename Take>
void takeRun(IsPart isPart, Take take)
{
  do {
    // Local copies stay in registers: what take stores could alias the block's pointers.
    const unsigned char* next = console.next;
    const unsigned char* const end = console.end;
    while (next != end && isPart(*next)) {
      take(*next);
      ++next;
    }
    console.next = next;
    if (next != end) {
      return;
    }
  } while (refillInput());
}

// Takes the blanks from here on in the block.
inline void skipBlanks()
{
  const unsigned char* next = console.next;
  const unsigned char* const end = console.end;
  while (next != end && isBlank(*next)) {
    ++next;
  }
  console.next = next;
}

// Reads on from the block's end, skipping white space up to the next item; false when there is
// none: the input ended, or a read failed.
bool startItemInNextBlock();

// Skips white space up to the next item; false when there is none: the input ended, or a read
// or a write failed. Inline, as the usual item starts after a blank or two in the same block.
inline bool startItem()
{
  if (consoleFailed()) {
    return false;
  }
  skipBlanks();
  return console.next != console.end || startItemInNextBlock();
}

// Drops what is left of an item that could not be read, up to the next white space.
void discardItem();
