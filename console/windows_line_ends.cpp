// Line ends as a Windows text stream writes them: each LF written as CR LF.
#include "console/windows_line_ends.hpp"

namespace {

// The bytes that the text's byte at index becomes: two for a line end, but for an LF whose CR
// has gone already.
std::size_t copiedLength(std::string_view text, std::size_t index, bool lineFeedOwed)
{
  return text[index] == '\n' && !(index == 0 && lineFeedOwed) ? 2 : 1;
}

}  // namespace

std::size_t copyWithWindowsLineEnds(std::string_view text, bool lineFeedOwed, char* block,
                                    std::size_t size)
{
  std::size_t used = 0;
  std::size_t copied = 0;
  while (copied < text.size()) {
    const std::size_t length = copiedLength(text, copied, lineFeedOwed);
    if (used + length > size) {
      break;
    }
    if (length == 2) {
      block[used++] = '\r';
    }
    block[used++] = text[copied++];
  }
  return used;
}

std::size_t takenOfWindowsLineEnds(std::string_view text, std::size_t written, bool& lineFeedOwed)
{
  std::size_t taken = 0;
  std::size_t passed = 0;
  while (taken < text.size()) {
    const std::size_t length = copiedLength(text, taken, lineFeedOwed);
    if (passed + length > written) {
      break;
    }
    passed += length;
    ++taken;
  }
  // A CR written alone: its LF is still the text's next byte, to be written without one. An LF
  // that was owed and did not go is owed still.
  lineFeedOwed = (taken < text.size() && passed < written) || (lineFeedOwed && taken == 0);
  return taken;
}
