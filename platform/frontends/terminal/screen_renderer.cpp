#include "platform/frontends/terminal/screen_renderer.h"

#include <algorithm>

#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace terminal {
namespace {

constexpr std::array<pc::Rgb, 16> kTextPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// Start lines at or past the middle of a 16-line cell look like an underline.
constexpr uint8_t kUnderlineFromLine = 8;
constexpr uint8_t kCursorHiddenBit = 0x20;

void AppendNumber(int value, std::string& out) { out += std::to_string(value); }

}  // namespace

ScreenView ViewOfMachine(const pc::VirtualPc& machine) {
  ScreenView view;
  view.cells = machine.text;
  view.blinkEnabled = machine.blinkEnabled;
  view.cursorColumn = machine.cursorColumn;
  view.cursorRow = machine.cursorRow;
  view.cursorVisible = (machine.cursorStartLine & kCursorHiddenBit) == 0 &&
                       machine.cursorColumn < pc::kTextColumns && machine.cursorRow < pc::kTextRows;
  view.cursorShape = (machine.cursorStartLine & 0x1F) >= kUnderlineFromLine ? CursorShape::Underline
                                                                             : CursorShape::Block;
  const pc::PointerView& pointer = machine.pointer;
  if (pointer.visible && pointer.x >= 0 && pointer.y >= 0) {
    const int column = pointer.x / 8;
    const int row = pointer.y / 8;
    if (column < pc::kTextColumns && row < pc::kTextRows) {
      pc::TextCell& cell = view.cells[row][column];
      uint16_t word = static_cast<uint16_t>(cell.attribute << 8 | cell.character);
      word = static_cast<uint16_t>((word & pointer.textScreenMask) ^ pointer.textCursorMask);
      cell.character = static_cast<uint8_t>(word & 0xFF);
      cell.attribute = static_cast<uint8_t>(word >> 8);
    }
  }
  return view;
}

void ScreenRenderer::SetTerminalSize(int columns, int rows) {
  if (columns == terminalColumns_ && rows == terminalRows_) return;
  terminalColumns_ = columns;
  terminalRows_ = rows;
  originColumn_ = columns > pc::kTextColumns ? (columns - pc::kTextColumns) / 2 : 0;
  originRow_ = rows > pc::kTextRows ? (rows - pc::kTextRows) / 2 : 0;
  visibleRows_ = std::clamp(rows, 1, pc::kTextRows);
  top_ = 0;
  Invalidate();
}

void ScreenRenderer::Invalidate() {
  valid_ = false;
  attributeShown_ = -1;
  cursorColumn_ = cursorRow_ = -1;
  cursorVisible_ = -1;
  cursorShape_ = -1;
  notice_.clear();
}

void ScreenRenderer::MoveTo(int column, int row, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  if (row == cursorRow_ && cursorColumn_ >= 0 && column > cursorColumn_) {
    const int distance = column - cursorColumn_;
    out += "\x1b[";
    if (distance > 1) AppendNumber(distance, out);
    out += 'C';
  } else {
    out += "\x1b[";
    AppendNumber(originRow_ + row - top_ + 1, out);
    out += ';';
    AppendNumber(originColumn_ + column + 1, out);
    out += 'H';
  }
  cursorColumn_ = column;
  cursorRow_ = row;
}

void ScreenRenderer::AppendColour(int pcColour, bool background, std::string& out) const {
  if (mode_ == ColourMode::TrueColour) {
    const pc::Rgb& rgb = kTextPalette[pcColour];
    out += background ? "48;2;" : "38;2;";
    AppendNumber(rgb.r, out);
    out += ';';
    AppendNumber(rgb.g, out);
    out += ';';
    AppendNumber(rgb.b, out);
    return;
  }
  const int bright = pcColour >= 8 ? 60 : 0;
  AppendNumber((background ? 40 : 30) + bright + kAnsiOfPc[pcColour & 7], out);
}

void ScreenRenderer::SetAttribute(uint8_t attribute, bool blinkEnabled, std::string& out) {
  // With blinking off, bit 7 gives the background its bright half instead.
  auto split = [](int a, bool blinks, int& fg, int& bg, bool& blink) {
    fg = a & 0x0F;
    bg = blinks ? (a >> 4) & 0x07 : (a >> 4) & 0x0F;
    blink = blinks && (a & 0x80) != 0;
  };
  int fg = 0, bg = 0;
  bool blink = false;
  split(attribute, blinkEnabled, fg, bg, blink);
  if (attributeShown_ >= 0) {
    int oldFg = 0, oldBg = 0;
    bool oldBlink = false;
    split(attributeShown_, blinkShown_, oldFg, oldBg, oldBlink);
    if (fg == oldFg && bg == oldBg && blink == oldBlink) return;
    out += "\x1b[";
    bool first = true;
    auto separator = [&] {
      if (!first) out += ';';
      first = false;
    };
    if (fg != oldFg) {
      separator();
      AppendColour(fg, false, out);
    }
    if (bg != oldBg) {
      separator();
      AppendColour(bg, true, out);
    }
    if (blink != oldBlink) {
      separator();
      out += blink ? "5" : "25";
    }
    out += 'm';
  } else {
    out += "\x1b[0;";
    AppendColour(fg, false, out);
    out += ';';
    AppendColour(bg, true, out);
    if (blink) out += ";5";
    out += 'm';
  }
  attributeShown_ = attribute;
  blinkShown_ = blinkEnabled;
}

void ScreenRenderer::Render(const ScreenView& view, std::string& out) {
  // The viewport follows the cursor below its last row, and comes back up
  // when the cursor does.
  const int top = view.cursorVisible && view.cursorRow >= visibleRows_
                      ? std::min(view.cursorRow - visibleRows_ + 1, pc::kTextRows - visibleRows_)
                      : 0;
  if (top != top_) {
    top_ = top;
    valid_ = false;
  }
  if (!valid_) {
    out += "\x1b[0m\x1b[2J";
    attributeShown_ = -1;
    cursorColumn_ = cursorRow_ = -1;
  }
  const bool blinkChanged = valid_ && blinkShown_ != view.blinkEnabled;
  for (int row = top_; row < top_ + visibleRows_; ++row) {
    for (int column = 0; column < pc::kTextColumns; ++column) {
      const pc::TextCell& cell = view.cells[row][column];
      const pc::TextCell& old = shown_[row][column];
      const bool same = valid_ && !blinkChanged && cell.character == old.character &&
                        cell.attribute == old.attribute;
      if (same) continue;
      MoveTo(column, row, out);
      SetAttribute(cell.attribute, view.blinkEnabled, out);
      const uint8_t character = cell.character == 0 ? ' ' : cell.character;
      text::AppendUtf8(out, cp437::ToUnicode(character));
      shown_[row][column] = cell;
      // After the last column the terminal's cursor position depends on
      // its wrap state: find it again with an absolute move.
      if (column + 1 < pc::kTextColumns && originColumn_ + column + 1 < terminalColumns_) {
        ++cursorColumn_;
      } else {
        cursorColumn_ = cursorRow_ = -1;
      }
    }
  }
  valid_ = true;
  blinkShown_ = view.blinkEnabled;
  notice_.clear();

  if (view.cursorVisible) {
    const int shape = static_cast<int>(view.cursorShape);
    if (shape != cursorShape_) {
      // Blinking block (1) or blinking underline (3), as a PC shows them.
      out += view.cursorShape == CursorShape::Block ? "\x1b[1 q" : "\x1b[3 q";
      cursorShape_ = shape;
    }
    MoveTo(view.cursorColumn, view.cursorRow, out);
    if (cursorVisible_ != 1) {
      out += "\x1b[?25h";
      cursorVisible_ = 1;
    }
  } else if (cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
}

void ScreenRenderer::RenderNotice(std::string_view utf8Lines, std::string& out) {
  if (!notice_.empty() && notice_ == utf8Lines) return;
  Invalidate();
  notice_ = std::string(utf8Lines);
  out += "\x1b[?25l\x1b[0m\x1b[2J";
  cursorVisible_ = 0;
  int lineCount = 1;
  for (char c : utf8Lines) lineCount += c == '\n';
  int row = terminalRows_ > lineCount ? (terminalRows_ - lineCount) / 2 : 0;
  size_t start = 0;
  while (start <= utf8Lines.size()) {
    size_t end = utf8Lines.find('\n', start);
    if (end == std::string_view::npos) end = utf8Lines.size();
    const std::string_view line = utf8Lines.substr(start, end - start);
    const int width = static_cast<int>(text::Utf8Columns(line));
    const int column = terminalColumns_ > width ? (terminalColumns_ - width) / 2 : 0;
    out += "\x1b[";
    AppendNumber(row + 1, out);
    out += ';';
    AppendNumber(column + 1, out);
    out += 'H';
    out += line;
    ++row;
    start = end + 1;
  }
}

}  // namespace terminal
