// The codes the form input loop leaves in CommandCode for the command loop,
// named after the command of the key where the menu gives it one.
#pragma once

#include <cstdint>

namespace forms::command {

constexpr uint8_t None = 0;  // the input loop goes on
constexpr uint8_t Enter = 1;
constexpr uint8_t CtrlC = 2;
constexpr uint8_t Quit = 3;                      // Esc
constexpr uint8_t LookUpTown = 4;                // F1
constexpr uint8_t ListTowns = 5;                 // F2
constexpr uint8_t NearestToLocator = 6;          // F3
constexpr uint8_t NearestToCoordinates = 7;      // F4
constexpr uint8_t NextTextColour = 8;            // F5
constexpr uint8_t NextBackgroundColour = 9;      // F6
constexpr uint8_t DotMap = 10;                   // F7
constexpr uint8_t ToggleEntrySet = 11;           // F8
constexpr uint8_t MapAroundCoordinates = 12;     // F9
constexpr uint8_t MapAroundLocator = 13;         // F10
constexpr uint8_t F11 = 14;
constexpr uint8_t F12 = 15;
constexpr uint8_t PageUp = 16;
constexpr uint8_t PageDown = 17;
constexpr uint8_t Home = 18;
constexpr uint8_t End = 19;
constexpr uint8_t ShiftF1 = 21;
constexpr uint8_t ShiftF2 = 22;
constexpr uint8_t ShiftF3 = 23;
constexpr uint8_t ShiftF4 = 24;
constexpr uint8_t ShiftF5 = 25;
constexpr uint8_t ShiftF6 = 26;
constexpr uint8_t ShiftF7 = 27;
constexpr uint8_t ShiftF8 = 28;
constexpr uint8_t ShiftF9 = 29;
constexpr uint8_t ShiftF10 = 30;
constexpr uint8_t ShiftF11 = 31;
constexpr uint8_t ShiftF12 = 32;
// A left click; ClickColumn and ClickRow tell where.
constexpr uint8_t Click = 33;

}  // namespace forms::command
