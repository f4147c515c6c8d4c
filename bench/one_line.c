/* The yardstick of a run's start: a C program that writes one ready line and ends. */
#include <unistd.h>

int main(void)
{
  static const char line[] = "3\t$180.00\t$60.00\n";
  return write(STDOUT_FILENO, line, sizeof line - 1) == (ssize_t)(sizeof line - 1) ? 0 : 1;
}
