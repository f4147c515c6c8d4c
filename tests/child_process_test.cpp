// The runner of programs under test, on child programs that misbehave as a faulty program
// could: each is ended within its bounds and leaves nothing running and no file behind.
#include "tests/support/child_process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A folder of the test's own, made under the temporary folder and set as TMPDIR while it lives,
// so that what a run leaves in it shows.
class TestFolder {
 public:
  TestFolder()
      : folderPath(temporaryDirectory() + "/depreciation-" + std::to_string(getpid()) +
                   "-runner-test-XXXXXX")
  {
    if (mkdtemp(folderPath.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder under " + temporaryDirectory());
    }
    const char* const previous = std::getenv("TMPDIR");  // NOLINT(concurrency-mt-unsafe)
    previousTemporaryDirectory = previous == nullptr ? "" : previous;
    hadTemporaryDirectory = previous != nullptr;
    setTemporaryDirectory(folderPath.c_str());
  }
  ~TestFolder()
  {
    setTemporaryDirectory(hadTemporaryDirectory ? previousTemporaryDirectory.c_str() : nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folderPath, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;
  TestFolder(TestFolder&&) = delete;
  TestFolder& operator=(TestFolder&&) = delete;

  [[nodiscard]] const std::string& path() const
  {
    return folderPath;
  }

  // The names of what is in the folder.
  [[nodiscard]] std::vector<std::string> entries() const
  {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Sets TMPDIR, or unsets it for nullptr; the tests run in one thread.
  static void setTemporaryDirectory(const char* directory)
  {
    // NOLINTBEGIN(concurrency-mt-unsafe)
    if (directory == nullptr) {
      (void)unsetenv("TMPDIR");
    } else {
      (void)setenv("TMPDIR", directory, 1);
    }
    // NOLINTEND(concurrency-mt-unsafe)
  }

 private:
  std::string folderPath;
  std::string previousTemporaryDirectory;
  bool hadTemporaryDirectory = false;
};

// True while any process of the group is left, running or not yet reaped.
bool groupLeft(pid_t group)
{
  return kill(-group, 0) == 0 || errno != ESRCH;
}

// How a child must end in the runner's hands.
struct ExpectedEnd {
  bool timedOut;
  int exitStatus;  // where it exits; -1 where a signal ends it
  int signal;      // the signal that ends it, or 0
};

const char* nameOf(ChildWait how)
{
  return how == ChildWait::polling ? "looking every few milliseconds" : "on a process descriptor";
}

// Each child runs in the test's folder, which is also its TMPDIR: a core file or a stray file
// would be left there. The deadline is 1 s; the runner must be done within 30, far beyond a
// loaded machine's delays, and far short of the 300 s that a sleeper would take by itself.
TEST(ChildProcess, MisbehavingChildrenEndWithinTheirBounds)
{
  constexpr double deadlineSeconds = 1;
  const struct {
    const char* name;
    std::vector<std::string> command;
    ExpectedEnd expected;
  } cases[] = {
      {"exits with a status", {"sh", "-c", "exit 3"}, {false, 3, 0}},
      {"sleeps past its deadline", {"sleep", "300"}, {true, -1, SIGKILL}},
      {"loops", {"sh", "-c", "while :; do :; done"}, {true, -1, SIGKILL}},
      {"writes without end", {"sh", "-c", "exec yes >endless"}, {false, -1, SIGXFSZ}},
      {"crashes", {"sh", "-c", "kill -SEGV $$"}, {false, -1, SIGSEGV}},
      // A stopped child has not ended: it is killed at its deadline, not waited for for ever.
      {"stops itself", {"sh", "-c", "kill -STOP $$; exit 0"}, {true, -1, SIGKILL}},
      {"starts a process and exits", {"sh", "-c", "sleep 300 & exit 0"}, {false, 0, 0}},
      // Only SIGKILL ends a leftover that ignores SIGTERM.
      {"starts a process that ignores SIGTERM and exits",
       {"sh", "-c", "(trap '' TERM; exec sleep 300) & exit 0"},
       {false, 0, 0}},
      {"starts a process and loops",
       {"sh", "-c", "sleep 300 & while :; do :; done"},
       {true, -1, SIGKILL}},
      {"starts a process that outlives a killed parent",
       {"sh", "-c", "sh -c 'sleep 300' & kill -KILL $$"},
       {false, -1, SIGKILL}},
  };
  // The test's own limit on core files raised as far as it goes, so that only the runner's
  // limit keeps the crashing child from dumping one.
  rlimit previousCore{};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &previousCore), 0);
  rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
  if (setrlimit(RLIMIT_CORE, &raised) != 0) {
    raised = {previousCore.rlim_max, previousCore.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_CORE, &raised), 0);
  }
  for (const ChildWait how : {ChildWait::processDescriptor, ChildWait::polling}) {
    SCOPED_TRACE(nameOf(how));
    for (const auto& row : cases) {
      SCOPED_TRACE(row.name);
      const TestFolder folder;
      const std::string& where = folder.path();
      const auto started = std::chrono::steady_clock::now();
      const pid_t child = startChild(row.command, [&where] {
        if (chdir(where.c_str()) != 0) {
          _exit(127);
        }
      });
      const ChildEnd end = waitForChild(child, deadlineSeconds, how);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      EXPECT_EQ(end.timedOut, row.expected.timedOut);
      EXPECT_EQ(WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1, row.expected.exitStatus);
      EXPECT_EQ(WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0, row.expected.signal);
      EXPECT_FALSE(WCOREDUMP(end.status));
      EXPECT_LT(took.count(), deadlineSeconds + 29);
      EXPECT_FALSE(groupLeft(child));
      std::vector<std::string> left = folder.entries();
      if (row.command.back() == "exec yes >endless") {
        // Its one file, cut at the cap.
        ASSERT_EQ(left, std::vector<std::string>{"endless"});
        EXPECT_EQ(std::filesystem::file_size(where + "/endless"), fileSizeCap);
      } else {
        EXPECT_EQ(left, std::vector<std::string>{});
      }
    }
  }
  (void)setrlimit(RLIMIT_CORE, &previousCore);
}

// A wait is for its own child alone: another child of the test's, still running, is neither
// waited for nor reaped, and its own wait later finds its end.
TEST(ChildProcess, AWaitIsForItsOwnChildAlone)
{
  const pid_t other = startChild({"sh", "-c", "sleep 1; exit 3"}, {});
  const ChildEnd own = waitForChild(startChild({"true"}, {}), 30);
  EXPECT_FALSE(own.timedOut);
  EXPECT_TRUE(WIFEXITED(own.status) && WEXITSTATUS(own.status) == 0) << own.status;
  const ChildEnd later = waitForChild(other, 30);
  EXPECT_FALSE(later.timedOut);
  EXPECT_TRUE(WIFEXITED(later.status) && WEXITSTATUS(later.status) == 3) << later.status;
}

// With a deadline of 0 the group is killed at once, so it must exist as soon as the child does:
// made from both sides of the fork, whichever runs first. A program finds itself at the head of
// its own group.
TEST(ChildProcess, TheGroupExistsFromTheStart)
{
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    const auto started = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    const ChildEnd killed = waitForChild(startChild({"sleep", "300"}, {}), 0);
    (void)testing::internal::GetCapturedStderr();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(killed.timedOut);
    EXPECT_LT(took.count(), 30);
    const ChildEnd checked = waitForChild(startChild({"true"},
                                                     [] {
                                                       if (getpgrp() != getpid()) {
                                                         _exit(3);
                                                       }
                                                     }),
                                          5);
    EXPECT_TRUE(WIFEXITED(checked.status) && WEXITSTATUS(checked.status) == 0);
  }
}

// Takes most of a millisecond, as a slow signal handler would.
void spinInHandler(int /*signal*/)
{
  timespec start{};
  timespec now{};
  (void)clock_gettime(CLOCK_MONOTONIC, &start);
  do {
    (void)clock_gettime(CLOCK_MONOTONIC, &now);
  } while ((now.tv_sec - start.tv_sec) * 1000000000L + (now.tv_nsec - start.tv_nsec) < 900000L);
}

// Runs body while SIGUSR1 comes every period nanoseconds, from a timer of the test's own
// (SIGALRM is the tests' deadline), to handle with the given flags; a child inherits no timer.
template <typename Body>
void underAPeriodicSignal(long period, void (*handle)(int), int flags, Body body)
{
  struct sigaction handler = {};
  handler.sa_handler = handle;
  handler.sa_flags = flags;
  struct sigaction previous = {};
  ASSERT_EQ(sigaction(SIGUSR1, &handler, &previous), 0);
  sigevent notice = {};
  notice.sigev_notify = SIGEV_SIGNAL;
  notice.sigev_signo = SIGUSR1;
  timer_t timer = {};
  ASSERT_EQ(timer_create(CLOCK_MONOTONIC, &notice, &timer), 0);
  const itimerspec every{{0, period}, {0, period}};
  ASSERT_EQ(timer_settime(timer, 0, &every, nullptr), 0);
  body();
  (void)timer_delete(timer);
  (void)sigaction(SIGUSR1, &previous, nullptr);
}

// Runs body while the periodic signal keeps the test process in a slow handler nine tenths of
// the time: the runner is then late at every step it takes, and a child runs on meanwhile. Only
// around a step that ends by itself: around a wait for a child that a loaded machine slows, the
// handler would spin for as long as the child takes.
template <typename Body>
void whileTheRunnerIsSlow(Body body)
{
  underAPeriodicSignal(1000000, spinInHandler, SA_RESTART, body);
}

// Starts, in the folder where, a child whose group holds a watcher that writes the file
// "orphaned" once the child is gone, however briefly it outlives it; the child then runs the
// shell command given.
pid_t startWatchedGroup(const std::string& where, const std::string& command)
{
  return startChild(
      {"sh", "-c",
       "sh -c 'p=$PPID; while kill -0 $p 2>/dev/null; do :; done; echo >orphaned' & " + command},
      [&where] {
        if (chdir(where.c_str()) != 0) {
          _exit(127);
        }
      });
}

// At the deadline the whole group dies at once: a process of the group that outlived its
// parent, however briefly, would see it gone and leave a file.
TEST(ChildProcess, AtTheDeadlineTheGroupDiesAtOnce)
{
  const TestFolder folder;
  const std::string& where = folder.path();
  for (int run = 0; run < 5; ++run) {
    const pid_t child = startWatchedGroup(where, "while :; do :; done");
    testing::internal::CaptureStderr();
    whileTheRunnerIsSlow([child] { (void)waitForChild(child, 0.2); });
    (void)testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

// The note on standard error that says why a run failed: its deadline.
TEST(ChildProcess, ADeadlineMetIsNoted)
{
  testing::internal::CaptureStderr();
  const ChildEnd end = waitForChild(startChild({"sleep", "30"}, {}), 0.1);
  const std::string note = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(end.timedOut);
  EXPECT_EQ(note, "note: the program ran past its deadline of 0.1 s and was killed\n");
}

// Waiting on a process descriptor sleeps until the child ends; looking every few milliseconds
// would wake the test a hundred times over half a second.
TEST(ChildProcess, AProcessDescriptorIsWaitedOnWithoutWaking)
{
  const long descriptor = syscall(SYS_pidfd_open, getpid(), 0);
  if (descriptor < 0) {
    GTEST_SKIP() << "this kernel has no process descriptors";
  }
  close(static_cast<int>(descriptor));
  rusage before{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &before), 0);
  const ChildEnd end = waitForChild(startChild({"sleep", "0.5"}, {}), 5);
  rusage after{};
  ASSERT_EQ(getrusage(RUSAGE_SELF, &after), 0);
  EXPECT_FALSE(end.timedOut);
  EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 20);
}

void ignoreSignal(int /*signal*/) {}

// A test process with a periodic signal, as a profiler gives it: every wait of the runner is
// interrupted many times, and is taken up again rather than ended.
TEST(ChildProcess, WaitsInterruptedByAPeriodicSignalGoOn)
{
  const struct {
    const char* name;
    std::vector<std::string> command;
    double deadlineSeconds;
    ExpectedEnd expected;
  } cases[] = {
      {"sleeps and exits", {"sh", "-c", "sleep 0.3; exit 4"}, 5, {false, 4, 0}},
      {"sleeps past its deadline", {"sleep", "30"}, 0.3, {true, -1, SIGKILL}},
      {"leaves a process in its group", {"sh", "-c", "sleep 30 & sleep 0.3"}, 5, {false, 0, 0}},
  };
  for (const ChildWait how : {ChildWait::processDescriptor, ChildWait::polling}) {
    SCOPED_TRACE(nameOf(how));
    for (const auto& row : cases) {
      SCOPED_TRACE(row.name);
      const auto started = std::chrono::steady_clock::now();
      const pid_t child = startChild(row.command, {});
      ChildEnd end;
      // Every 200 microseconds, without SA_RESTART: each signal interrupts the wait, even the
      // short one for a child that has just been killed. Only the wait: a fork under so frequent
      // a signal is begun again at every one, and a slow fork never ends.
      testing::internal::CaptureStderr();
      underAPeriodicSignal(200000, ignoreSignal, 0,
                           [&] { end = waitForChild(child, row.deadlineSeconds, how); });
      (void)testing::internal::GetCapturedStderr();
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
      EXPECT_EQ(end.timedOut, row.expected.timedOut);
      EXPECT_EQ(WIFEXITED(end.status) ? WEXITSTATUS(end.status) : -1, row.expected.exitStatus);
      EXPECT_EQ(WIFSIGNALED(end.status) ? WTERMSIG(end.status) : 0, row.expected.signal);
      // An interrupted wait given up would end within a millisecond; the clocks of the deadline
      // and of this measure may differ by a little.
      EXPECT_GE(took.count(), 0.25);
      EXPECT_FALSE(groupLeft(child));
    }
  }
}

// True while the process runs: it exists and is not a zombie waiting to be reaped.
bool running(pid_t process)
{
  std::ifstream status("/proc/" + std::to_string(process) + "/stat");
  std::string pid;
  std::string name;
  std::string state;
  return static_cast<bool>(status >> pid >> name >> state) && state != "Z";
}

// A test process killed from outside, as by its runner's time-out, takes its program with it.
// A child that ignores SIGTERM dies all the same: the death signal is one that no program
// can ignore.
TEST(ChildProcess, AChildDiesWithTheTestThatStartedIt)
{
  const std::vector<std::string> children[] = {
      {"sleep", "300"},
      {"sh", "-c", "trap '' TERM; exec sleep 300"},
      // As under nohup.
      {"sh", "-c", "trap '' HUP; exec sleep 300"},
  };
  for (const std::vector<std::string>& command : children) {
    SCOPED_TRACE(command.back());
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
      const pid_t child = startChild(command, {});
      // Once the child has started its program: its shell has set what it ignores.
      usleep(200000);
      (void)write(ends[1], &child, sizeof child);
      pause();
      _exit(0);
    }
    close(ends[1]);
    pid_t child = 0;
    ASSERT_EQ(read(ends[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    close(ends[0]);
    ASSERT_TRUE(running(child));
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (running(child) && std::chrono::steady_clock::now() < deadline) {
      usleep(10000);
    }
    EXPECT_FALSE(running(child));
    (void)kill(child, SIGKILL);
  }
}

// True once strace has attached itself to the process, for seconds at most.
bool tracedWithin(pid_t process, int seconds)
{
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("TracerPid:") && line != "TracerPid:\t0") {
        return true;
      }
    }
    usleep(10000);
  }
  return false;
}

// Runs body in a process of its own whose every call of the named system call strace holds
// back by 300 ms, where a step of the runner must be late; returns the exit status that body
// gives it, or -1 where it did not exit.
int exitOfTracedRun(const std::string& call, const std::function<int()>& body)
{
  int go[2];
  if (pipe(go) != 0) {
    return -1;
  }
  const pid_t runner = fork();
  if (runner < 0) {
    return -1;
  }
  if (runner == 0) {
    char start = 0;
    (void)read(go[0], &start, 1);
    _exit(body());
  }
  close(go[0]);
  const pid_t tracer =
      startChild({"strace", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                  "inject=" + call + ":delay_enter=300000", "-p", std::to_string(runner)},
                 {});
  const bool traced = tracedWithin(runner, 60);
  EXPECT_TRUE(traced) << "strace did not attach itself; it is needed (apt-get install strace)";
  (void)write(go[1], "g", 1);
  close(go[1]);
  int status = 0;
  const bool waited = waitpid(runner, &status, 0) == runner;
  (void)waitForChild(tracer, 30);
  return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child makes its group itself, before anything of its own runs, however late the parent
// comes to its side of the fork: strace holds the parent's setpgid(2) back by 300 ms, while the
// child, which it does not trace, runs on.
TEST(ChildProcess, TheChildMakesItsGroupItself)
{
  const int status = exitOfTracedRun("setpgid", [] {
    const ChildEnd checked = waitForChild(startChild({"true"},
                                                     [] {
                                                       if (getpgrp() != getpid()) {
                                                         _exit(3);
                                                       }
                                                     }),
                                          30);
    return WIFEXITED(checked.status) ? WEXITSTATUS(checked.status) : 4;
  });
  EXPECT_EQ(status, 0) << "3: the program started outside a group of its own";
}

// At the deadline the group is killed before anything else, its child with it: strace holds
// each kill(2) of the runner back by 300 ms, so that a runner that killed the child alone first
// would leave the rest of the group 300 ms to see its parent reaped and leave a file.
TEST(ChildProcess, AtTheDeadlineTheGroupIsKilledBeforeItsChild)
{
  const TestFolder folder;
  const std::string& where = folder.path();
  const int status = exitOfTracedRun("kill", [&where] {
    const pid_t child = startWatchedGroup(where, "exec sleep 300");
    // Time for the group's watcher to start, then the deadline, whose note is not the test's.
    usleep(300000);
    putInPlace(open("/dev/null", O_WRONLY), STDERR_FILENO);
    (void)waitForChild(child, 0);
    return 0;
  });
  EXPECT_EQ(status, 0);
  // What the watcher would write once its parent was gone.
  usleep(100000);
  EXPECT_EQ(folder.entries(), std::vector<std::string>{});
}

// A test killed between the fork and the moment its child binds its death to it leaves no
// program running: the child, once bound, finds its parent gone and ends. strace holds that
// window open by delaying every prctl(2) by 300 ms, in the test and in its child.
TEST(ChildProcess, AChildBoundAfterItsTestDiedEnds)
{
  int go[2];
  int told[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(told), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    char start = 0;
    (void)read(go[0], &start, 1);
    const pid_t child = startChild({"sleep", "337"}, {});
    (void)write(told[1], &child, sizeof child);
    pause();
    _exit(0);
  }
  close(go[0]);
  close(told[1]);
  const pid_t tracer =
      startChild({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=prctl", "-e",
                  "inject=prctl:delay_enter=300000", "-p", std::to_string(test)},
                 {});
  const bool traced = tracedWithin(test, 60);
  EXPECT_TRUE(traced) << "strace did not attach itself; it is needed (apt-get install strace)";
  pid_t child = 0;
  if (traced) {
    (void)write(go[1], "g", 1);
    ASSERT_EQ(read(told[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
  }
  // At once: the child's own prctl is still held back.
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  close(go[1]);
  close(told[0]);
  if (child > 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (running(child) && std::chrono::steady_clock::now() < deadline) {
      usleep(10000);
    }
    EXPECT_FALSE(running(child));
    (void)kill(child, SIGKILL);
    // Given to this process, as the nearest that reaps orphans, once its parent died.
    (void)waitpid(child, nullptr, 0);
  }
  (void)waitForChild(tracer, 5);
}

// Runs check in a process of its own, as the user nobody where the test is root, so that
// what only root may do is refused; true where it exits 0.
template <typename Check>
bool passesAsAnOrdinaryUser(Check check)
{
  const pid_t process = fork();
  if (process < 0) {
    return false;
  }
  if (process == 0) {
    constexpr uid_t nobody = 65534;
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) {
      _exit(125);
    }
    _exit(check());
  }
  int status = 0;
  while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A fork that fails is reported at once, not waited for as a child: here no process more is
// allowed to the user.
TEST(ChildProcess, AFailedForkIsReported)
{
  EXPECT_TRUE(passesAsAnOrdinaryUser([] {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) {
      return 2;
    }
    try {
      (void)startChild({"true"}, {});
    } catch (const std::runtime_error&) {
      return 0;
    }
    return 1;
  }));
}

// A descriptor that is already the target stays open: with standard input closed, the next
// file opened is standard input.
TEST(ChildProcess, ADescriptorAlreadyInPlaceStaysOpen)
{
  const pid_t process = fork();
  ASSERT_GE(process, 0);
  if (process == 0) {
    close(STDIN_FILENO);
    const int descriptor = open("/dev/null", O_RDONLY);
    if (descriptor != STDIN_FILENO) {
      _exit(2);
    }
    putInPlace(descriptor, STDIN_FILENO);
    _exit(fcntl(STDIN_FILENO, F_GETFD) == -1 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(process, &status, 0), process);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The number of descriptors that the test process has open.
std::size_t openDescriptors()
{
  const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// Many runs under a low limit on descriptors: the runner closes every one it opens.
TEST(ChildProcess, ManyRunsCloseWhatTheyOpen)
{
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &previous), 0);
  const rlimit low{64, previous.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const std::size_t before = openDescriptors();
  for (int run = 0; run < 100; ++run) {
    const TemporaryFile file("descriptors", "text");
    const ChildEnd end = waitForChild(startChild({"true"}, {}), 5);
    ASSERT_FALSE(end.timedOut);
    ASSERT_EQ(contentsOf(file.path()), "text");
  }
  EXPECT_EQ(openDescriptors(), before);
  (void)setrlimit(RLIMIT_NOFILE, &previous);
}

// Temporary files go where TMPDIR says, /tmp where it is unset or empty, and are gone with
// their owner.
TEST(ChildProcess, TemporaryFilesLiveUnderTmpdir)
{
  const TestFolder outer;
  const std::string spaced = outer.path() + "/with a space";
  std::filesystem::create_directory(spaced);
  const struct {
    const char* name;
    bool set;
    std::string tmpdir;
    std::string folder;  // where the file must be
  } cases[] = {
      {"TMPDIR set", true, outer.path(), outer.path()},
      {"TMPDIR with a trailing slash", true, outer.path() + "/", outer.path()},
      {"TMPDIR with a space in it", true, spaced, spaced},
      {"TMPDIR empty", true, "", "/tmp"},
      {"TMPDIR unset", false, "", "/tmp"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    TestFolder::setTemporaryDirectory(row.set ? row.tmpdir.c_str() : nullptr);
    std::string path;
    {
      const TemporaryFile file("where", "text");
      path = file.path();
      EXPECT_EQ(std::filesystem::canonical(std::filesystem::path(path).parent_path()),
                std::filesystem::canonical(row.folder));
      EXPECT_EQ(contentsOf(path), "text");
    }
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  TestFolder::setTemporaryDirectory(outer.path().c_str());
}

// A temporary file's name carries the id of the test process that made it, which a later run's
// sweep looks up.
TEST(ChildProcess, TemporaryFilesCarryTheirProcesssId)
{
  const TestFolder folder;
  const TemporaryFile file("named");
  const std::string name = std::filesystem::path(file.path()).filename().string();
  EXPECT_TRUE(name.starts_with("depreciation-" + std::to_string(getpid()) + "-named-")) << name;
}

// The first temporary file of a process sweeps, and only the first: a fresh process shows it,
// under TMPDIR and, where that is unset, under /tmp.
TEST(ChildProcess, OnlyTheFirstTemporaryFileSweeps)
{
  for (const bool tmpdirSet : {true, false}) {
    SCOPED_TRACE(tmpdirSet ? "TMPDIR set" : "TMPDIR unset");
    const TestFolder folder;
    const pid_t ended = startChild({"true"}, {});
    ASSERT_FALSE(waitForChild(ended, 5).timedOut);
    const ChildEnd end = waitForChild(startChild({PROBE_PATH, std::to_string(ended)},
                                                 [tmpdirSet] {
                                                   if (!tmpdirSet) {
                                                     // NOLINTNEXTLINE(concurrency-mt-unsafe)
                                                     (void)unsetenv("TMPDIR");
                                                   }
                                                 }),
                                      10);
    EXPECT_TRUE(WIFEXITED(end.status)) << end.status;
    EXPECT_EQ(WEXITSTATUS(end.status), 0) << "1: the first did not sweep; 2: the second swept";
    if (!tmpdirSet) {
      // What the probe planted and kept, or left, under /tmp.
      std::error_code ignored;
      for (const char* planted : {"before-the-first", "before-the-second"}) {
        std::filesystem::remove("/tmp/depreciation-" + std::to_string(ended) + "-" + planted,
                                ignored);
      }
    }
  }
}

// A live process that the sweeper may not signal, as an ordinary user may not signal pid 1,
// keeps its files.
TEST(ChildProcess, FilesOfALiveProcessOfAnotherUserStay)
{
  const TestFolder folder;
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const std::string file = folder.path() + "/depreciation-1-input-AbC123";
  std::ofstream(file) << "text";
  const std::string& where = folder.path();
  EXPECT_TRUE(passesAsAnOrdinaryUser([&where] {
    if (kill(1, 0) == 0 || errno != EPERM) {
      return 2;
    }
    removeFilesOfEndedProcesses(where);
    return 0;
  }));
  EXPECT_TRUE(std::filesystem::exists(file));
}

// The files and folders of a process that has ended are swept; those of a live process, and
// any other file, stay.
TEST(ChildProcess, FilesLeftByEndedProcessesAreSwept)
{
  const TestFolder folder;
  const pid_t ended = startChild({"true"}, {});
  ASSERT_FALSE(waitForChild(ended, 5).timedOut);
  const std::string endedFile = "depreciation-" + std::to_string(ended) + "-input-AbC123";
  const std::string liveFile = "depreciation-" + std::to_string(getpid()) + "-input-AbC123";
  const std::string endedFolder = "depreciation-" + std::to_string(ended) + "-runner-test-AbC123";
  const std::string id = std::to_string(ended);
  const std::vector<std::string> kept = {
      "depreciation-x-input", "depreciation--1-input", "depreciation--" + id + "-input",
      "depreciation-" + id + "x-input",
      // Another program's names, the prefix without its dash.
      "depreciationx" + id + "-input", "depreciation" + id + "-input", "depreciation-" + id,
      "other-" + id + "-input", "other-file-ab" + id + "-input",
      // Another program's name that holds the prefix after a beginning of its own.
      "old-notes-depreciation-" + id + "-input-AbC123", liveFile};
  for (const std::string& name : kept) {
    std::ofstream(folder.path() + "/" + name) << "text";
  }
  std::ofstream(folder.path() + "/" + endedFile) << "text";
  std::filesystem::create_directory(folder.path() + "/" + endedFolder);
  std::ofstream(folder.path() + "/" + endedFolder + "/inside") << "text";
  removeFilesOfEndedProcesses(folder.path());
  std::vector<std::string> left = folder.entries();
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

// Usage of 1.5 s in the program and 2.25 s in the system for it.
TEST(ChildProcess, ProcessorTimeIsUserAndSystemTime)
{
  rusage usage{};
  usage.ru_utime = {1, 500000};
  usage.ru_stime = {2, 250000};
  EXPECT_DOUBLE_EQ(processorSeconds(usage), 3.75);
}

}  // namespace
