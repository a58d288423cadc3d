// How a run ends: the process by default (dos_test.cpp), or a harness's
// own end of run, after which the next run starts afresh.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace {

std::vector<std::string> ran;

// The harness unwinds to its own loop, as the fuzzers do.
struct RunEnded {
  int code;
};
[[noreturn]] void EndRun(int code) { throw RunEnded{code}; }

void First() { ran.push_back("first"); }
void Second() { ran.push_back("second"); }

// One run of the program that ends through dos::Exit; the code it ended
// with.
template <typename Run>
int RunOnce(Run run) {
  try {
    run();
  } catch (const RunEnded& ended) {
    return ended.code;
  }
  return -1;
}

class ExitPolicy : public ::testing::Test {
 protected:
  void SetUp() override {
    ran.clear();
    dos::SetExitPolicy({EndRun, false});
  }
  void TearDown() override { dos::SetExitPolicy({}); }
};

TEST_F(ExitPolicy, EachRunEndsItsOwnWayWithItsHandlersAndItsCode) {
  const int first = RunOnce([] {
    dos::InstallExitHandler(First);
    dos::InstallExitHandler(Second);
    dos::Exit(5);
  });
  EXPECT_EQ(first, 5);
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  // The next run starts as the program does: no handlers left, none
  // exiting, and its own handlers run again.
  ran.clear();
  EXPECT_EQ(RunOnce([] { dos::Exit(0); }), 0);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(RunOnce([] {
              dos::InstallExitHandler(First);
              dos::Exit(2);
            }),
            2);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
}

TEST_F(ExitPolicy, AFailedWriteChangesOnlyTheCodeOfItsOwnRun) {
  EXPECT_EQ(RunOnce([] {
              dos::ReportWriteFailure("standard output", ENOSPC);
              dos::Exit(0);
            }),
            ENOSPC);
  EXPECT_EQ(RunOnce([] { dos::Exit(0); }), 0);
}

TEST_F(ExitPolicy, AnIoErrorEndsTheRunWithItsNumberAndWritesNothing) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunOnce([] { dos::FatalIoError("bruvex.xxx", 13); }), 13);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the policy drops the reports";
}

TEST(ExitPolicyDefault, TheProcessEndsWithTheCode) {
  dos::SetExitPolicy({});
  EXPECT_EXIT(dos::Exit(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
