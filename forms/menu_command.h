// The commands the form input loop ends with, and the type of the table
// that tells it which key or menu cell gives which command, and what the
// command does (menu/menu_table.cpp holds the menu's).
#pragma once

#include <cstdint>

namespace forms {

// Numbered as the command codes of the input loop.
enum class MenuCommand : uint8_t {
  None = 0,  // the input loop goes on
  Enter = 1,
  CtrlC = 2,
  Quit = 3,                   // Esc
  LookUpTown = 4,             // F1
  ListTowns = 5,              // F2
  NearestToLocator = 6,       // F3
  NearestToCoordinates = 7,   // F4
  NextTextColour = 8,         // F5
  NextBackgroundColour = 9,   // F6
  DotMap = 10,                // F7
  ToggleEntrySet = 11,        // F8
  MapAroundCoordinates = 12,  // F9
  MapAroundLocator = 13,      // F10
  F11 = 14,
  F12 = 15,
  PageUp = 16,
  PageDown = 17,
  Home = 18,
  End = 19,
  ShiftF1 = 21,
  ShiftF2 = 22,
  ShiftF3 = 23,
  ShiftF4 = 24,
  ShiftF5 = 25,
  ShiftF6 = 26,
  ShiftF7 = 27,
  ShiftF8 = 28,
  ShiftF9 = 29,
  ShiftF10 = 30,
  ShiftF11 = 31,
  ShiftF12 = 32,
  Click = 33,  // a left click; the answer tells where
};

// A key as the input loop reads it: a character, or a key without one,
// told by the scan code that follows its character 0.
struct MenuKey {
  enum class Kind : uint8_t { None, Character, ScanCode } kind = Kind::None;
  uint8_t code = 0;
};
constexpr MenuKey CharacterKey(uint8_t character) { return {MenuKey::Kind::Character, character}; }
constexpr MenuKey ScanCodeKey(uint8_t scanCode) { return {MenuKey::Kind::ScanCode, scanCode}; }

// One command of the menu: its key, the cell of the menu a click on it
// hits (1 to 12: lines 19 to 24, left half then right half; 0 none), and
// what it does (nothing, for a command that only ends the input loop).
struct MenuRow {
  MenuKey key;
  uint8_t menuCell = 0;
  MenuCommand command = MenuCommand::None;
  void (*handler)() = nullptr;
};

// What the input loop ended with; for a click, the text cell (from 0).
struct FormAnswer {
  MenuCommand command = MenuCommand::None;
  uint16_t clickColumn = 0;
  uint16_t clickRow = 0;
};

}  // namespace forms
