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
inline constexpr rlim_t fileSizeCap = rlim_t{64} << 20;

// A file under TMPDIR (/tmp where that is unset), removed when this goes out of scope.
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
// runs in the child just before the program starts: to redirect its streams or set limits.
pid_t startChild(std::vector<std::string> command, const std::function<void()>& prepare);

// How a child that was waited for ended.
struct ChildEnd {
  int status = 0;  // as wait(2) reports it
  rusage usage{};
  bool timedOut = false;  // it ran past its deadline and was killed, with all that it started
};

// Waits for the child, for deadlineSeconds at most; at the deadline kills its process group.
ChildEnd waitForChild(pid_t child, double deadlineSeconds);

// The processor time that a process's usage reports, user and system, in seconds.
double processorSeconds(const rusage& usage);
