// Tests that fail on purpose, for the test of the one-line failure report: each shows one way a
// report can hide a failure or say too much. Not a test of the program; ctest never runs it.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Examples, AMessageLongerThanAShortLineIsShownWhole)
{
  ADD_FAILURE() << std::string(100, 'a');
}

TEST(Examples, AMessageLongerThanTheLineIsCut)
{
  ADD_FAILURE() << std::string(700, 'b');
}

TEST(Examples, EachRowShowsItsFirstFailureAlone)
{
  // Rows whose names hold ": " and end alike, as a table's rows of figures do.
  for (const char* row : {"price: 600", "salvage: 600"}) {
    SCOPED_TRACE(row);
    ADD_FAILURE() << "the row's first failure";
    ADD_FAILURE() << "the row's second failure";
  }
}

TEST(Examples, AFailureOutsideAnyTrace)
{
  ADD_FAILURE() << "untraced";
}

TEST(Examples, ALaterTestsFailureOutsideAnyTrace)
{
  ADD_FAILURE() << "untraced again";
}

TEST(Examples, NestedTracesAndAMessageOfTwoLines)
{
  SCOPED_TRACE("outer");
  SCOPED_TRACE("inner");
  ADD_FAILURE() << "a message\n  over two lines";
}

TEST(Examples, Passes) {}

// Run on its own: a failure, then an end that flushes nothing.
TEST(Aborts, AfterAFailure)
{
  ADD_FAILURE() << "shown before the abort";
  std::abort();
}

}  // namespace
