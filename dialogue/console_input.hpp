// The console's input one character at a time, for the readers of its items.
#pragma once

// What peekInput gives when there is no character: the end of input, or a failed read.
inline constexpr int noInput = -1;

// The next character of the input, as an unsigned char, without taking it; noInput at the end.
int peekInput();

// Takes the character that peekInput gave.
void takeInput();

// Skips white space up to the next item; false when there is none to read.
bool startItem();

// Drops what is left of an item that could not be read, up to the next white space.
void discardItem();
