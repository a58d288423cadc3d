#include <gtest/gtest.h>

#include "platform/pc/keyboard_layout.h"

namespace {

TEST(KeyboardLayout, TypedCharactersGiveTheScanCodeOfTheirKey) {
  struct Case {
    char character;
    uint8_t scanCode;
  } cases[] = {
      {'1', 0x02}, {'!', 0x02}, {'0', 0x0B}, {')', 0x0B}, {'=', 0x0D}, {'+', 0x0D}, {'q', 0x10}, {'Q', 0x10},
      {'p', 0x19}, {'[', 0x1A}, {'{', 0x1A}, {']', 0x1B}, {'}', 0x1B}, {'a', 0x1E}, {'A', 0x1E}, {'l', 0x26},
      {';', 0x27}, {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B}, {'|', 0x2B}, {'z', 0x2C}, {'m', 0x32},
      {'/', 0x35}, {'?', 0x35}, {' ', 0x39}, {'\t', 0}, {'\x82', 0}, {'\0', 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::ScanCodeOfCharacter(static_cast<uint8_t>(c.character)), c.scanCode) << c.character;
  }
}

TEST(KeyboardLayout, FunctionKeysInEachForm) {
  using pc::KeyShift;
  struct Case {
    int number;
    KeyShift shift;
    uint8_t scanCode;
  } cases[] = {
      {1, KeyShift::None, 0x3B},    {10, KeyShift::None, 0x44},    {11, KeyShift::None, 0x85},
      {12, KeyShift::None, 0x86},   {1, KeyShift::Shift, 0x54},    {10, KeyShift::Shift, 0x5D},
      {11, KeyShift::Shift, 0x87},  {12, KeyShift::Shift, 0x88},   {1, KeyShift::Control, 0x5E},
      {10, KeyShift::Control, 0x67}, {11, KeyShift::Control, 0x89}, {12, KeyShift::Control, 0x8A},
      {1, KeyShift::Alt, 0x68},     {10, KeyShift::Alt, 0x71},     {11, KeyShift::Alt, 0x8B},
      {12, KeyShift::Alt, 0x8C},    {0, KeyShift::None, 0},        {13, KeyShift::Shift, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::FunctionKeyScanCode(c.number, c.shift), c.scanCode) << "F" << c.number << " form " << int(c.shift);
  }
}

}  // namespace
