// Programs under test started and waited for within bounds: a deadline, capped files, and
// temporary files that are removed whatever the outcome.
#include "tests/support/child_process.hpp"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

constexpr std::string_view temporaryPrefix = "depreciation-";

// The name of a temporary file of this process: the prefix, the process id and the name.
std::string temporaryName(std::string_view name)
{
  return std::string(temporaryPrefix) + std::to_string(getpid()) + "-" + std::string(name);
}

// The first temporary file of a process sweeps what ended processes left.
void removeLeftFilesOnce()
{
  static bool removed = false;
  if (!removed) {
    removed = true;
    removeFilesOfEndedProcesses(temporaryDirectory());
  }
}

// In the child: the bounds that hold whatever the program does.
void boundChild(pid_t parent)
{
  // Its own group, so that a deadline ends whatever it started too.
  (void)setpgid(0, 0);
#if defined(__linux__)
  // A test killed by its runner takes the program with it; one killed before this line ran
  // has already given the child to another parent.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
    _exit(127);
  }
#else
  (void)parent;
#endif
  const rlimit noCore{0, 0};
  const rlimit capped{fileSizeCap, fileSizeCap};
  if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &capped) != 0) {
    _exit(127);
  }
}

// Looks every few milliseconds until the child has ended or the time has passed; true if it
// has ended.
bool seenEndingWithin(pid_t child, std::chrono::steady_clock::time_point deadline)
{
  while (std::chrono::steady_clock::now() < deadline) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// Waits until the child has ended or the time has passed; true if it has ended.
bool endsWithin(pid_t child, std::chrono::steady_clock::time_point deadline, ChildWait how)
{
  const long descriptor = how == ChildWait::polling ? -1 : syscall(SYS_pidfd_open, child, 0);
  if (descriptor < 0) {
    return seenEndingWithin(child, deadline);
  }
  pollfd ended{static_cast<int>(descriptor), POLLIN, 0};
  int ready = 0;
  do {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    ready = left.count() <= 0 ? 0 : poll(&ended, 1, static_cast<int>(left.count()) + 1);
  } while (ready < 0 && errno == EINTR);
  close(static_cast<int>(descriptor));
  return ready > 0;
}

}  // namespace

void removeFilesOfEndedProcesses(const std::string& directory)
{
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(directory, failed)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(temporaryPrefix)) {
      continue;
    }
    const char* const start = name.c_str() + temporaryPrefix.size();
    const char* const end = name.c_str() + name.size();
    pid_t owner = 0;
    const auto [afterOwner, error] = std::from_chars(start, end, owner);
    if (error != std::errc{} || afterOwner == end || *afterOwner != '-' || owner <= 0) {
      continue;
    }
    if (kill(owner, 0) != 0 && errno == ESRCH) {
      std::filesystem::remove_all(entry.path(), failed);
    }
  }
}

std::string temporaryDirectory()
{
  // Read before any test starts a thread.
  const char* const directory = std::getenv("TMPDIR");  // NOLINT(concurrency-mt-unsafe)
  return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

TemporaryFile::TemporaryFile(std::string_view name, std::string_view contents)
    : filePath(temporaryDirectory() + "/" + temporaryName(name) + "-XXXXXX")
{
  removeLeftFilesOnce();
  const int descriptor = mkstemp(filePath.data());
  if (descriptor < 0) {
    throw std::runtime_error("cannot make a temporary file under " + temporaryDirectory());
  }
  close(descriptor);
  std::ofstream(filePath, std::ios::binary) << contents;
}

TemporaryFile::~TemporaryFile()
{
  (void)std::remove(filePath.c_str());
}

std::string contentsOf(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

void putInPlace(int descriptor, int target)
{
  if (descriptor < 0 || dup2(descriptor, target) < 0) {
    _exit(127);
  }
  // Where the descriptor given was already the target, it must stay open.
  if (descriptor != target) {
    close(descriptor);
  }
}

void limitFileSizes(rlim_t limit)
{
  const rlimit bound{limit, limit};
  if (setrlimit(RLIMIT_FSIZE, &bound) != 0) {
    _exit(127);
  }
  (void)std::signal(SIGXFSZ, SIG_IGN);
}

pid_t startChild(std::vector<std::string> command, const std::function<void()>& prepare)
{
  // Built before the fork: the child only calls what is safe between fork and exec.
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
#if defined(__linux__)
  // Whatever the child leaves behind becomes the caller's, not init's, and can be reaped.
  (void)prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    boundChild(parent);
    if (prepare) {
      prepare();
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // Set from both sides, so that the group exists whichever runs first.
  (void)setpgid(child, child);
  return child;
}

ChildEnd waitForChild(pid_t child, double deadlineSeconds, ChildWait how)
{
  ChildEnd end;
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(deadlineSeconds));
  if (!endsWithin(child, deadline, how)) {
    end.timedOut = true;
    (void)kill(-child, SIGKILL);
    (void)std::fprintf(stderr, "note: the program ran past its deadline of %g s and was killed\n",
                       deadlineSeconds);
  }
  while (wait4(child, &end.status, 0, &end.usage) < 0 && errno == EINTR) {
  }
  // What it started may still be running in its group, however it ended; once killed, each
  // of them is the caller's to reap.
  (void)kill(-child, SIGKILL);
  while (waitpid(-child, nullptr, 0) > 0 || errno == EINTR) {
  }
  return end;
}

double processorSeconds(const rusage& usage)
{
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
