// Comparing what a program wrote with what it must write, with a bounded report.
#include "tests/support/same_bytes.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// How many bytes of each side the report shows before and after the first difference.
constexpr std::size_t contextBytes = 40;

// The bytes of text from first, at most count, as a C++ string literal would spell them.
std::string escaped(std::string_view text, std::size_t first, std::size_t count)
{
  constexpr char hexDigits[] = "0123456789abcdef";
  std::string shown = first == 0 ? "\"" : "...\"";
  for (const char character : text.substr(std::min(first, text.size()), count)) {
    const auto byte = static_cast<unsigned char>(character);
    if (character == '\n') {
      shown += "\\n";
    } else if (character == '\t') {
      shown += "\\t";
    } else if (character == '\r') {
      shown += "\\r";
    } else if (character == '"' || character == '\\') {
      shown += '\\';
      shown += character;
    } else if (byte < 0x20 || byte >= 0x7f) {
      shown += "\\x";
      shown += hexDigits[byte >> 4U];
      shown += hexDigits[byte & 0xfU];
    } else {
      shown += character;
    }
  }
  shown += '"';
  if (first + count < text.size()) {
    shown += "...";
  }
  return shown;
}

}  // namespace

testing::AssertionResult sameBytes(const char* actualExpression, const char* expectedExpression,
                                   std::string_view actual, std::string_view expected)
{
  if (actual == expected) {
    return testing::AssertionSuccess();
  }
  const std::size_t common = std::min(actual.size(), expected.size());
  std::size_t differ = 0;
  while (differ < common && actual[differ] == expected[differ]) {
    ++differ;
  }
  const std::size_t first = differ > contextBytes ? differ - contextBytes : 0;
  const std::size_t count = differ - first + 1 + contextBytes;
  return testing::AssertionFailure()
         << actualExpression << " (" << actual.size() << " bytes) differs from "
         << expectedExpression << " (" << expected.size() << " bytes) at byte " << differ << ": "
         << escaped(actual, first, count) << " where " << escaped(expected, first, count)
         << " was expected";
}
