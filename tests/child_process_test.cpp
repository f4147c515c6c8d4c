// The runner of programs under test, on child programs that misbehave as a faulty program
// could: each is ended within its bounds and leaves nothing running and no file behind.
#include "tests/support/child_process.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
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
// would be left there. The deadline is 1 s; the runner must be done within 3.
TEST(ChildProcess, MisbehavingChildrenEndWithinTheirBounds)
{
  constexpr double deadlineSeconds = 1;
  const struct {
    const char* name;
    std::vector<std::string> command;
    ExpectedEnd expected;
  } cases[] = {
      {"exits with a status", {"sh", "-c", "exit 3"}, {false, 3, 0}},
      {"sleeps past its deadline", {"sleep", "30"}, {true, -1, SIGKILL}},
      {"loops", {"sh", "-c", "while :; do :; done"}, {true, -1, SIGKILL}},
      {"writes without end", {"sh", "-c", "exec yes >endless"}, {false, -1, SIGXFSZ}},
      {"crashes", {"sh", "-c", "kill -SEGV $$"}, {false, -1, SIGSEGV}},
      {"starts a process and exits", {"sh", "-c", "sleep 30 & exit 0"}, {false, 0, 0}},
      {"starts a process and loops",
       {"sh", "-c", "sleep 30 & while :; do :; done"},
       {true, -1, SIGKILL}},
      {"starts a process that outlives a killed parent",
       {"sh", "-c", "sh -c 'sleep 30' & kill -KILL $$"},
       {false, -1, SIGKILL}},
  };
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
      EXPECT_LT(took.count(), deadlineSeconds + 2);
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
}

void ignoreSignal(int /*signal*/) {}

// A test process with a periodic signal, as a profiler gives it: every wait of the runner is
// interrupted many times, and is taken up again rather than ended. The signal is SIGUSR1 from
// a timer of its own, as SIGALRM is the tests' deadline.
TEST(ChildProcess, WaitsInterruptedByAPeriodicSignalGoOn)
{
  struct sigaction handler = {};
  handler.sa_handler = ignoreSignal;  // without SA_RESTART: each signal interrupts the wait
  struct sigaction previous = {};
  ASSERT_EQ(sigaction(SIGUSR1, &handler, &previous), 0);
  sigevent notice = {};
  notice.sigev_notify = SIGEV_SIGNAL;
  notice.sigev_signo = SIGUSR1;
  timer_t timer = {};
  ASSERT_EQ(timer_create(CLOCK_MONOTONIC, &notice, &timer), 0);
  const itimerspec everyMillisecond{{0, 1000000}, {0, 1000000}};
  ASSERT_EQ(timer_settime(timer, 0, &everyMillisecond, nullptr), 0);
  for (const ChildWait how : {ChildWait::processDescriptor, ChildWait::polling}) {
    SCOPED_TRACE(nameOf(how));
    const auto started = std::chrono::steady_clock::now();
    const ChildEnd end = waitForChild(startChild({"sleep", "0.3"}, {}), 5, how);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(end.timedOut);
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0);
    EXPECT_GE(took.count(), 0.3);
  }
  (void)timer_delete(timer);
  (void)sigaction(SIGUSR1, &previous, nullptr);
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
TEST(ChildProcess, AChildDiesWithTheTestThatStartedIt)
{
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    const pid_t child = startChild({"sleep", "30"}, {});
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
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (running(child) && std::chrono::steady_clock::now() < deadline) {
    usleep(10000);
  }
  EXPECT_FALSE(running(child));
  (void)kill(child, SIGKILL);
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
  const std::vector<std::string> kept = {"depreciation-x-input", "depreciation--1-input",
                                         "other-" + std::to_string(ended) + "-input", liveFile};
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
