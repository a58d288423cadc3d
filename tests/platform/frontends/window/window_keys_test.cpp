#include "platform/frontends/window/window_keys.h"
#include "platform/frontends/window/window_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  uint16_t modifiers;
  int character;  // -1: no keystroke from the key press
  uint8_t scanCode;
};

TEST(WindowKeysTest, KeyPressesGiveTheBiosKeystrokes) {
  const std::vector<KeyCase> cases = {
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13, 0x1C},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, 0, 9, 0x0F},
      {"Shift-Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 0, 0x0F},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 8, 0x0E},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27, 0x01},
      {"Ctrl-C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, 3, 0x2E},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, 0, 0x3B},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, 0, 0x44},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, 0, 0, 0x85},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, 0, 0, 0x86},
      {"Shift-F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT, 0, 0x54},
      {"Shift-F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LSHIFT, 0, 0x5D},
      {"Shift-F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, 0, 0x87},
      {"Shift-F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, 0, 0x88},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, 0xE0, 0x48},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, 0, 0xE0, 0x50},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, 0, 0xE0, 0x4B},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0, 0xE0, 0x4D},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, 0xE0, 0x47},
      {"End", SDL_SCANCODE_END, SDLK_END, 0, 0xE0, 0x4F},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, 0xE0, 0x49},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, 0xE0, 0x51},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, 0xE0, 0x52},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, 0xE0, 0x53},
      {"Ctrl-Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, 0, 0x00},
      {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, 0, 0x48},
      {"keypad 8 with Num Lock: text", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, -1, 0},
      {"Pause alone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, -1, 0},
      {"letter: text", SDL_SCANCODE_A, SDLK_a, 0, -1, 0},
      {"shifted letter: text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, -1, 0},
  };
  for (const KeyCase& c : cases) {
    auto stroke = window::DecodeKeyDown(c.scancode, c.key, c.modifiers);
    if (c.character < 0) {
      EXPECT_FALSE(stroke.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(stroke.has_value()) << c.name;
    EXPECT_EQ(stroke->character, c.character) << c.name;
    EXPECT_EQ(stroke->scanCode, c.scanCode) << c.name;
  }
}

TEST(WindowKeysTest, TypedCharactersBecomeCodePage437WithTheirKeysScanCode) {
  EXPECT_EQ(window::PcScanCode(SDL_SCANCODE_A), 0x1E);
  EXPECT_EQ(window::PcScanCode(SDL_SCANCODE_SPACE), 0x39);
  EXPECT_EQ(window::PcScanCode(SDL_SCANCODE_F1), 0);

  auto a = window::DecodeText(U'a', 0x1E);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->character, 'a');
  EXPECT_EQ(a->scanCode, 0x1E);

  auto e = window::DecodeText(U'\u00E8', 0x1A);  // e grave
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->character, 0x8A);

  EXPECT_FALSE(window::DecodeText(U'\u20AC', 0).has_value());  // no euro sign in code page 437
}

}  // namespace
