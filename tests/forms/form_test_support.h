// Shared set-up of the form tests: a machine in its power-on state, the
// services started as the program starts them, and key helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "forms/embedded_forms.h"
#include "forms/forms.h"
#include "platform/pc/virtual_pc.h"
#include "platform/textscreen/text_screen.h"

namespace formtest {

inline void StartMachine() {
  pc::ResetMachine();
  textscreen::InitTextScreen();
  devices::InitKeyboard();
  forms::InitFormRuntime();
  devices::MousePresent = false;
}

// Loads and unscrambles one of the embedded menu forms.
inline void LoadMenuForm(std::string_view name) {
  forms::LoadForm(name, forms::EmbeddedFormImage(name));
  forms::ToggleFormScramble(forms::EmbeddedFormStartKey(name));
}

struct Key {
  uint8_t character;
  uint8_t scanCode;
};

constexpr Key kTab{9, 0x0F};
constexpr Key kShiftTab{0, 0x0F};
constexpr Key kUp{0xE0, 0x48};
constexpr Key kDown{0xE0, 0x50};
constexpr Key kLeft{0xE0, 0x4B};
constexpr Key kRight{0xE0, 0x4D};
constexpr Key kIns{0xE0, 0x52};
constexpr Key kDel{0xE0, 0x53};
constexpr Key kBackspace{8, 0x0E};
constexpr Key kEnter{13, 0x1C};
constexpr Key kEsc{27, 0x01};
constexpr Key kF1{0, 0x3B};

inline void Push(Key key) { pc::PushKey({key.character, key.scanCode}); }
inline void PushText(std::string_view text) {
  for (char c : text) pc::PushKey({static_cast<uint8_t>(c), 0});
}

// The screen cell at a 1-based column and row.
inline const pc::TextCell& Cell(int column, int row) { return pc::Machine().text[row - 1][column - 1]; }

// A screen row as code page 437 bytes, columns 1 to 80.
inline std::string ScreenRow(int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text.push_back(static_cast<char>(Cell(column, row).character));
  return text;
}

}  // namespace formtest
