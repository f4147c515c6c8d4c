// End-to-end tests: the real program on given standard input, output compared byte for byte.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/dialogue_cases.hpp"
#include "tests/dialogue_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/interactive_program.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/same_bytes.hpp"

namespace {

// What is wrong with the run of a dialogue, or "" where it wrote what it must, nothing on
// standard error, and ended with status 0: the first of its faults, in one line.
std::string faultOfProgramRun(const DialogueCase& dialogue, const ProgramRun& run)
{
  if (run.signal != 0) {
    return "ended by signal " + std::to_string(run.signal);
  }
  const testing::AssertionResult output =
      sameBytes("the output", "the expected", run.output, inSystemLines(dialogue.expected));
  if (!output) {
    return output.message();
  }
  const testing::AssertionResult errors = sameBytes("standard error", "nothing", run.errors, "");
  if (!errors) {
    return errors.message();
  }
  return run.exitStatus == 0 ? "" : "status " + std::to_string(run.exitStatus);
}

// The real program's run of a dialogue.
ProgramRun runDialogue(const DialogueCase& dialogue)
{
  return runProgram(dialogue.input);
}

// Each failing dialogue is reported in one line: its name and its first fault. The runs are
// the real program's, or made up by the check's own test.
void expectDialogues(const std::vector<DialogueCase>& cases,
                     ProgramRun (*run)(const DialogueCase&) = runDialogue)
{
  for (const DialogueCase& dialogue : cases) {
    const std::string fault = faultOfProgramRun(dialogue, run(dialogue));
    if (!fault.empty()) {
      ADD_FAILURE() << dialogue.name << ": " << fault;
    }
  }
}

// Runs that the check above must fail, each made up as a faulty program's run could end.
TEST(Program, TheDialogueCheckFailsFaultyRuns)
{
  const DialogueCase dialogue{"the menu", "c", menu};
  const std::string shown = inSystemLines(menu);
  const struct {
    const char* name;
    ProgramRun run;
    const char* fault;  // its start; "" for none
  } cases[] = {
      {"a run as it must be", {shown, "", 0, 0}, ""},
      {"another output", {shown + "x", "", 0, 0}, "the output ("},
      {"a note on standard error", {shown, "note\n", 0, 0}, "standard error ("},
      {"status 1", {shown, "", 1, 0}, "status 1"},
      {"an abort", {shown, "", -1, SIGABRT}, "ended by signal 6"},
      {"an abort whose status has the bits of 0", {shown, "", 0, SIGABRT}, "ended by signal 6"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string fault = faultOfProgramRun(dialogue, row.run);
    EXPECT_EQ(fault.substr(0, std::string_view(row.fault).size()), row.fault) << fault;
    EXPECT_EQ(fault.empty(), *row.fault == '\0');
  }
}

// Made-up runs, as a program could give them, that are right for every dialogue but the one
// named "faulty" in the last row of its table: its run ends with status 1, and writes nothing to
// standard error.
ProgramRun rightButTheLast(const DialogueCase& dialogue)
{
  const bool faulty = std::string_view(dialogue.name) == "faulty";
  return {inSystemLines(dialogue.expected), "", faulty ? 1 : 0, 0};
}

// The check runs every dialogue of a table and reports each fault, however short, even where
// the table's first dialogues are right; and the real program's runs of a later dialogue are
// checked as its first one's are.
TEST(Program, TheDialogueCheckLooksAtEveryDialogue)
{
  EXPECT_NONFATAL_FAILURE(
      expectDialogues({{"first", "c", menu}, {"second", "x c", menus(2)}, {"faulty", "c", menu}},
                      rightButTheLast),
      "faulty: status 1");
  EXPECT_NONFATAL_FAILURE(expectDialogues({{"first", "c", menu}, {"second", "x c", menu}}),
                          "second: the output (");
}

TEST(Program, MenuChoices)
{
  expectDialogues(menuChoiceCases());
}

// Ctrl+Z (the byte 0x1a) is how a Windows user ends the input; elsewhere it is a character like
// any other, a word at a prompt and an unrecognised choice at the menu.
TEST(Program, ControlZEndsTheInputOnWindowsAlone)
{
  const struct {
    const char* name;
    std::string input;
    std::string onWindows;
    std::string elsewhere;
  } cases[] = {
      {"after the last figure", "a 600 60 3\x1a c", menu + prompts + straightLine600 + menu,
       menu + prompts + straightLine600 + menus(2)},
      {"at a prompt", "a \x1a 600 60 3 c", menu + pricePrompt + "\n",
       menu + pricePrompt + priceNotANumber + salvagePrompt + termPrompt + straightLine600 + menu},
      {"at the menu", "\x1a\nc", menu, menus(2)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram(row.input);
    EXPECT_PRED_FORMAT2(sameBytes, run.output,
                        programRunsOnWindows() ? inSystemLines(row.onWindows) : row.elsewhere);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors, "");
  }
}

// A Ctrl+Z ends a Windows program's input for good: what the pipe brings a second later is
// never read. Elsewhere the Ctrl+Z and what follows are three choices, each with its menu.
TEST(Program, NothingIsReadAfterAControlZ)
{
  // The Windows program may have ended before the later text is typed: its pipe then has no
  // reader, which must fail the write, not end the test.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  RunningProgram program = startProgram();
  type(program, "a 600 60 3\x1a");
  EXPECT_TRUE(waitFor(program, inSystemLines(menu + prompts + straightLine600 + menu)));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  try {
    type(program, "x c");
  } catch (const std::runtime_error&) {
    // The program has gone, as it may on Windows.
  }
  EXPECT_TRUE(readToEnd(program));
  const int status = closeAndWait(program);
  (void)std::signal(SIGPIPE, previous);
  EXPECT_PRED_FORMAT2(
      sameBytes, program.shown,
      inSystemLines(menu + prompts + straightLine600 + (programRunsOnWindows() ? menu : menus(3))));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A full device is a write error on every system, with its message, whose line ends as the
// system's text lines do.
TEST(Program, AFullDeviceIsAWriteError)
{
  // The first write fails, a prompt's, a row's in the middle of the longest schedule.
  for (const char* input : {"c", "a 600 60 3 c", "b 1 0 2147483647"}) {
    SCOPED_TRACE(input);
    const ProgramRun run = runProgram(input, "/dev/full");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_PRED_FORMAT2(sameBytes, run.errors,
                        inSystemLines("depreciation: write error: No space left on device\n"));
  }
}

// A failed read or write is reported with its cause, as the system names it: a folder for
// standard input, or an output open for reading alone.
TEST(Program, ReadAndWriteErrorsNameTheirCause)
{
  const struct {
    const char* name;
    const char* path;  // what stands in place of the stream
    int flags;
    int descriptor;
    std::string output;
    std::string errors;           // on POSIX systems
    std::string errorsOnWindows;  // on Windows, as its system names the cause
    std::string errorsOnWasi;     // under WASI, whose host allows no read of a folder's descriptor
  } cases[] = {
      {"standard input a folder", "/", O_RDONLY, STDIN_FILENO, menu,
       "depreciation: read error: Is a directory\n", "depreciation: read error: Invalid argument\n",
       "depreciation: read error: Bad file descriptor\n"},
      {"standard output open for reading alone", "/dev/null", O_RDONLY, STDOUT_FILENO, "",
       "depreciation: write error: Bad file descriptor\n",
       "depreciation: write error: Bad file descriptor\n",
       "depreciation: write error: Bad file descriptor\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run =
        runProgram("c", "", {}, [&row] { putInPlace(open(row.path, row.flags), row.descriptor); });
    EXPECT_PRED_FORMAT2(sameBytes, run.output, inSystemLines(row.output));
    EXPECT_PRED_FORMAT2(sameBytes, run.errors,
                        programRunsOnWindows() ? inSystemLines(row.errorsOnWindows)
                        : programRunsOnWasi()  ? row.errorsOnWasi
                                               : row.errors);
    EXPECT_EQ(run.exitStatus, 1);
  }
}

// A choice typed with a carriage return after it, as a Windows console ends a line, is taken at
// once: no read waits for the byte after the carriage return, as a stream in text mode would.
TEST(Program, AChoiceBeforeACarriageReturnIsTakenAtOnce)
{
  RunningProgram program = startProgram();
  ASSERT_TRUE(waitFor(program, inSystemLines(menu)));
  type(program, "a\r");
  EXPECT_TRUE(waitFor(program, pricePrompt));
  type(program, "600 60 3 c\n");
  EXPECT_TRUE(readToEnd(program));
  const int status = closeAndWait(program);
  EXPECT_PRED_FORMAT2(sameBytes, program.shown,
                      inSystemLines(menu + prompts + straightLine600 + menu));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The reader of the output gone ends the program at once and without a word: SIGPIPE ends it
// on POSIX systems, and the Windows program ends with status 1 as Windows programs do, as does
// the WebAssembly program, whose WASI host has no signals.
TEST(Program, AReaderGoneEndsTheProgramQuietly)
{
  // Ignored here, as `trap '' PIPE` or a runner leaves it ignored for all that the test starts:
  // the program gets SIGPIPE's default all the same.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const ProgramRun run = runProgramIntoClosedPipe("a 1 0 2147483647 c", 10);
  (void)std::signal(SIGPIPE, previous);
  EXPECT_PRED_FORMAT2(sameBytes, run.output, inSystemLines(menu).substr(0, 10));
  EXPECT_PRED_FORMAT2(sameBytes, run.errors, "");
  if (programRunsOnWindows() || programRunsOnWasi()) {
    EXPECT_EQ(run.exitStatus, 1);
  } else {
    EXPECT_EQ(run.signal, SIGPIPE);
  }
}

TEST(Program, ArgumentsAreIgnored)
{
  const ProgramRun run = runProgram("a 600 60 3 c", "", {"--help", "b", "-x"});
  EXPECT_PRED_FORMAT2(sameBytes, run.output,
                      inSystemLines(menu + prompts + straightLine600 + menu));
  EXPECT_EQ(run.exitStatus, 0);
}

TEST(Program, StraightLineSchedules)
{
  expectDialogues(straightLineCases());
}

TEST(Program, SumOfDigitsSchedules)
{
  expectDialogues(sumOfDigitsCases());
}

TEST(Program, FiguresAskedAgain)
{
  expectDialogues(figuresAskedAgainCases());
}

TEST(Program, HardAmountsAreCorrectlyRounded)
{
  expectDialogues(hardAmountCases());
}

TEST(Program, StreamOfItems)
{
  expectDialogues(streamOfItemsCases());
}

TEST(Program, EndOfInputDuringEntry)
{
  expectDialogues(endOfInputDuringEntryCases());
}

// The rows of a table, each without its line end, the system's.
std::vector<std::string> tableRows(const std::string& output)
{
  const std::string lineEnd = inSystemLines("\n");
  std::vector<std::string> rows;
  for (std::size_t start = 0, end = 0; (end = output.find(lineEnd, start)) != std::string::npos;
       start = end + lineEnd.size()) {
    const std::string line = output.substr(start, end - start);
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
      rows.push_back(line);
    }
  }
  return rows;
}

// Terms around the 32-bit limit of the digit sum. Each depreciable amount equals its digit sum,
// so year k takes term + 1 - k dollars and the values are whole dollars, worked out by hand:
// 65535 * 65536 / 2 = 2147450880 fits 32 bits, 65536 * 65537 / 2 = 2147516416 does not.
TEST(Program, SumOfDigitsTermsBeyondA32BitDigitSum)
{
  const struct {
    const char* name;
    std::string input;
    std::size_t term;
    std::vector<std::string> firstRows;
    std::vector<std::string> lastRows;
  } cases[] = {
      {"the last term whose digit sum fits",
       "b 2147450880 0 65535 c",
       65535,
       {"1\t$65535.00\t$2147385345.00", "2\t$65534.00\t$2147319811.00"},
       {"65534\t$2.00\t$1.00", "65535\t$1.00\t$0.00"}},
      {"the first term whose digit sum does not",
       "b 2147516416 0 65536 c",
       65536,
       {"1\t$65536.00\t$2147450880.00", "2\t$65535.00\t$2147385345.00"},
       {"65535\t$2.00\t$1.00", "65536\t$1.00\t$0.00"}},
      {"a larger term with a salvage value",
       "b 5000050100 100 100000 c",
       100000,
       {"1\t$100000.00\t$4999950100.00", "2\t$99999.00\t$4999850101.00"},
       {"99999\t$2.00\t$101.00", "100000\t$1.00\t$100.00"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ProgramRun run = runProgram(row.input);
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> rows = tableRows(run.output);
    ASSERT_EQ(rows.size(), row.term);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 2), row.firstRows);
    EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()), row.lastRows);
  }
}

// Carrying a rising value by subtraction can round past the largest double (by straight line
// over 3 years, by sum of digits over 15, as Python's doubles show); the value stays finite.
TEST(Program, ValuesNearTheLargestDoubleStayFinite)
{
  const std::string largest = "$" + largestWritten;
  for (const char* input : {"a 0 1.7976931348623157e308 3 c", "b 0 1.7976931348623157e308 15 c"}) {
    SCOPED_TRACE(input);
    const ProgramRun run = runProgram(input);
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> rows = tableRows(run.output);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().substr(rows.back().size() - largest.size()), largest);
  }
}

}  // namespace
