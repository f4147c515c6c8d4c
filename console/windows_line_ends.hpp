// Line ends as a Windows text stream writes them: each LF written as CR LF.
#pragma once

#include <cstddef>
#include <string_view>

// The room into which the Windows program's standard output copies a write: more than its
// longest line (a row of two of the largest amounts) takes with its CR LF, so that each line
// goes whole in one write.
inline constexpr std::size_t windowsLineBlockSize = 4096;

// Copies as much of text as fits into block's size bytes, with each LF made CR LF, and gives
// the count of block's bytes. Where lineFeedOwed, a write that ended between a CR and its LF
// left the LF to go first, alone.
std::size_t copyWithWindowsLineEnds(std::string_view text, bool lineFeedOwed, char* block,
                                    std::size_t size);

// The count of text's bytes that a write of written bytes of its copy took whole; lineFeedOwed
// becomes true where the write ended between a CR and its LF.
std::size_t takenOfWindowsLineEnds(std::string_view text, std::size_t written, bool& lineFeedOwed);
