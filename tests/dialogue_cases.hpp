// The dialogue tables: typed input and the whole output that the program must give for it.
#pragma once

#include <string>
#include <vector>

#include "tests/dialogue_texts.hpp"

// One dialogue: what is typed, and everything that the program writes for it before it ends
// with status 0.
struct DialogueCase {
  const char* name;
  std::string input;
  std::string expected;
};

// The straight-line and sum-of-digits tables of a price of 600, a salvage of 60 and 3 years,
// worked out by hand: 540 / 3 = 180 a year; 540 * 3/6, 2/6 and 1/6 = 270, 180 and 90.
inline const std::string straightLine600 = header +
                                           "1\t$180.00\t$420.00\n"
                                           "2\t$180.00\t$240.00\n"
                                           "3\t$180.00\t$60.00\n";
inline const std::string sumOfDigits600 = header +
                                          "1\t$270.00\t$330.00\n"
                                          "2\t$180.00\t$150.00\n"
                                          "3\t$90.00\t$60.00\n";

// The largest double, as a row writes it.
inline const std::string largestWritten =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368.00";

std::vector<DialogueCase> menuChoiceCases();
std::vector<DialogueCase> straightLineCases();
std::vector<DialogueCase> sumOfDigitsCases();
// Figures refused, each with its message, until one is accepted.
std::vector<DialogueCase> figuresAskedAgainCases();
// Amounts that only a correctly rounded conversion reads right.
std::vector<DialogueCase> hardAmountCases();
// Input as a stream of items, whatever its lines.
std::vector<DialogueCase> streamOfItemsCases();
std::vector<DialogueCase> endOfInputDuringEntryCases();

// Every table above.
std::vector<std::vector<DialogueCase>> allDialogueCases();
