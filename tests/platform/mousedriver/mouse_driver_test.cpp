#include "platform/mousedriver/mouse_driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/pc/virtual_pc.h"

namespace {

using mousedriver::PositionAndButtons;

class MouseDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    pc::Machine().mouse.attached = true;
    ASSERT_NE(mousedriver::Reset(), 0);
  }

  // Moves the hardware pointer by a delta, as a front end would report it,
  // after putting it where the driver last asked, as front ends do.
  static void MoveHardware(int32_t dx, int32_t dy) {
    pc::VirtualPc& m = pc::Machine();
    if (m.pointer.warpRequested) {
      m.pointer.warpRequested = false;
      m.mouse.x = m.pointer.x;
      m.mouse.y = m.pointer.y;
    }
    pc::Machine().mouse.x += dx;
    pc::Machine().mouse.y += dy;
  }

  static void EnterGraphics(uint16_t width, uint16_t height, uint8_t biosMode) {
    pc::VirtualPc& m = pc::Machine();
    m.graphics.active = true;
    m.graphics.width = width;
    m.graphics.height = height;
    m.biosData[pc::kBiosVideoModeOffset] = biosMode;
  }
};

TEST_F(MouseDriverTest, ResetWithoutMouseAnswersZero) {
  pc::Machine().mouse.attached = false;
  EXPECT_EQ(mousedriver::Reset(), 0);
}

TEST_F(MouseDriverTest, ResetInTextModeCentresHidesAndCoversWholeScreen) {
  mousedriver::ShowPointer();
  MoveHardware(100, 30);
  PositionAndButtons();
  ASSERT_NE(mousedriver::Reset(), 0);
  EXPECT_FALSE(pc::Machine().pointer.visible);
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 96);  // 100 snapped down to a whole cell
  MoveHardware(5000, 5000);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 632);  // 639 snapped
  EXPECT_EQ(s.y, 192);  // 199 snapped
  MoveHardware(-10000, -10000);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 0);
  EXPECT_EQ(s.y, 0);
}

TEST_F(MouseDriverTest, ResetInGraphicsModeUsesFramebufferAndPixelPositions) {
  EnterGraphics(640, 480, 0x12);
  ASSERT_NE(mousedriver::Reset(), 0);
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 320);
  EXPECT_EQ(s.y, 240);
  MoveHardware(3, -5);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 323);
  EXPECT_EQ(s.y, 235);
  MoveHardware(5000, 5000);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 639);
  EXPECT_EQ(s.y, 479);
}

TEST_F(MouseDriverTest, ResetRestoresDefaultPointerShapes) {
  uint16_t shape[32];
  for (int i = 0; i < 32; ++i) shape[i] = static_cast<uint16_t>(0x1111 * (i % 16));
  mousedriver::SetGraphicsPointer(5, 6, shape);
  mousedriver::SetTextPointer(0, 0x00FF, 0x6000);
  ASSERT_NE(mousedriver::Reset(), 0);
  const pc::PointerView& view = pc::Machine().pointer;
  EXPECT_EQ(view.textScreenMask, 0x77FF);
  EXPECT_EQ(view.textCursorMask, 0x7700);
  EXPECT_EQ(view.hotSpotX, 0);
  EXPECT_EQ(view.hotSpotY, 0);
  EXPECT_NE(view.graphicsShape[17], shape[17]);
}

TEST_F(MouseDriverTest, ShowCounterNeverRisesAboveZero) {
  struct Case {
    std::string calls;  // S show, H hide
    bool visible;
  };
  const std::vector<Case> cases = {
      {"", false},   {"S", true},   {"SS", true},  {"SSH", false},
      {"HS", false}, {"HSS", true}, {"SH", false}, {"SHHSS", true},
  };
  for (const Case& c : cases) {
    ASSERT_NE(mousedriver::Reset(), 0);
    for (char call : c.calls) {
      if (call == 'S') mousedriver::ShowPointer();
      else mousedriver::HidePointer();
    }
    EXPECT_EQ(pc::Machine().pointer.visible, c.visible) << "calls " << c.calls;
  }
}

TEST_F(MouseDriverTest, ShowingThePointerMarksAChange) {
  uint64_t before = pc::Machine().version;
  mousedriver::ShowPointer();
  EXPECT_GT(pc::Machine().version, before);
}

TEST_F(MouseDriverTest, PositionIsTheHardwarePositionSnappedToCellsInText) {
  MoveHardware(17, 9);  // from the centre the reset asked for, 320, 96
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 336);  // 337 snapped
  EXPECT_EQ(s.y, 104);  // 105 snapped
  MoveHardware(-1, -5);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 336);
  EXPECT_EQ(s.y, 96);
  MoveHardware(-1, -1);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 328);
  EXPECT_EQ(s.y, 96);
  EXPECT_EQ(pc::Machine().pointer.x, 328);
  EXPECT_EQ(pc::Machine().pointer.y, 96);
}

TEST_F(MouseDriverTest, AClampedPositionDoesNotDriftFromTheHardware) {
  mousedriver::SetVerticalRange(144, 184);
  MoveHardware(0, -90);  // far above the range: held at its top
  EXPECT_EQ(PositionAndButtons().y, 144);
  MoveHardware(0, 60);   // the real pointer is now at 66, still above
  EXPECT_EQ(PositionAndButtons().y, 144);
  pc::Machine().mouse.y = 160;
  EXPECT_EQ(PositionAndButtons().y, 160);
}

TEST_F(MouseDriverTest, ButtonsAreTheHardwareBits) {
  pc::Machine().mouse.buttons = 0x0D;  // a stray high bit is not a button
  EXPECT_EQ(PositionAndButtons().buttons, 5);
}

TEST_F(MouseDriverTest, RangesClampThePositionAtOnce) {
  mousedriver::SetHorizontalRange(400, 600);
  mousedriver::SetVerticalRange(16, 50);
  EXPECT_EQ(pc::Machine().pointer.x, 400);
  EXPECT_EQ(pc::Machine().pointer.y, 48);  // 50 snapped
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 400);
  EXPECT_EQ(s.y, 48);
  MoveHardware(-300, -300);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 400);
  EXPECT_EQ(s.y, 16);
}

TEST_F(MouseDriverTest, SetPositionClampsAndAsksForAWarp) {
  pc::Machine().pointer.warpRequested = false;
  mousedriver::SetHorizontalRange(16, 616);
  mousedriver::SetVerticalRange(144, 184);
  mousedriver::SetPosition(1000, 150);
  EXPECT_TRUE(pc::Machine().pointer.warpRequested);
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 616);
  EXPECT_EQ(s.y, 144);
}

TEST_F(MouseDriverTest, HonouredWarpDoesNotMoveThePositionTwice) {
  EnterGraphics(640, 350, 0x10);
  ASSERT_NE(mousedriver::Reset(), 0);
  mousedriver::SetPosition(100, 50);
  // The front end moves the real pointer there and reports it.
  pc::VirtualPc& m = pc::Machine();
  m.mouse.x = m.pointer.x;
  m.mouse.y = m.pointer.y;
  m.pointer.warpRequested = false;
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 100);
  EXPECT_EQ(s.y, 50);
  MoveHardware(4, 2);
  s = PositionAndButtons();
  EXPECT_EQ(s.x, 104);
  EXPECT_EQ(s.y, 52);
}

TEST_F(MouseDriverTest, UnhonouredWarpKeepsFollowingHardwareDeltas) {
  EnterGraphics(640, 350, 0x10);
  ASSERT_NE(mousedriver::Reset(), 0);
  mousedriver::SetPosition(100, 50);
  MoveHardware(4, 2);
  mousedriver::Status s = PositionAndButtons();
  EXPECT_EQ(s.x, 104);
  EXPECT_EQ(s.y, 52);
}

TEST_F(MouseDriverTest, PointerShapesReachThePointerView) {
  uint16_t shape[32];
  for (int i = 0; i < 32; ++i) shape[i] = static_cast<uint16_t>(i * 0x0101);
  mousedriver::SetGraphicsPointer(3, 7, shape);
  const pc::PointerView& view = pc::Machine().pointer;
  EXPECT_EQ(view.hotSpotX, 3);
  EXPECT_EQ(view.hotSpotY, 7);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(view.graphicsShape[i], shape[i]) << "word " << i;

  mousedriver::SetTextPointer(0, 0x00FF, 0x6000);
  EXPECT_EQ(view.textScreenMask, 0x00FF);
  EXPECT_EQ(view.textCursorMask, 0x6000);
  mousedriver::SetTextPointer(1, 0x0001, 0x0002);  // hardware pointer: not drawn
  EXPECT_EQ(view.textScreenMask, 0x00FF);
  EXPECT_EQ(view.textCursorMask, 0x6000);
}

TEST_F(MouseDriverTest, EveryFunctionCountsOneCall) {
  const uint16_t shape[32] = {};
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"reset", [] { mousedriver::Reset(); }},
      {"show", [] { mousedriver::ShowPointer(); }},
      {"hide", [] { mousedriver::HidePointer(); }},
      {"status", [] { PositionAndButtons(); }},
      {"set position", [] { mousedriver::SetPosition(1, 2); }},
      {"horizontal range", [] { mousedriver::SetHorizontalRange(0, 100); }},
      {"vertical range", [] { mousedriver::SetVerticalRange(0, 100); }},
      {"graphics pointer", [&shape] { mousedriver::SetGraphicsPointer(0, 0, shape); }},
      {"text pointer", [] { mousedriver::SetTextPointer(0, 1, 2); }},
  };
  for (const auto& [name, call] : calls) {
    uint64_t before = mousedriver::CallCount();
    call();
    EXPECT_EQ(mousedriver::CallCount(), before + 1) << name;
  }
  pc::Machine().mouse.attached = false;
  uint64_t before = mousedriver::CallCount();
  mousedriver::Reset();
  EXPECT_EQ(mousedriver::CallCount(), before + 1) << "reset without a mouse";
}

}  // namespace
