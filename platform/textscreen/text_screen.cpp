#include "platform/textscreen/text_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/bios/bios.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/virtual_pc.h"

namespace textscreen {
namespace {

struct State {
  int left = 1, top = 1, right = pc::kTextColumns, bottom = pc::kTextRows;
  uint8_t attribute = 0x07;
  bool breakCheck = true;
  uint8_t pendingScanCode = 0;
  bool scanCodePending = false;
};

State& S() {
  static State state;
  return state;
}

pc::TextCell& Cell(int column0, int row0) { return pc::Machine().text[row0][column0]; }

void ScrollWindowUp() {
  State& s = S();
  pc::VirtualPc& m = pc::Machine();
  const int width = s.right - s.left + 1;
  for (int row = s.top - 1; row < s.bottom - 1; ++row) {
    std::copy_n(&m.text[row + 1][s.left - 1], width, &m.text[row][s.left - 1]);
  }
  std::fill_n(&m.text[s.bottom - 1][s.left - 1], width, pc::TextCell{' ', s.attribute});
  pc::Touch();
}

void SetAbsoluteCursor(int column0, int row0) {
  pc::VirtualPc& m = pc::Machine();
  m.cursorColumn = static_cast<uint8_t>(column0);
  m.cursorRow = static_cast<uint8_t>(row0);
  pc::Touch();
}

}  // namespace

void InitTextScreen() {
  State& s = S();
  s = State{};
  s.attribute = pc::Machine().text[pc::Machine().cursorRow][pc::Machine().cursorColumn].attribute;
}

uint8_t TextAttribute() { return S().attribute; }
void SetTextAttribute(uint8_t attribute) { S().attribute = attribute; }

void SetForeground(uint8_t colour) {
  // Colours 16..31 are the blinking forms of 0..15.
  uint8_t blink = (colour & 0x10) ? 0x80 : 0;
  S().attribute = static_cast<uint8_t>((S().attribute & 0x70) | (colour & 0x0F) | blink);
}

void SetBackground(uint8_t colour) {
  S().attribute = static_cast<uint8_t>((S().attribute & 0x8F) | ((colour & 0x07) << 4));
}

void SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > pc::kTextColumns || y2 > pc::kTextRows || x1 > x2 || y1 > y2) return;
  State& s = S();
  s.left = x1;
  s.top = y1;
  s.right = x2;
  s.bottom = y2;
  SetAbsoluteCursor(x1 - 1, y1 - 1);
}

int WindowLeft() { return S().left; }
int WindowTop() { return S().top; }
int WindowRight() { return S().right; }
int WindowBottom() { return S().bottom; }

void ClearWindow() {
  State& s = S();
  auto& text = pc::Machine().text;
  const pc::TextCell blank{' ', s.attribute};
  for (int row = s.top - 1; row < s.bottom; ++row) {
    std::fill(text[row].begin() + (s.left - 1), text[row].begin() + s.right, blank);
  }
  SetAbsoluteCursor(s.left - 1, s.top - 1);
}

const ScreenCells& Cells() { return pc::Machine().text; }

bool WindowIsWholeScreen() {
  const State& s = S();
  return s.left == 1 && s.top == 1 && s.right == pc::kTextColumns && s.bottom == pc::kTextRows;
}

void MoveCursor(int column, int row) {
  State& s = S();
  int absoluteColumn = s.left + column - 1;
  int absoluteRow = s.top + row - 1;
  if (column < 1 || row < 1 || absoluteColumn > s.right || absoluteRow > s.bottom) return;
  SetAbsoluteCursor(absoluteColumn - 1, absoluteRow - 1);
}

int CursorColumn() { return pc::Machine().cursorColumn + 1 - (S().left - 1); }
int CursorRow() { return pc::Machine().cursorRow + 1 - (S().top - 1); }

void EndLine() {
  State& s = S();
  int row0 = pc::Machine().cursorRow;
  if (row0 + 1 >= s.bottom) {
    ScrollWindowUp();
  } else {
    ++row0;
  }
  SetAbsoluteCursor(s.left - 1, row0);
}

void WriteChar(uint8_t character) {
  State& s = S();
  pc::VirtualPc& m = pc::Machine();
  int column0 = m.cursorColumn;
  int row0 = m.cursorRow;
  Cell(column0, row0) = {character, s.attribute};
  if (column0 + 1 >= s.right) {
    SetAbsoluteCursor(column0, row0);
    EndLine();
  } else {
    SetAbsoluteCursor(column0 + 1, row0);
  }
}

void WriteText(std::string_view cp437) {
  State& s = S();
  pc::VirtualPc& m = pc::Machine();
  size_t i = 0;
  while (i < cp437.size()) {
    // The characters that land before the window's right edge only move the
    // cursor on; the one on the edge ends the line (WriteChar).
    const int column0 = m.cursorColumn;
    const int room = s.right - 1 - column0;
    if (room <= 0) {
      WriteChar(static_cast<uint8_t>(cp437[i++]));
      continue;
    }
    const size_t run = std::min(cp437.size() - i, static_cast<size_t>(room));
    pc::TextCell* cells = &m.text[m.cursorRow][column0];
    for (size_t k = 0; k < run; ++k) cells[k] = {static_cast<uint8_t>(cp437[i + k]), s.attribute};
    i += run;
    SetAbsoluteCursor(column0 + static_cast<int>(run), m.cursorRow);
  }
}

void WriteInteger(long value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*ld", width, value);
  WriteText(buffer);
}

namespace {

std::optional<std::string> ReadLineEndedBy(size_t capacity, bool escapeEnds) {
  // The line editor of the console holds at most this many characters.
  constexpr size_t kLineBuffer = 127;
  std::string line;
  for (;;) {
    uint8_t key = ConsoleReadKey();
    if (key == pc::character::Enter) break;
    if (key == pc::character::Esc && escapeEnds) {
      EndLine();
      return std::nullopt;
    }
    if (key == pc::character::None) {
      ConsoleReadKey();  // the scan code of a key without a character
      continue;
    }
    if (key == pc::character::Backspace) {
      if (!line.empty()) {
        line.pop_back();
        pc::VirtualPc& m = pc::Machine();
        if (m.cursorColumn + 1 > S().left) {
          SetAbsoluteCursor(m.cursorColumn - 1, m.cursorRow);
          Cell(m.cursorColumn, m.cursorRow) = {' ', S().attribute};
        }
      }
      continue;
    }
    if (key < pc::character::FirstPrintable || line.size() >= kLineBuffer) continue;
    line.push_back(static_cast<char>(key));
    WriteChar(key);
  }
  EndLine();
  if (line.size() > capacity) line.resize(capacity);
  return line;
}

}  // namespace

std::string ReadLine(size_t capacity) { return *ReadLineEndedBy(capacity, false); }

std::optional<std::string> ReadLineUnlessEscaped(size_t capacity) { return ReadLineEndedBy(capacity, true); }

bool ConsoleKeyWaiting() { return S().scanCodePending || bios::KeystrokeWaiting(); }

uint8_t ConsoleReadKey() {
  State& s = S();
  if (s.scanCodePending) {
    s.scanCodePending = false;
    return s.pendingScanCode;
  }
  pc::KeyStroke key = bios::ReadKeystroke();
  // Ctrl-Break reads as Ctrl-C.
  if (key.character == pc::character::None && key.scanCode == pc::scan::Break) return pc::character::CtrlC;
  if (key.character == pc::character::None) {
    s.pendingScanCode = key.scanCode;
    s.scanCodePending = true;
  }
  return key.character;
}

void SetBreakCheck(bool on) { S().breakCheck = on; }
bool BreakCheck() { return S().breakCheck; }

}  // namespace textscreen
