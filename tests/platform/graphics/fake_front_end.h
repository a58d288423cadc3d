// A front end that shows nothing, with or without graphics, and keeps the
// count of what it was asked (with a clock of its own); and the test
// fixture that enters graphics on it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/graph.h"
#include "platform/host/host.h"

namespace graphtest {

class FakeFrontEnd : public host::FrontEnd {
 public:
  explicit FakeFrontEnd(host::GraphicsSupport support, const char* reason = "")
      : support_(support), reason_(reason) {}
  bool Start() override { return true; }
  void Present() override { ++presents; }
  bool WaitForInput(int64_t timeoutMs) override {
    waits.push_back(timeoutMs);
    return false;
  }
  int64_t NowMs() override { return nowMs; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return support_; }
  const char* GraphicsUnavailableReason() const override { return reason_; }

  int64_t nowMs = 0;
  int presents = 0;
  std::vector<int64_t> waits;  // the time-out of each wait, in order

 private:
  host::GraphicsSupport support_;
  const char* reason_;
};

struct Mode {
  const char* name;
  int driver;
  int mode;
  int width;
  int height;
  int colours;
  uint8_t biosMode;
};

// The four adapters the maps are drawn on.
const std::vector<Mode>& AllModes();
std::string ModeName(const testing::TestParamInfo<Mode>& info);

// Fresh machine and kernel, every driver and font registered, the graphics
// front end installed; graphics are left at the end of each test.
class KernelTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Enters the mode and expects success.
  void Enter(const Mode& mode);
  FakeFrontEnd graphicsFrontEnd_{host::GraphicsSupport::All};
};

class ModeTest : public KernelTest, public testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    Enter(GetParam());
  }
};

uint8_t PixelAt(int x, int y);
int LitPixelCount();

struct Box {
  int left, top, right, bottom;  // inclusive; left > right when nothing is lit
};
Box LitBox();

}  // namespace graphtest
