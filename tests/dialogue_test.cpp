// The dialogue run inside the test through the console's own reader and writer, on a source
// and a sink of the test's: the same output however the input is split and the writes taken.
#include <cstddef>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "dialogue/menu.hpp"
#include "tests/dialogue_cases.hpp"
#include "tests/dialogue_texts.hpp"
#include "tests/same_bytes.hpp"
#include "tests/support/fake_console.hpp"

namespace {

// Every dialogue table, as the end-to-end tests run it, through the console's own reader and
// writer: the output is the same however the input is split and however little each write
// takes, and each whole write is one line or one prompt.
TEST(DialogueInProcess, EveryTableWhateverTheReadsAndWrites)
{
  for (const std::vector<DialogueCase>& table : allDialogueCases()) {
    for (const DialogueCase& dialogue : table) {
      SCOPED_TRACE(dialogue.name);
      for (const InputSplit& split : inputSplits()) {
        SCOPED_TRACE(split.name);
        for (const std::size_t takenMax :
             {std::numeric_limits<std::size_t>::max(), std::size_t{3}}) {
          SCOPED_TRACE(takenMax == 3 ? "writes of 3 bytes at most" : "whole writes");
          FakeOutput output;
          output.takenMax = takenMax;
          openFakeConsole({dialogue.input, split.pieces}, output);
          menuLoop();
          EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), dialogue.expected);
          EXPECT_FALSE(consoleFailed());
          if (takenMax != 3) {
            for (const std::string& write : fakeWrites()) {
              EXPECT_TRUE(isOneLineOrPrompt(write)) << write;
            }
          }
        }
      }
    }
  }
}

// A user who types part of a figure, waits, and types the rest: the two reads make one item.
TEST(DialogueInProcess, AFigureTypedInTwoReadsIsOneItem)
{
  const std::string expected = menu + prompts + straightLine600 + menu;
  for (std::size_t first = 1; first < 12; ++first) {
    SCOPED_TRACE(first);
    openFakeConsole({"a 600 60 3 c", {first, 64}});
    menuLoop();
    EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), expected);
  }
}

// A first read of the mark's first byte alone, then a read that fills the block: the second
// read may ask only for the room that the first left, or the block's end is overrun.
TEST(DialogueInProcess, AReadAfterTheMarksFirstByteFillsOnlyTheRoomLeft)
{
  const std::string blanks(std::size_t{1} << 16, ' ');
  openFakeConsole({"\xef" + blanks + "a 600 60 3 c", {1, blanks.size()}});
  menuLoop();
  EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), menus(2) + prompts + straightLine600 + menu);
  EXPECT_FALSE(consoleFailed());
}

}  // namespace
