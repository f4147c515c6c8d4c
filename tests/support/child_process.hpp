// Programs under test started and waited for within bounds: a deadline, capped files, and
// temporary files that are removed whatever the outcome.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/types.h>
#include <vector>

// The most that a program under test may write to any one file: more is a runaway.
inline constexpr rlim_t fileSizeCap = rlim_t{16} << 20;

// The folder for temporary files: TMPDIR, or /tmp where that is unset or empty.
std::string temporaryDirectory();

// Removes from directory the temporary files and folders of processes that have ended without
// removing them, as a test killed by its runner or by a person does: those named
// depreciation-PID-..., PID the process's id. The first TemporaryFile of every process calls it
// on TMPDIR.
void removeFilesOfEndedProcesses(const std::string& directory);

// A file under TMPDIR (/tmp where that is unset), removed when this goes out of scope. Its name
// carries the test process's id, so that the first TemporaryFile of a later run can remove
// what a process that was killed left behind.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view name, std::string_view contents = "");
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  TemporaryFile(TemporaryFile&&) = delete;
  TemporaryFile& operator=(TemporaryFile&&) = delete;

  [[nodiscard]] const std::string& path() const
  {
    return filePath;
  }

 private:
  std::string filePath;
};

// Everything in the file at path.
std::string contentsOf(const std::string& path);

// Starts command (its first word found on PATH) in a process group of its own, with no core
// dumps, files capped at fileSizeCap, and its death bound to the caller's. prepare, when given,
// runs in the child just before the program starts: to redirect its streams or set limits. The
// caller becomes the reaper of whatever the child leaves behind, so that waitForChild can end it.
pid_t startChild(std::vector<std::string> command, const std::function<void()>& prepare);

// How a child that was waited for ended.
struct ChildEnd {
  int status = 0;  // as wait(2) reports it
  rusage usage{};
  bool timedOut = false;  // it ran past its deadline and was killed, with all that it started
};

// In the child that becomes the program: makes descriptor the target (standard input, say) and
// closes the original; ends the child with status 127 where either fails.
void putInPlace(int descriptor, int target);

// In the child: limits every file that it writes to limit bytes, with SIGXFSZ ignored, so that
// a write past the limit fails with EFBIG.
void limitFileSizes(rlim_t limit);

// How the end of a child is waited for: on a process descriptor, or, where the kernel has none,
// by looking every few milliseconds.
enum class ChildWait { processDescriptor, polling };

// Waits for the child, for deadlineSeconds at most; at the deadline kills its process group.
// However it ended, whatever it started in its group is killed and reaped before this returns.
ChildEnd waitForChild(pid_t child, double deadlineSeconds,
                      ChildWait how = ChildWait::processDescriptor);

// The processor time that a process's usage reports, user and system, in seconds.
double processorSeconds(const rusage& usage);
