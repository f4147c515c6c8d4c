// The console's input one character at a time, for the readers of its items.
#pragma once

// What peekInput gives when there is no character: the end of input, or a failed read.
inline constexpr int noInput = -1;

// The part of a block of standard input that nobody has taken yet, from inputNext up to
// inputEnd. While a bound stream is read the two stay equal, so that every character is
// taken from the stream itself and what the dialogue leaves unread stays in it.
inline const unsigned char* inputNext = nullptr;
inline const unsigned char* inputEnd = nullptr;

// The next character when none is waiting in the block: from a new block of standard input,
// or from the bound stream; noInput at the end.
int peekInputSlowly();

// Takes the character that peekInputSlowly gave.
void takeInputSlowly();

// The next character of the input, as an unsigned char, without taking it; noInput at the end.
inline int peekInput()
{
  // Taking characters from the block inline is what makes reading cost no more than writing.
  return inputNext != inputEnd ? *inputNext : peekInputSlowly();
}

// Takes the character that peekInput gave.
inline void takeInput()
{
  if (inputNext != inputEnd) {
    ++inputNext;
  } else {
    takeInputSlowly();
  }
}

// Takes the characters from here on that isPart accepts, up to the first that it does not,
// and hands each to take.
template <typename IsPart, typename Take>
void takeRun(IsPart isPart, Take take)
{
  for (;;) {
    // Local copies stay in registers: what take stores could alias the pointers in memory.
    const unsigned char* next = inputNext;
    const unsigned char* const end = inputEnd;
    while (next != end && isPart(*next)) {
      take(*next);
      ++next;
    }
    inputNext = next;
    if (next != end) {
      return;
    }
    const int character = peekInputSlowly();
    if (character == noInput || !isPart(character)) {
      return;
    }
    // A new block goes round the loop again; a bound stream gives one character at a time.
    if (inputNext == inputEnd) {
      take(character);
      takeInputSlowly();
    }
  }
}

// Skips white space up to the next item; false when there is none to read.
bool startItem();

// Drops what is left of an item that could not be read, up to the next white space.
void discardItem();
