// The keys of a PC keyboard as its BIOS puts them in the keystroke buffer:
// the scan codes of the keys that the program and the front ends name, and
// the characters that come with the control keys.
#pragma once

#include <cstdint>

namespace pc::scan {

// Ctrl-Break leaves a keystroke of character 0 and scan code 0.
constexpr uint8_t Break = 0x00;
constexpr uint8_t Esc = 0x01;
constexpr uint8_t Digit1 = 0x02;  // first of the row 1 2 ... 0 - =
constexpr uint8_t Digit2 = 0x03;
constexpr uint8_t Digit6 = 0x07;
constexpr uint8_t Minus = 0x0C;
constexpr uint8_t Backspace = 0x0E;
// Tab, and Shift-Tab with character 0.
constexpr uint8_t Tab = 0x0F;
constexpr uint8_t LetterQ = 0x10;  // first of the row q w e ... [ ]
constexpr uint8_t RightBracket = 0x1B;
constexpr uint8_t Enter = 0x1C;
constexpr uint8_t LetterA = 0x1E;  // first of the row a s d ... ' `
constexpr uint8_t Backslash = 0x2B;  // first of the row \ z x ... . /
constexpr uint8_t LetterC = 0x2E;
constexpr uint8_t Space = 0x39;

// F1 to F10 and their shift, control and alt forms run in steps of one.
constexpr uint8_t F1 = 0x3B;
constexpr uint8_t F2 = 0x3C;
constexpr uint8_t F3 = 0x3D;
constexpr uint8_t F4 = 0x3E;
constexpr uint8_t F5 = 0x3F;
constexpr uint8_t F6 = 0x40;
constexpr uint8_t F7 = 0x41;
constexpr uint8_t F8 = 0x42;
constexpr uint8_t F9 = 0x43;
constexpr uint8_t F10 = 0x44;
constexpr uint8_t ShiftF1 = 0x54;
constexpr uint8_t ShiftF2 = 0x55;
constexpr uint8_t ShiftF3 = 0x56;
constexpr uint8_t ShiftF4 = 0x57;
constexpr uint8_t ShiftF5 = 0x58;
constexpr uint8_t ShiftF6 = 0x59;
constexpr uint8_t ShiftF7 = 0x5A;
constexpr uint8_t ShiftF8 = 0x5B;
constexpr uint8_t ShiftF9 = 0x5C;
constexpr uint8_t ShiftF10 = 0x5D;
constexpr uint8_t CtrlF1 = 0x5E;
constexpr uint8_t AltF1 = 0x68;
// F11 and F12 come only through the enhanced functions, each form a pair.
constexpr uint8_t F11 = 0x85;
constexpr uint8_t F12 = 0x86;
constexpr uint8_t ShiftF11 = 0x87;
constexpr uint8_t ShiftF12 = 0x88;
constexpr uint8_t CtrlF11 = 0x89;
constexpr uint8_t AltF11 = 0x8B;
constexpr uint8_t AltF12 = 0x8C;

// The cursor keys, the same on the keypad and on the separate block.
constexpr uint8_t Home = 0x47;
constexpr uint8_t Up = 0x48;
constexpr uint8_t PageUp = 0x49;
constexpr uint8_t KeypadMinus = 0x4A;
constexpr uint8_t Left = 0x4B;
constexpr uint8_t Keypad5 = 0x4C;
constexpr uint8_t Right = 0x4D;
constexpr uint8_t KeypadPlus = 0x4E;
constexpr uint8_t End = 0x4F;
constexpr uint8_t Down = 0x50;
constexpr uint8_t PageDown = 0x51;
constexpr uint8_t Insert = 0x52;
constexpr uint8_t Delete = 0x53;
constexpr uint8_t KeypadMultiply = 0x37;
constexpr uint8_t NonUsBackslash = 0x56;
// The enhanced keypad's Enter.
constexpr uint8_t KeypadEnter = 0xE0;

constexpr uint8_t CtrlLeft = 0x73;
constexpr uint8_t CtrlRight = 0x74;
constexpr uint8_t CtrlEnd = 0x75;
constexpr uint8_t CtrlPageDown = 0x76;
constexpr uint8_t CtrlHome = 0x77;
constexpr uint8_t CtrlPageUp = 0x84;
constexpr uint8_t CtrlUp = 0x8D;
constexpr uint8_t CtrlDown = 0x91;
constexpr uint8_t CtrlInsert = 0x92;
constexpr uint8_t CtrlDelete = 0x93;

constexpr uint8_t AltHome = 0x97;
constexpr uint8_t AltUp = 0x98;
constexpr uint8_t AltPageUp = 0x99;
constexpr uint8_t AltLeft = 0x9B;
constexpr uint8_t AltRight = 0x9D;
constexpr uint8_t AltEnd = 0x9F;
constexpr uint8_t AltDown = 0xA0;
constexpr uint8_t AltPageDown = 0xA1;
constexpr uint8_t AltInsert = 0xA2;
constexpr uint8_t AltDelete = 0xA3;

// Alt with the digit row: Alt-1 to Alt-9 in steps of one, then Alt-0,
// Alt-minus and Alt-equals.
constexpr uint8_t Alt1 = 0x78;
constexpr uint8_t Alt0 = 0x81;
constexpr uint8_t AltMinus = 0x82;
constexpr uint8_t AltEquals = 0x83;

}  // namespace pc::scan

namespace pc::character {

// A keystroke of character 0 carries its meaning in the scan code alone.
constexpr uint8_t None = 0;
constexpr uint8_t CtrlC = 3;
constexpr uint8_t Backspace = 8;
constexpr uint8_t Tab = 9;
constexpr uint8_t Enter = 13;
constexpr uint8_t Esc = 27;
// The first character that is typed rather than a control.
constexpr uint8_t FirstPrintable = 32;
// The enhanced keyboard's separate cursor block.
constexpr uint8_t CursorBlock = 0xE0;

}  // namespace pc::character
