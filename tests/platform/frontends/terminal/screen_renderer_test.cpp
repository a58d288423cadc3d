#include "platform/frontends/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/frontends/terminal/final_screen.h"
#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace {

using terminal::ColourMode;
using terminal::CursorShape;
using terminal::ScreenRenderer;
using terminal::ScreenView;

ScreenView BlankView() {
  ScreenView view;
  for (auto& row : view.cells) row.fill(pc::TextCell{' ', 0x07});
  return view;
}

std::string RenderOnce(ScreenRenderer& renderer, const ScreenView& view) {
  std::string out;
  renderer.Render(view, out);
  return out;
}

// A renderer that has already shown view.
ScreenRenderer Shown(const ScreenView& view, ColourMode mode = ColourMode::Ansi16) {
  ScreenRenderer renderer(mode);
  RenderOnce(renderer, view);
  return renderer;
}

TEST(ScreenRenderer, FirstFrameClearsAndDrawsEverything) {
  ScreenView view = BlankView();
  view.cells[0][0] = {'A', 0x07};
  ScreenRenderer renderer(ColourMode::Ansi16);
  const std::string out = RenderOnce(renderer, view);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_NE(out.find("\x1b[1;1H\x1b[0;37;40mA"), std::string::npos);
}

TEST(ScreenRenderer, UnchangedScreenSendsNothing) {
  ScreenView view = BlankView();
  view.cells[3][7] = {0xC9, 0x1E};
  view.cursorColumn = 12;
  view.cursorRow = 4;
  ScreenRenderer renderer = Shown(view);
  EXPECT_EQ(RenderOnce(renderer, view), "");
  EXPECT_EQ(RenderOnce(renderer, view), "");
}

TEST(ScreenRenderer, OneCellChangeSendsOnlyThatCell) {
  ScreenView view = BlankView();
  ScreenRenderer renderer = Shown(view);
  view.cells[5][10].character = 'X';
  // Move there, write it, put the cursor back on (1, 1).
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[6;11HX\x1b[1;1H");
}

TEST(ScreenRenderer, NearbyChangesOnOneRowMoveRelatively) {
  ScreenView view = BlankView();
  view.cursorVisible = false;
  ScreenRenderer renderer = Shown(view);
  view.cells[2][3].character = 'a';
  view.cells[2][4].character = 'b';
  view.cells[2][9].character = 'c';
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[3;4Hab\x1b[4Cc");
}

TEST(ScreenRenderer, OnlyTheChangedPartOfTheAttributeIsSent) {
  ScreenView view = BlankView();
  view.cursorVisible = false;
  ScreenRenderer renderer = Shown(view);
  view.cells[0][0].attribute = 0x1E;  // yellow on blue
  view.cells[0][1].attribute = 0x1F;  // white on blue
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[1;1H\x1b[93;44m \x1b[97m ");
}

TEST(ScreenRenderer, SixteenColoursInAnsiAndTrueColour) {
  const char* ansiForeground[16] = {"30", "34", "32", "36", "31", "35", "33", "37",
                                    "90", "94", "92", "96", "91", "95", "93", "97"};
  const char* rgb[16] = {"0;0;0",      "0;0;170",    "0;170;0",    "0;170;170",
                         "170;0;0",    "170;0;170",  "170;85;0",   "170;170;170",
                         "85;85;85",   "85;85;255",  "85;255;85",  "85;255;255",
                         "255;85;85",  "255;85;255", "255;255;85", "255;255;255"};
  const char* ansiBackground[8] = {"40", "44", "42", "46", "41", "45", "43", "47"};
  for (int colour = 0; colour < 16; ++colour) {
    ScreenView view = BlankView();
    for (auto& row : view.cells) row.fill(pc::TextCell{'x', static_cast<uint8_t>(colour | (colour & 7) << 4)});
    ScreenRenderer ansi(ColourMode::Ansi16);
    const std::string expectedAnsi =
        std::string("\x1b[0;") + ansiForeground[colour] + ";" + ansiBackground[colour & 7] + "mx";
    EXPECT_NE(RenderOnce(ansi, view).find(expectedAnsi), std::string::npos) << colour;
    ScreenRenderer trueColour(ColourMode::TrueColour);
    const std::string expectedRgb = std::string("\x1b[0;38;2;") + rgb[colour] + ";48;2;" + rgb[colour & 7] + "mx";
    EXPECT_NE(RenderOnce(trueColour, view).find(expectedRgb), std::string::npos) << colour;
  }
}

TEST(ScreenRenderer, BlinkBitBlinksOrBrightensTheBackground) {
  ScreenView view = BlankView();
  view.cells[0][0] = {'B', 0x9F};  // blink, white on blue
  ScreenRenderer blinking(ColourMode::Ansi16);
  EXPECT_NE(RenderOnce(blinking, view).find("\x1b[0;97;44;5mB"), std::string::npos);
  view.blinkEnabled = false;  // the same attribute now means bright blue behind
  const std::string out = RenderOnce(blinking, view);
  EXPECT_EQ(out.rfind("\x1b[97;104mB\x1b[37;40m ", 0), 0u) << out;
  // Switching back makes the same cell blink again.
  view.blinkEnabled = true;
  EXPECT_EQ(RenderOnce(blinking, view).rfind("\x1b[97;44;5mB\x1b[37;40;25m ", 0), 0u);
}

TEST(ScreenRenderer, CodePageGlyphsAsUtf8) {
  ScreenView view = BlankView();
  view.cursorVisible = false;
  ScreenRenderer renderer = Shown(view);
  const uint8_t glyphs[] = {0xC9, 0xCD, 0xBB, 0x8A, 0xB0, 0x00, 0x01};
  for (int i = 0; i < 7; ++i) view.cells[1][i].character = glyphs[i];
  // Byte 0 shows as a blank and is only sent because it changed.
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[2;1H╔═╗è░ ☺");
}

TEST(ScreenRenderer, LastColumnForgetsWhereTheCursorIs) {
  ScreenView view = BlankView();
  view.cursorVisible = false;
  ScreenRenderer renderer = Shown(view);
  view.cells[3][79].character = 'X';
  view.cells[4][0].character = 'Y';
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[4;80HX\x1b[5;1HY");
}

TEST(ScreenRenderer, CursorShapesAndHiding) {
  ScreenView view = BlankView();
  ScreenRenderer renderer(ColourMode::Ansi16);
  EXPECT_NE(RenderOnce(renderer, view).find("\x1b[3 q"), std::string::npos);
  view.cursorShape = CursorShape::Block;
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[1 q");
  view.cursorColumn = 5;
  view.cursorRow = 2;
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[3;6H");
  view.cursorVisible = false;
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[?25l");
  view.cursorVisible = true;
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[?25h");
}

TEST(ScreenRenderer, CentredInALargerTerminal) {
  ScreenView view = BlankView();
  view.cursorVisible = false;
  ScreenRenderer renderer(ColourMode::Ansi16);
  renderer.SetTerminalSize(100, 30);
  EXPECT_EQ(renderer.OriginColumn(), 10);
  EXPECT_EQ(renderer.OriginRow(), 2);
  RenderOnce(renderer, view);
  view.cells[0][0].character = 'Q';
  EXPECT_EQ(RenderOnce(renderer, view), "\x1b[3;11HQ");
}

// Markers that no control sequence contains: code page 437 glyphs.
constexpr uint8_t kTop = 0x01;      // ☺
constexpr uint8_t kLast = 0x02;     // ☻
constexpr uint8_t kHidden = 0x03;   // ♥
constexpr uint8_t kChanged = 0x04;  // ♦

std::string Glyph(uint8_t character) {
  std::string utf8;
  text::AppendUtf8(utf8, cp437::ToUnicode(character));
  return utf8;
}

// The terminal row (from 1) the marker was written on: that of the last
// absolute move before it; 0 when it was not written.
int TerminalRowOf(const std::string& out, uint8_t marker) {
  const size_t at = out.find(Glyph(marker));
  if (at == std::string::npos) return 0;
  static const std::regex kMove("\x1b\\[([0-9]+);[0-9]+H");
  int row = -1;
  for (auto it = std::sregex_iterator(out.begin(), out.begin() + static_cast<long>(at), kMove);
       it != std::sregex_iterator(); ++it) {
    row = std::stoi((*it)[1].str());
  }
  return row;
}

TEST(ScreenRenderer, TwentyFourRowsShowRowsOneToTwentyFour) {
  ScreenView view = BlankView();
  view.cells[0][0].character = kTop;
  view.cells[23][0].character = kLast;
  view.cells[24][0].character = kHidden;  // the 25th row stays out of sight
  view.cursorColumn = 5;
  view.cursorRow = 11;
  ScreenRenderer renderer(ColourMode::Ansi16);
  renderer.SetTerminalSize(80, 24);
  const std::string out = RenderOnce(renderer, view);
  EXPECT_EQ(TerminalRowOf(out, kTop), 1) << out;
  EXPECT_EQ(TerminalRowOf(out, kLast), 24) << out;
  EXPECT_EQ(TerminalRowOf(out, kHidden), 0) << out;
  EXPECT_EQ(renderer.OriginRow(), 0);
  EXPECT_EQ(renderer.TopRow(), 0);
}

TEST(ScreenRenderer, TwentyFourRowsFollowTheCursorToRowTwentyFiveAndBack) {
  ScreenView view = BlankView();
  view.cells[0][0].character = kTop;
  view.cells[24][0].character = kHidden;
  view.cursorColumn = 5;
  view.cursorRow = 11;
  ScreenRenderer renderer(ColourMode::Ansi16);
  renderer.SetTerminalSize(80, 24);
  RenderOnce(renderer, view);

  // The cursor on row 25: rows 2 to 25 are shown, repainted whole.
  view.cursorRow = 24;
  std::string out = RenderOnce(renderer, view);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u) << out;
  EXPECT_EQ(TerminalRowOf(out, kHidden), 24) << out;
  EXPECT_EQ(TerminalRowOf(out, kTop), 0) << out;
  EXPECT_NE(out.find("\x1b[24;6H"), std::string::npos) << "the cursor on the last row: " << out;
  EXPECT_EQ(renderer.TopRow(), 1);
  // A click on the terminal's first row is on the screen's second.
  EXPECT_EQ(renderer.OriginRow(), -1);
  // A change is drawn one row up.
  view.cells[10][3].character = kChanged;
  out = RenderOnce(renderer, view);
  EXPECT_EQ(TerminalRowOf(out, kChanged), 10) << out;

  // A hidden cursor needs no row: back to rows 1 to 24.
  view.cursorVisible = false;
  out = RenderOnce(renderer, view);
  EXPECT_EQ(TerminalRowOf(out, kTop), 1) << out;
  EXPECT_EQ(renderer.TopRow(), 0);
  EXPECT_EQ(renderer.OriginRow(), 0);
}

TEST(ScreenRenderer, TwentyFiveRowsAndMoreNeverMove) {
  for (int rows : {25, 40}) {
    ScreenView view = BlankView();
    view.cells[0][0].character = kTop;
    view.cursorRow = 24;
    ScreenRenderer renderer(ColourMode::Ansi16);
    renderer.SetTerminalSize(80, rows);
    const std::string out = RenderOnce(renderer, view);
    EXPECT_EQ(TerminalRowOf(out, kTop), 1 + (rows - 25) / 2) << rows;
    EXPECT_EQ(renderer.TopRow(), 0) << rows;
  }
}

TEST(ScreenRenderer, NoticeIsCentredAndSentOnce) {
  ScreenRenderer renderer(ColourMode::Ansi16);
  renderer.SetTerminalSize(60, 11);
  std::string out;
  renderer.RenderNotice("0123456789\nabcd", out);
  EXPECT_NE(out.find("\x1b[5;26H0123456789"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[6;29Habcd"), std::string::npos) << out;
  out.clear();
  renderer.RenderNotice("0123456789\nabcd", out);
  EXPECT_EQ(out, "");
  // Back to the text screen: everything is drawn again.
  renderer.SetTerminalSize(80, 25);
  renderer.Render(BlankView(), out);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
}

TEST(ScreenRenderer, InvalidateRepaintsFully) {
  ScreenView view = BlankView();
  ScreenRenderer renderer = Shown(view);
  renderer.Invalidate();
  const std::string out = RenderOnce(renderer, view);
  EXPECT_EQ(out.rfind("\x1b[0m\x1b[2J", 0), 0u);
  EXPECT_GT(out.size(), 2000u);
}

TEST(ViewOfMachine, TextPointerAppliesItsMasks) {
  pc::VirtualPc machine;
  machine.text[3][12] = {'k', 0x1E};
  machine.pointer.visible = true;
  machine.pointer.x = 12 * 8 + 5;
  machine.pointer.y = 3 * 8 + 7;
  ScreenView view = terminal::ViewOfMachine(machine);
  // (0x1E6B & 0x77FF) ^ 0x7700 = 0x616B
  EXPECT_EQ(view.cells[3][12].attribute, 0x61);
  EXPECT_EQ(view.cells[3][12].character, 'k');
  EXPECT_EQ(machine.text[3][12].attribute, 0x1E);  // the machine is untouched

  machine.pointer.textScreenMask = 0x0000;
  machine.pointer.textCursorMask = 0x4F18;
  view = terminal::ViewOfMachine(machine);
  EXPECT_EQ(view.cells[3][12].attribute, 0x4F);
  EXPECT_EQ(view.cells[3][12].character, 0x18);

  machine.pointer.visible = false;
  view = terminal::ViewOfMachine(machine);
  EXPECT_EQ(view.cells[3][12].attribute, 0x1E);

  machine.pointer.visible = true;
  machine.pointer.x = 640;  // off the screen: nothing to draw, nothing to break
  machine.pointer.y = 5000;
  view = terminal::ViewOfMachine(machine);
  EXPECT_EQ(view.cells[3][12].attribute, 0x1E);
}

TEST(ViewOfMachine, CursorFromScanLines) {
  struct Case {
    uint8_t startLine;
    bool visible;
    CursorShape shape;
  };
  const Case cases[] = {
      {14, true, CursorShape::Underline}, {8, true, CursorShape::Underline},
      {0, true, CursorShape::Block},      {6, true, CursorShape::Block},
      {0x20, false, CursorShape::Block},  {0x2E, false, CursorShape::Underline},
  };
  for (const Case& c : cases) {
    pc::VirtualPc machine;
    machine.cursorStartLine = c.startLine;
    machine.cursorColumn = 7;
    machine.cursorRow = 9;
    const ScreenView view = terminal::ViewOfMachine(machine);
    EXPECT_EQ(view.cursorVisible, c.visible) << int(c.startLine);
    if (c.visible) {
      EXPECT_EQ(view.cursorShape, c.shape) << int(c.startLine);
    }
    EXPECT_EQ(view.cursorColumn, 7);
    EXPECT_EQ(view.cursorRow, 9);
  }
}

TEST(FinalScreenText, WritesRowsDownToTheLastNonBlankOne) {
  pc::VirtualPc machine;
  EXPECT_EQ(terminal::FinalScreenText(machine), "");
  const std::string first = "Auto checkup...";
  for (size_t i = 0; i < first.size(); ++i) machine.text[0][i].character = first[i];
  machine.text[0][40] = {' ', 0x70};  // blank in colour is still blank
  machine.text[2][0].character = 0xC9;
  machine.text[2][1].character = 0x8A;
  machine.text[2][2].character = 0;
  machine.text[2][3].character = 'z';
  EXPECT_EQ(terminal::FinalScreenText(machine), "Auto checkup...\n\n╔è z\n");
}

// The cursor is where the shell's prompt comes: the blank lines written
// above it (the empty line that ends the option list of /?) are kept.
TEST(FinalScreenText, KeepsTheBlankLinesAboveTheCursor) {
  pc::VirtualPc machine;
  machine.text[0][0].character = 'A';
  struct Case {
    int column, row;
    std::string text;
  } cases[] = {
      {0, 0, "A\n"},        // a cleared screen's home position adds nothing
      {0, 1, "A\n"},        // just below the last line
      {0, 3, "A\n\n\n"},    // two empty lines written after it
      {4, 2, "A\n\n\n"},    // on a blank row, not at its start: that row too
      {0, 24, "A" + std::string(24, '\n')},  // the last row
  };
  for (const Case& c : cases) {
    machine.cursorColumn = static_cast<uint8_t>(c.column);
    machine.cursorRow = static_cast<uint8_t>(c.row);
    EXPECT_EQ(terminal::FinalScreenText(machine), c.text) << c.column << "," << c.row;
  }
  pc::VirtualPc blank;
  EXPECT_EQ(terminal::FinalScreenText(blank), "");
}

}  // namespace
