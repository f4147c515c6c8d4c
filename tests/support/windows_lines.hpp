// Text as the Windows program writes it: each line end CR LF.
#pragma once

#include <string>

// The text with each line end made CR LF, as the Windows program writes its lines.
inline std::string withWindowsLineEnds(const std::string& text)
{
  std::string lines;
  for (const char character : text) {
    lines += character == '\n' ? std::string("\r\n") : std::string(1, character);
  }
  return lines;
}
