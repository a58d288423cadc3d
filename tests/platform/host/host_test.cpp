// host::Idle, the heart of the waiting design: every status query of the
// keyboard and the mouse shows what changed and waits for a time that grows
// with how long nothing has happened.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host/host.h"
#include "platform/pc/virtual_pc.h"
#include "tests/platform/graphics/fake_front_end.h"

namespace {

TEST(HostIdle, WaitsAsLongAsNothingHasHappenedUpToTenSeconds) {
  struct Case {
    const char* why;
    int64_t inputAtMs;  // when the last input came (-1: at the install)
    int64_t nowMs;
    bool keyWaiting;
    int64_t wait;
  } cases[] = {
      {"right after the install", -1, 0, false, 0},
      {"a query right after an input answers at once", 500, 500, false, 0},
      {"a few milliseconds idle: a short wait", 500, 503, false, 3},
      {"a second idle: a second's wait", 1000, 2000, false, 1000},
      {"the wait is bounded", 0, 60000, false, 10000},
      {"just at the bound", 0, 10000, false, 10000},
      {"a key in the buffer: the program is busy, no wait", 0, 60000, true, 0},
      {"a clock behind the last input never waits negatively", 900, 800, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    pc::ResetMachine();
    graphtest::FakeFrontEnd frontEnd(host::GraphicsSupport::All);
    host::Install(&frontEnd);
    if (c.inputAtMs >= 0) {
      frontEnd.nowMs = c.inputAtMs;
      host::NoteInput();
    }
    frontEnd.nowMs = c.nowMs;
    if (c.keyWaiting) pc::PushKey({'a', 0x1E});
    host::Idle();
    EXPECT_EQ(frontEnd.presents, 1) << "the screen is shown before the wait";
    ASSERT_EQ(frontEnd.waits.size(), 1u);
    EXPECT_EQ(frontEnd.waits[0], c.wait);
    host::Install(nullptr);
  }
}

TEST(HostIdle, SuccessiveQueriesWaitLongerAndAnInputStartsOver) {
  pc::ResetMachine();
  graphtest::FakeFrontEnd frontEnd(host::GraphicsSupport::All);
  host::Install(&frontEnd);
  for (int64_t t : {1, 2, 4, 8, 16}) {
    frontEnd.nowMs = t;
    host::Idle();
  }
  frontEnd.nowMs = 20;
  host::NoteInput();
  host::Idle();
  EXPECT_EQ(frontEnd.waits, (std::vector<int64_t>{1, 2, 4, 8, 16, 0}));
  host::Install(nullptr);
}

}  // namespace
