#include "devices/mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/mousedriver/mouse_driver.h"
#include "platform/pc/virtual_pc.h"

namespace {

class MouseServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    pc::Machine().mouse.attached = true;
    devices::DisableHerculesTweak();
    devices::ResetMouse();
    ASSERT_TRUE(devices::MousePresent);
  }

  // Moves the hardware pointer by a delta after putting it where the driver
  // last asked, as front ends do.
  static void PushHardware(int32_t dx, int32_t dy) {
    pc::VirtualPc& m = pc::Machine();
    if (m.pointer.warpRequested) {
      m.pointer.warpRequested = false;
      m.mouse.x = m.pointer.x;
      m.mouse.y = m.pointer.y;
    }
    pc::Machine().mouse.x += dx;
    pc::Machine().mouse.y += dy;
  }

  // A Hercules card in graphics: 720 x 348 with the BIOS byte left at 7.
  static void EnterHerculesGraphics() {
    pc::VirtualPc& m = pc::Machine();
    m.graphics.active = true;
    m.graphics.width = 720;
    m.graphics.height = 348;
    m.biosData[pc::kBiosVideoModeOffset] = pc::kMonoTextMode;
  }

  static uint8_t ModeByte() { return pc::Machine().biosData[pc::kBiosVideoModeOffset]; }
};

TEST_F(MouseServicesTest, ResetWithoutDriverAnswerLeavesMouseAbsent) {
  pc::Machine().mouse.attached = false;
  devices::ResetMouse();
  EXPECT_FALSE(devices::MousePresent);
}

TEST_F(MouseServicesTest, MouseWindowCornersInEitherOrderGiveTheSameRanges) {
  struct Case {
    uint16_t x1, y1, x2, y2;
  };
  for (const Case& c : {Case{16, 144, 616, 184}, Case{616, 184, 16, 144}, Case{616, 144, 16, 184}}) {
    devices::ResetMouse();
    devices::SetMouseWindow(c.x1, c.y1, c.x2, c.y2);
    PushHardware(-5000, -5000);
    EXPECT_EQ(devices::MouseX(), 16) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    EXPECT_EQ(devices::MouseY(), 144);
    PushHardware(10000, 10000);
    EXPECT_EQ(devices::MouseX(), 616);
    EXPECT_EQ(devices::MouseY(), 184);
  }
}

TEST_F(MouseServicesTest, ButtonQueriesTestTheMaskedBits) {
  struct Case {
    uint8_t buttons;
    bool leftUp, rightUp, anyDown;
  };
  const std::vector<Case> cases = {
      {0, true, true, false},  {1, false, true, true}, {2, true, false, true},
      {3, false, false, true}, {4, true, true, true},  {7, false, false, true},
  };
  for (const Case& c : cases) {
    pc::Machine().mouse.buttons = c.buttons;
    EXPECT_EQ(devices::ButtonUp(1), c.leftUp) << "buttons " << int(c.buttons);
    EXPECT_EQ(devices::ButtonUp(2), c.rightUp) << "buttons " << int(c.buttons);
    EXPECT_EQ(devices::AnyButtonDown(), c.anyDown) << "buttons " << int(c.buttons);
  }
}

TEST_F(MouseServicesTest, EveryQueryIsItsOwnDriverCall) {
  uint64_t before = mousedriver::CallCount();
  devices::MouseX();
  devices::MouseY();
  devices::ButtonUp(1);
  devices::AnyButtonDown();
  EXPECT_EQ(mousedriver::CallCount(), before + 4);
}

TEST_F(MouseServicesTest, PositionQueriesAndSetPosition) {
  EXPECT_EQ(devices::MouseX(), 320);
  EXPECT_EQ(devices::MouseY(), 96);
  devices::SetMousePosition(40, 64);
  EXPECT_EQ(devices::MouseX(), 40);
  EXPECT_EQ(devices::MouseY(), 64);
  EXPECT_TRUE(pc::Machine().pointer.warpRequested);
}

TEST_F(MouseServicesTest, ShowAndHideDriveThePointer) {
  devices::ShowMouse();
  EXPECT_TRUE(pc::Machine().pointer.visible);
  devices::HideMouse();
  EXPECT_FALSE(pc::Machine().pointer.visible);
}

TEST_F(MouseServicesTest, TextCursorSelectsTheSoftwarePointerWithItsMasks) {
  devices::SetTextCursor(0x00FF, 0x6000);
  EXPECT_EQ(pc::Machine().pointer.textScreenMask, 0x00FF);
  EXPECT_EQ(pc::Machine().pointer.textCursorMask, 0x6000);
}

// The arrow as drawn: '.' screen shows through, 'o' black, 'W' white.
TEST(ArrowShapeTest, MasksDrawTheArrowWithItsTipAsHotSpot) {
  const char* const rows[16] = {
      "................", ".ooo............", ".oWo............", ".oWWo...........",
      ".oWWWo..........", ".oWWWWo.........", ".oWWWWWo........", ".oWWWWWWo.......",
      ".oWWWWWWWo......", ".oWWWWWWWWo.....", ".oWWWWWWWWWo....", ".oWWWWWoooo.....",
      ".oWWooWWo.......", ".oWo.oWWo.......", "..o...oWWo......", "......oWWo......",
  };
  for (int row = 0; row < 16; ++row) {
    uint16_t screen = 0, cursor = 0;
    for (int column = 0; column < 16; ++column) {
      uint16_t bit = static_cast<uint16_t>(0x8000 >> column);
      if (rows[row][column] == '.') screen |= bit;
      if (rows[row][column] == 'W') cursor |= bit;
    }
    EXPECT_EQ(devices::ArrowShape[row], screen) << "screen mask row " << row;
    EXPECT_EQ(devices::ArrowShape[16 + row], cursor) << "cursor mask row " << row;
  }

  pc::ResetMachine();
  pc::Machine().mouse.attached = true;
  devices::SetArrowCursor();
  const pc::PointerView& view = pc::Machine().pointer;
  EXPECT_EQ(view.hotSpotX, 1);
  EXPECT_EQ(view.hotSpotY, 1);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(view.graphicsShape[i], devices::ArrowShape[i]) << "word " << i;
}

TEST_F(MouseServicesTest, TweakLeavesColourTextModeByteAlone) {
  pc::Machine().biosData[pc::kBiosVideoModeOffset] = pc::kColourTextMode;
  devices::EnableHerculesTweak();
  devices::ResetMouse();
  EXPECT_EQ(ModeByte(), pc::kColourTextMode);
  EXPECT_TRUE(devices::MousePresent);
}

// The driver takes the BIOS byte 7 for the monochrome text mode: it then
// reports text cells (multiples of 8) over 640 x 200; with the byte at 6 it
// works in pixels over the framebuffer.
TEST_F(MouseServicesTest, TweakShowsTheDriverGraphicsModeDuringTheReset) {
  EnterHerculesGraphics();
  devices::EnableHerculesTweak();
  devices::ResetMouse();
  EXPECT_EQ(ModeByte(), pc::kMonoTextMode);
  EXPECT_EQ(devices::MouseX(), 360);
  EXPECT_EQ(devices::MouseY(), 174);
  PushHardware(3, 5);
  EXPECT_EQ(devices::MouseX(), 363);
  EXPECT_EQ(devices::MouseY(), 179);
}

TEST_F(MouseServicesTest, WithoutTweakHerculesGraphicsLooksLikeText) {
  EnterHerculesGraphics();
  devices::ResetMouse();
  EXPECT_EQ(ModeByte(), pc::kMonoTextMode);
  EXPECT_EQ(devices::MouseX(), 320);
  EXPECT_EQ(devices::MouseY(), 96);
  PushHardware(3, 5);
  EXPECT_EQ(devices::MouseX(), 320);
}

TEST_F(MouseServicesTest, TweakSwitches) {
  devices::EnableHerculesTweak();
  EXPECT_TRUE(devices::HerculesTweak);
  devices::DisableHerculesTweak();
  EXPECT_FALSE(devices::HerculesTweak);
}

TEST_F(MouseServicesTest, ExitHookDropsTheTweakThenResets) {
  EnterHerculesGraphics();
  devices::EnableHerculesTweak();
  devices::ShowMouse();
  devices::SetMouseWindow(100, 100, 200, 150);
  uint64_t before = mousedriver::CallCount();
  devices::MouseExitHook();
  EXPECT_FALSE(devices::HerculesTweak);
  EXPECT_EQ(mousedriver::CallCount(), before + 1);
  EXPECT_FALSE(pc::Machine().pointer.visible);
  EXPECT_EQ(ModeByte(), pc::kMonoTextMode);
  // Reset without the tweak: the driver saw text mode and the whole screen.
  EXPECT_EQ(devices::MouseX(), 320);
  EXPECT_EQ(devices::MouseY(), 96);
}

uint64_t callsBeforeExit = 0;

void ReportMouseAtExit() {
  std::fprintf(stderr, "tweak=%d visible=%d calls=%d\n", devices::HerculesTweak ? 1 : 0,
               pc::Machine().pointer.visible ? 1 : 0,
               static_cast<int>(mousedriver::CallCount() - callsBeforeExit));
}

TEST(MouseExitTest, InitMouseInstallsAHookThatRunsBeforeEarlierHandlers) {
  EXPECT_EXIT(
      {
        pc::ResetMachine();
        pc::Machine().mouse.attached = true;
        dos::InstallExitHandler(ReportMouseAtExit);  // a service started earlier
        devices::InitMouse();
        devices::EnableHerculesTweak();
        devices::ShowMouse();
        callsBeforeExit = mousedriver::CallCount();
        dos::Exit(0);
      },
      ::testing::ExitedWithCode(0), "tweak=0 visible=0 calls=1");
}

TEST(MouseExitTest, InitMouseResetsAndSetsTheArrow) {
  pc::ResetMachine();
  pc::Machine().mouse.attached = true;
  devices::MousePresent = false;
  devices::InitMouse();
  EXPECT_TRUE(devices::MousePresent);
  EXPECT_EQ(pc::Machine().pointer.hotSpotX, 1);
  EXPECT_EQ(pc::Machine().pointer.graphicsShape[16 + 2], 0x2000);
}

}  // namespace
