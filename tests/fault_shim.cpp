// Faults of read(2) on standard input and write(2) on standard output, chosen by the
// environment; the console tests preload it into the program.
//   DEPRECIATION_SHIM_WRITE_MAX=N    every write to standard output takes at most N bytes
//                                    (0: nothing, with no error, as some drivers do)
//   DEPRECIATION_SHIM_WRITE_ERROR=E  one write to standard output fails with errno E
//   DEPRECIATION_SHIM_READ_ERROR=E   one read of standard input fails with errno E
//   DEPRECIATION_SHIM_FAILING_CALL=K that one is the K-th call (1 if unset)
#include <cerrno>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A number from the environment, or fallback where it is unset.
long setting(const char* name, long fallback)
{
  // The program runs in one thread.
  const char* const text = std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
  return text != nullptr ? std::strtol(text, nullptr, 10) : fallback;
}

// True for the call of the chosen number, counted by counter.
bool isFailingCall(long& counter)
{
  return ++counter == setting("DEPRECIATION_SHIM_FAILING_CALL", 1);
}

long writes = 0;
long reads = 0;

}  // namespace

// The C library's own parameter names are reserved for it.
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int descriptor, const void* data, size_t size)
{
  if (descriptor == STDOUT_FILENO) {
    const long error = setting("DEPRECIATION_SHIM_WRITE_ERROR", 0);
    if (error != 0 && isFailingCall(writes)) {
      errno = static_cast<int>(error);
      return -1;
    }
    const long most = setting("DEPRECIATION_SHIM_WRITE_MAX", -1);
    if (most >= 0 && size > static_cast<size_t>(most)) {
      size = static_cast<size_t>(most);
    }
    if (size == 0) {
      return 0;
    }
  }
  return syscall(SYS_write, descriptor, data, size);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int descriptor, void* data, size_t size)
{
  const long error = setting("DEPRECIATION_SHIM_READ_ERROR", 0);
  if (descriptor == STDIN_FILENO && error != 0 && isFailingCall(reads)) {
    errno = static_cast<int>(error);
    return -1;
  }
  return syscall(SYS_read, descriptor, data, size);
}
