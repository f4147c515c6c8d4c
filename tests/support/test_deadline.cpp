// Deadlines on every test of the in-process suites: a spin that neither reads nor writes, which
// no fake source or sink can stop, is ended by SIGPROF once it has used its processor time, and a
// test stuck in a wait by SIGALRM. A clock's deadline alone would end slow tests on a busy
// machine, where the test gets a fraction of a processor.
#include "tests/support/test_deadline.hpp"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

void allowProcessorSeconds(unsigned seconds)
{
  const itimerval processorTime{{0, 0}, {static_cast<time_t>(seconds), 0}};
  (void)setitimer(ITIMER_PROF, &processorTime, nullptr);
}

double processorSecondsLeft()
{
  itimerval left{};
  (void)getitimer(ITIMER_PROF, &left);
  return static_cast<double>(left.it_value.tv_sec) +
         static_cast<double>(left.it_value.tv_usec) / 1e6;
}

namespace {

class TestDeadline : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override
  {
    allowProcessorSeconds(testProcessorSeconds);
    alarm(testWaitSeconds);
  }
  void OnTestEnd(const testing::TestInfo& /*test*/) override
  {
    allowProcessorSeconds(0);
    alarm(0);
  }
};

// Registered before gtest's main runs the tests; GoogleTest owns and deletes the listener.
const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new TestDeadline);
  return true;
}();

}  // namespace
