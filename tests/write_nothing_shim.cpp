// A write(2) that takes nothing from standard output and reports no error, as some drivers
// and file systems do; a test preloads it into the program.
#include <sys/syscall.h>
#include <unistd.h>

// The C library's own parameter names are reserved for it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int descriptor, const void* data, size_t size)
{
  if (descriptor == STDOUT_FILENO) {
    return 0;
  }
  return syscall(SYS_write, descriptor, data, size);
}
