// The dialogue run inside the test through the console's own reader and writer, on a source
// and a sink of the test's: the same output however the input is split and the writes taken.
#include <cstddef>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "dialogue/menu.hpp"
#include "tests/dialogue_cases.hpp"
#include "tests/dialogue_texts.hpp"
#include "tests/support/fake_console.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

// What runs a dialogue on the open console: the program's menu loop, or a faulty one of a test.
using DialogueRoutine = void (*)();

// One way of running a dialogue: how its input is split and how much each write takes.
struct DialogueRun {
  const InputSplit& split;
  std::size_t takenMax;
  DialogueRoutine routine;
};

// What is wrong with one run of the dialogue, or "" where it writes what it must: a difference
// in one line, a failure, or a whole write that is more than one line or prompt.
std::string faultOfDialogueRun(const DialogueCase& dialogue, DialogueRun run)
{
  FakeOutput output;
  output.takenMax = run.takenMax;
  openFakeConsole({dialogue.input, run.split.pieces}, output);
  run.routine();
  const testing::AssertionResult same =
      sameBytes("the output", "the expected", fakeOutput(), dialogue.expected);
  if (!same) {
    return same.message();
  }
  if (consoleFailed()) {
    return "the console failed";
  }
  for (const std::string& write : fakeWrites()) {
    if (run.takenMax != 3 && !isOneLineOrPrompt(write)) {
      return "a write of more than one line: " + write.substr(0, 80);
    }
  }
  return "";
}

// The first run of the dialogue that shows a fault, named with its fault; "" where none does.
std::string firstFault(const DialogueCase& dialogue, const std::vector<InputSplit>& splits,
                       DialogueRoutine routine)
{
  for (const InputSplit& split : splits) {
    for (const std::size_t takenMax : {std::numeric_limits<std::size_t>::max(), std::size_t{3}}) {
      const std::string fault = faultOfDialogueRun(dialogue, {split, takenMax, routine});
      if (!fault.empty()) {
        return std::string(split.name) + ", " +
               (takenMax == 3 ? "writes of 3 bytes at most" : "whole writes") + ": " + fault;
      }
    }
  }
  return "";
}

// Runs every dialogue of the tables through the routine, as the end-to-end tests run it,
// through the console's own reader and writer: the output is the same however the input is
// split and however little each write takes, and each whole write is one line or one prompt. A
// failing dialogue is reported once, in one line, for the first run that shows its fault.
void expectEveryRun(const std::vector<std::vector<DialogueCase>>& tables, DialogueRoutine routine)
{
  const std::vector<InputSplit> splits = inputSplits();
  for (const std::vector<DialogueCase>& table : tables) {
    for (const DialogueCase& dialogue : table) {
      const std::string fault = firstFault(dialogue, splits, routine);
      if (!fault.empty()) {
        ADD_FAILURE() << dialogue.name << ", " << fault;
      }
    }
  }
}

TEST(DialogueInProcess, EveryTableWhateverTheReadsAndWrites)
{
  expectEveryRun(allDialogueCases(), menuLoop);
}

// Dialogues that are faulty as a program could be, for the check above: it must fail each.
// The menu loop, and a word more where its input came in more than one read, as a program
// that mishandles a block's edge would write.
void moreWhereSplit()
{
  menuLoop();
  if (fakeReads() > 2) {
    writeText("more");
  }
}

// Hands each line of the menu, with its line end, to write.
template <typename Write>
void eachMenuLine(Write write)
{
  std::string_view rest = menu;
  while (!rest.empty()) {
    const std::size_t lineEnd = rest.find('\n') + 1;
    write(rest.substr(0, lineEnd));
    rest.remove_prefix(lineEnd);
  }
}

// Writes the menu a line a write, as the program does.
void writeMenuByLines()
{
  eachMenuLine(writeText);
}

// Shows the menu line by line, as the program does, but in one write after a b; reads choices
// up to the end or a c, and runs no schedule.
void menuInOneWriteAfterB()
{
  bool whole = false;
  for (char choice = 0; choice != 'c';) {
    if (whole) {
      writeText(menu);
    } else {
      writeMenuByLines();
    }
    if (!readChoice(choice)) {
      return;
    }
    whole = choice == 'b';
  }
}

// Shows the menu as the program does, but hands every menu after the first to the sink once,
// losing what a short write leaves; reads choices up to the end or a c, and runs no schedule.
void shortWritesLoseTheirRest()
{
  writeMenuByLines();
  for (char choice = 0; readChoice(choice) && choice != 'c';) {
    eachMenuLine([](std::string_view line) { (void)console.sink(line); });
  }
}

// Each fault stands in a dialogue that is not the first of its table, in a table that is not
// the first, in a write that is not the first: a check that looks at less passes it.
TEST(DialogueInProcess, TheCheckFailsFaultyDialogues)
{
  EXPECT_NONFATAL_FAILURE(
      expectEveryRun({{{"c", "c", menu}}, {{"x c", "x c", menus(2)}, {"b c", "b c", menus(2)}}},
                     menuInOneWriteAfterB),
      "b c, whole, whole writes: a write of more than one line: MENU");
  EXPECT_NONFATAL_FAILURE(
      expectEveryRun({{{"c", "c", menu}}, {{"c", "c", menu}, {"x c", "x c", menus(2)}}},
                     moreWhereSplit),
      "x c, a byte a read, whole writes: the output");
  EXPECT_NONFATAL_FAILURE(
      expectEveryRun({{{"c", "c", menu}}, {{"c", "c", menu}, {"x c", "x c", menus(2)}}},
                     shortWritesLoseTheirRest),
      "x c, whole, writes of 3 bytes at most: the output");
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

// A first read of the mark's first byte or two alone, then a read that fills the block: the
// second read may ask only for the room that the first left, or the bytes past the block's end
// are lost. The price is 0.000...06e65603 = 600 with 65,600 zeros that span the block's end, so
// that losing any byte there changes the figure.
TEST(DialogueInProcess, AReadAfterTheMarksFirstBytesFillsOnlyTheRoomLeft)
{
  const std::size_t zeros = 65600;
  for (const int first : {1, 2}) {
    SCOPED_TRACE(first);
    std::string input = byteOrderMark.substr(0, static_cast<std::size_t>(first));
    input += " a 0.";
    input.append(zeros, '0');
    input += "6e" + std::to_string(zeros + 3) + " 60 3 c";
    openFakeConsole({input, {static_cast<std::size_t>(first), std::size_t{1} << 16}});
    menuLoop();
    // The mark's first bytes, not followed by the rest, are choices of their own.
    std::string expected = menus(1 + first);
    expected += prompts;
    expected += straightLine600;
    expected += menu;
    EXPECT_PRED_FORMAT2(sameBytes, fakeOutput(), expected);
    EXPECT_FALSE(consoleFailed());
  }
}

}  // namespace
