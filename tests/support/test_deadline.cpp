// A deadline on every test of the in-process suites: a spin that neither reads nor writes, which
// no fake source or sink can stop, is ended by SIGALRM, and the test fails in seconds.
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Far beyond the slowest in-process test on a slow machine, yet a runaway fails in half a minute.
constexpr unsigned testDeadlineSeconds = 30;

class TestDeadline : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override
  {
    alarm(testDeadlineSeconds);
  }
  void OnTestEnd(const testing::TestInfo& /*test*/) override
  {
    alarm(0);
  }
};

// Registered before gtest's main runs the tests; GoogleTest owns and deletes the listener.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
  return true;
}();

}  // namespace
