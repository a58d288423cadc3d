#include "devices/keyboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/bios/bios.h"
#include "platform/pc/virtual_pc.h"
#include "platform/textscreen/text_screen.h"

namespace {

std::vector<int> ReadAll() {
  std::vector<int> codes;
  while (devices::KeyAvailable()) codes.push_back(devices::ReadKeyCode());
  return codes;
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    textscreen::InitTextScreen();
    devices::InitKeyboard();
  }
};

TEST_F(KeyboardTest, EnhancedReaderReportsF11F12AndTheCursorBlockByte) {
  pc::PushKey({0, 0x85});
  pc::PushKey({0, 0x86});
  pc::PushKey({0xE0, 0x48});
  EXPECT_EQ(ReadAll(), (std::vector<int>{0, 0x85, 0, 0x86, 0xE0}));
}

TEST_F(KeyboardTest, PendingScanCodeCountsAsAvailableWithAnEmptyBuffer) {
  pc::PushKey({0, 0x3B});
  EXPECT_EQ(devices::ReadKeyCode(), 0);
  EXPECT_TRUE(pc::Machine().keyBuffer.empty());
  EXPECT_TRUE(devices::KeyAvailable());
  EXPECT_EQ(devices::ReadKeyCode(), 0x3B);
  EXPECT_FALSE(devices::KeyAvailable());
}

TEST_F(KeyboardTest, StandardReaderDropsEnhancedOnlyKeysAndMapsTheCursorBlock) {
  devices::EnhancedKeys = false;
  pc::PushKey({0, 0x85});        // F11: dropped
  pc::PushKey({0, 0x3B});        // F1
  pc::PushKey({0xE0, 0x4B});     // grey left arrow: like the keypad's
  pc::PushKey({0, 0x88});        // Shift-F12: dropped
  pc::PushKey({'x', 0x2D});
  EXPECT_EQ(ReadAll(), (std::vector<int>{0, 0x3B, 0, 0x4B, 'x'}));
}

TEST(BiosTest, StandardReadLeavesTypedE0CharacterAlone) {
  pc::ResetMachine();
  pc::PushKey({0xE0, 0});  // the byte 0xE0 typed as a character has no scan code
  EXPECT_EQ(bios::ReadKeystroke().character, 0xE0);
}

TEST(BiosTest, CursorShapeAndBiosDataByte) {
  pc::ResetMachine();
  EXPECT_EQ(bios::VideoMode(), 3);
  EXPECT_EQ(bios::ReadBiosByte(0x49), 3);
  bios::WriteBiosByte(0x49, 7);
  EXPECT_EQ(bios::VideoMode(), 7);
  bios::SetCursorShape(0, 15);
  EXPECT_EQ(pc::Machine().cursorStartLine, 0);
  EXPECT_EQ(pc::Machine().cursorEndLine, 15);
}

TEST(KeyBufferTest, KeystrokesBeyondTheCapacityAreDropped) {
  pc::ResetMachine();
  for (size_t i = 0; i < pc::kKeyBufferCapacity + 10; ++i) pc::PushKey({'a', 0x1E});
  EXPECT_EQ(pc::Machine().keyBuffer.size(), pc::kKeyBufferCapacity);
}

}  // namespace
