// The menu loop: the program's dialogue from the first menu to the end.
#include "dialogue/menu.hpp"

#include "console/console.hpp"
#include "schedules/straight_line.hpp"
#include "schedules/sum_of_digits.hpp"

namespace {

// Each line is written whole with its line end, as the reader of a pipe sees it at once.
void writeMenu()
{
  writeText("MENU\n");
  writeText("\ta. Calculate the depreciation of an asset using the straight line method\n");
  writeText("\tb. Calculate the depreciation of an asset using the sum of digits method\n");
  writeText("\tc. End program\n");
}

void runChoice(char choice)
{
  if (choice == 'a' || choice == 'A') {
    straightLineSchedule();
  } else if (choice == 'b' || choice == 'B') {
    sumOfDigitsSchedule();
  }
}

bool endsProgram(char choice)
{
  return choice == 'c' || choice == 'C';
}

}  // namespace

void menuLoop()
{
  char choice = '\0';
  do {
    writeMenu();
    if (!readChoice(choice)) {
      return;
    }
    runChoice(choice);
  } while (!endsProgram(choice) && !dialogueOver());
}
