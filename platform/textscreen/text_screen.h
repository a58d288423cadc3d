// Text screen service: the 80x25 colour text screen with a current
// attribute, a text window, a cursor, writing with wrap and scroll inside
// the window, line input and the console key reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/virtual_pc.h"

namespace textscreen {

// Puts the service in its start state: whole-screen window, attribute 0x07,
// cursor where the machine has it, break check on.
void InitTextScreen();

uint8_t TextAttribute();
void SetTextAttribute(uint8_t attribute);
void SetForeground(uint8_t colour);  // bits 0-3 (and the blink bit for 16..31)
void SetBackground(uint8_t colour);  // bits 4-6

// 1-based screen rectangle; positions below are relative to it.
void SetWindow(int x1, int y1, int x2, int y2);
int WindowLeft();
int WindowTop();
int WindowRight();
int WindowBottom();

void ClearWindow();  // spaces in the current attribute, cursor to (1, 1)

// The cells of the whole screen as they stand, for a caller that keeps a
// copy of what it drew to see whether anything else wrote since.
using ScreenCells = std::array<std::array<pc::TextCell, pc::kTextColumns>, pc::kTextRows>;
const ScreenCells& Cells();
bool WindowIsWholeScreen();
void MoveCursor(int column, int row);  // window-relative, 1-based
int CursorColumn();
int CursorRow();

// Writes at the cursor in the current attribute; the cursor advances,
// wrapping at the window's right edge and scrolling at its bottom.
void WriteChar(uint8_t character);
void WriteText(std::string_view cp437);
void WriteInteger(long value, int width);  // right-aligned in width
void EndLine();  // column 1 of the next line, scrolling on the last line

// Echoes typed characters, Backspace removes the last one, Enter ends;
// the result is cut to capacity; ends with an end of line.
std::string ReadLine(size_t capacity);
// The same, but Esc ends it too, with nothing read (an end of line still
// follows).
std::optional<std::string> ReadLineUnlessEscaped(size_t capacity);

// Standard console key reader: a key with a character gives it; a key
// without one gives 0 and, at the next read, its scan code.
bool ConsoleKeyWaiting();
uint8_t ConsoleReadKey();

// With the check off, Ctrl-Break does not end the program and is read as
// character 3.
void SetBreakCheck(bool on);
bool BreakCheck();

}  // namespace textscreen
