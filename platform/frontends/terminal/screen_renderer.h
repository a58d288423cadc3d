// Turns the text screen of the virtual PC into the escape sequences that
// bring a terminal up to date, keeping a shadow of what the terminal shows
// so that only changes are sent. Pure: bytes out, no terminal needed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc/virtual_pc.h"

namespace terminal {

enum class ColourMode : uint8_t { Ansi16, TrueColour };

enum class CursorShape : uint8_t { Underline, Block };

// What the screen should look like: the cells with the mouse pointer drawn
// in, and the cursor.
struct ScreenView {
  std::array<std::array<pc::TextCell, pc::kTextColumns>, pc::kTextRows> cells{};
  bool cursorVisible = true;
  int cursorColumn = 0;
  int cursorRow = 0;
  CursorShape cursorShape = CursorShape::Underline;
  bool blinkEnabled = true;
};

ScreenView ViewOfMachine(const pc::VirtualPc& machine);

class ScreenRenderer {
 public:
  explicit ScreenRenderer(ColourMode mode) : mode_(mode) {}

  // The terminal's size; the 80 x 25 screen is centred in it. A terminal of
  // fewer rows shows them through a viewport: rows 1-24 of a 24-row
  // terminal, moved down to rows 2-25 while the cursor is on row 25.
  void SetTerminalSize(int columns, int rows);
  // The terminal cell (from 0) where screen cell 0, 0 is, or would be: -1
  // for the row when the viewport starts at the screen's second row.
  int OriginColumn() const { return originColumn_; }
  int OriginRow() const { return originRow_ - top_; }
  // The first screen row shown (0 unless the viewport moved down).
  int TopRow() const { return top_; }

  // Appends what changes the terminal from what it shows to view.
  void Render(const ScreenView& view, std::string& out);
  // Appends a screen with only text on it, each line centred; nothing when
  // that notice is already shown.
  void RenderNotice(std::string_view utf8Lines, std::string& out);
  // The terminal's contents are unknown (resumed, resized): repaint fully.
  void Invalidate();

 private:
  void MoveTo(int column, int row, std::string& out);
  void SetAttribute(uint8_t attribute, bool blinkEnabled, std::string& out);
  void AppendColour(int pcColour, bool background, std::string& out) const;

  ColourMode mode_;
  int terminalColumns_ = pc::kTextColumns;
  int terminalRows_ = pc::kTextRows;
  int originColumn_ = 0;
  int originRow_ = 0;
  int visibleRows_ = pc::kTextRows;
  int top_ = 0;

  // Shadow of the terminal.
  bool valid_ = false;
  std::array<std::array<pc::TextCell, pc::kTextColumns>, pc::kTextRows> shown_{};
  bool blinkShown_ = true;
  int attributeShown_ = -1;  // -1: unknown
  int cursorColumn_ = -1;    // where the terminal's cursor is; -1: unknown
  int cursorRow_ = -1;
  int cursorVisible_ = -1;   // -1: unknown
  int cursorShape_ = -1;
  std::string notice_;       // the notice shown, if any
};

}  // namespace terminal
