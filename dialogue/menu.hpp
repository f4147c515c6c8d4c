// The menu loop: the program's dialogue from the first menu to the end.
#pragma once

// Shows the menu and runs the chosen schedule, until c or C is chosen, the input
// ends or the console fails.
void menuLoop();
