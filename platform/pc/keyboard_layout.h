// Where the keys of a US PC keyboard put their scan codes: the typed
// characters, and the function keys with their shift, control and alt
// forms. Every front end makes its keystrokes by these (the window module
// too, which links none of the platform: hence all in this header).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/pc/scan_codes.h"

namespace pc {

// The scan code of the key that types a printable ASCII character, shifted
// or not (space included); 0 for any other character.
constexpr uint8_t ScanCodeOfCharacter(uint8_t character) {
  struct Row {
    std::string_view plain, shifted;
    uint8_t first;
  };
  constexpr Row kRows[] = {
      {"1234567890-=", "!@#$%^&*()_+", scan::Digit1},
      {"qwertyuiop[]", "QWERTYUIOP{}", scan::LetterQ},
      {"asdfghjkl;'`", "ASDFGHJKL:\"~", scan::LetterA},
      {"\\zxcvbnm,./", "|ZXCVBNM<>?", scan::Backslash},
  };
  if (character == ' ') return scan::Space;
  for (const Row& row : kRows) {
    for (size_t i = 0; i < row.plain.size(); ++i) {
      if (static_cast<uint8_t>(row.plain[i]) == character || static_cast<uint8_t>(row.shifted[i]) == character) {
        return static_cast<uint8_t>(row.first + i);
      }
    }
  }
  return 0;
}

enum class KeyShift : uint8_t { None, Shift, Control, Alt };

// F1 to F12 (number 1 to 12); 0 for another number. F1 to F10 run in steps
// of one in each form; F11 and F12 are a pair of their own in each.
constexpr uint8_t FunctionKeyScanCode(int number, KeyShift shift) {
  constexpr std::array<uint8_t, 4> kF1 = {scan::F1, scan::ShiftF1, scan::CtrlF1, scan::AltF1};
  constexpr std::array<uint8_t, 4> kF11 = {scan::F11, scan::ShiftF11, scan::CtrlF11, scan::AltF11};
  const auto form = static_cast<size_t>(shift);
  if (number >= 1 && number <= 10) return static_cast<uint8_t>(kF1[form] + number - 1);
  if (number == 11 || number == 12) return static_cast<uint8_t>(kF11[form] + number - 11);
  return 0;
}

}  // namespace pc
