#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "menu/menu.h"
#include "platform/host/host.h"
#include "platform/mousedriver/mouse_driver.h"
#include "tests/forms/form_test_support.h"
#include "text/strings.h"

namespace {

using namespace formtest;

// What the last run of the input loop answered, with the menu's keys.
forms::FormAnswer lastAnswer;
void RunMenuForm() { lastAnswer = forms::RunForm(menu::MenuTable()); }
int Code() { return static_cast<int>(lastAnswer.command); }

class InputLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMachine();
    LoadMenuForm("bruvex2");
    ASSERT_TRUE(forms::FormLoaded);
  }
  void TearDown() override { forms::UpDownStep = 1; }

  static void Run(std::initializer_list<Key> keys) {
    for (Key key : keys) Push(key);
    RunMenuForm();
  }
  static std::pair<int, int> Cursor() { return {textscreen::CursorColumn(), textscreen::CursorRow()}; }
};

// Where each input field starts, by field number.
struct Place {
  forms::FieldNumber field;
  int column, row;
};
constexpr Place kInputFields[] = {{13, 28, 12}, {16, 28, 13}, {22, 28, 15}, {24, 32, 15},
                                  {26, 35, 15}, {32, 29, 16}, {34, 32, 16}, {36, 35, 16}};

TEST_F(InputLoop, StartsOnTheTownNameField) {
  Run({kEsc});
  EXPECT_EQ(Code(), 3);
  EXPECT_EQ(Cursor(), std::make_pair(28, 12));
}

TEST_F(InputLoop, TabVisitsTheInputFieldsInOrderAndWraps) {
  for (size_t presses = 1; presses <= 8; ++presses) {
    SCOPED_TRACE(presses);
    for (size_t i = 0; i < presses; ++i) Push(kTab);
    Run({kEsc});
    const Place& expected = kInputFields[presses % 8];
    EXPECT_EQ(Cursor(), std::make_pair(expected.column, expected.row));
  }
}

TEST_F(InputLoop, NavigationKeys) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    int column, row;
  };
  const Case cases[] = {
      {"Shift-Tab from 13 goes to 36", {kShiftTab}, 35, 16},
      {"Up from 13 goes to 36", {kUp}, 35, 16},
      {"Down equals Tab", {kDown}, 28, 13},
      {"Up equals Shift-Tab", {kTab, kTab, kUp}, 28, 13},
      {"Left on the first character goes to the previous field's last", {kTab, kLeft}, 62, 12},
      {"Left from 13 wraps to the last character of 36", {kLeft}, 36, 16},
      {"Right on the last character goes to the next field", {kShiftTab, kRight, kRight}, 28, 12},
      {"Right inside a field moves one column", {kRight, kRight}, 30, 12},
      {"Left inside a field moves one column", {kRight, kRight, kLeft}, 29, 12},
      {"keypad arrows act like the cursor block", {{0, 0x4D}, {0, 0x50}}, 28, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Key key : c.keys) Push(key);
    Run({kEsc});
    EXPECT_EQ(Code(), 3);
    EXPECT_EQ(Cursor(), std::make_pair(c.column, c.row));
  }
}

TEST_F(InputLoop, UpDownStepMovesSeveralFields) {
  forms::UpDownStep = 2;
  Run({kDown, kEsc});
  EXPECT_EQ(Cursor(), std::make_pair(28, 15));
  Run({kUp, kEsc});
  EXPECT_EQ(Cursor(), std::make_pair(32, 16));
}

TEST_F(InputLoop, CommandKeys) {
  struct Case {
    Key key;
    uint8_t code;
  };
  std::vector<Case> cases = {
      {kEnter, 1}, {{3, 0x2E}, 2}, {{0, 0}, 2}, {kEsc, 3},
      {{0, 0x49}, 16}, {{0, 0x51}, 17}, {{0, 0x47}, 18}, {{0, 0x4F}, 19},
      {{0xE0, 0x49}, 16}, {{0xE0, 0x47}, 18},
  };
  for (uint8_t i = 0; i < 10; ++i) {
    cases.push_back({{0, static_cast<uint8_t>(0x3B + i)}, static_cast<uint8_t>(4 + i)});
    cases.push_back({{0, static_cast<uint8_t>(0x54 + i)}, static_cast<uint8_t>(21 + i)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << int(c.key.character) << "/" << int(c.key.scanCode));
    Run({c.key});
    EXPECT_EQ(Code(), c.code);
    EXPECT_TRUE(pc::Machine().keyBuffer.empty());
  }
}

TEST_F(InputLoop, CommandKeysDoNotMoveTheCursor) {
  for (Key key : {Key{0, 0x47}, Key{0, 0x4F}, Key{0, 0x49}, Key{0, 0x51}}) {
    Run({kRight, key});
    EXPECT_EQ(Cursor(), std::make_pair(29, 12));
  }
}

TEST_F(InputLoop, KeysOfTheEnhancedKeyboardOnlyNeverArrive) {
  Run({{0, 0x85}, {0, 0x86}, {0, 0x87}, {0, 0x88}, kF1});
  EXPECT_EQ(Code(), 4);
}

TEST_F(InputLoop, IgnoredKeysLeaveEverythingAsItWas) {
  forms::WriteField(13, "ROMA");
  Run({{1, 0x1E}, {0x1F, 0}, {0, 0x3A}, {0, 0x01}, kEsc});
  EXPECT_EQ(Code(), 3);
  EXPECT_EQ(text::TrimSpaces(forms::ReadField(13)), "ROMA");
}

TEST_F(InputLoop, TypingOverwritesAndShowsTheCharacter) {
  forms::WriteField(13, "ROMA");
  PushText("Ni");
  Push({0x82, 0x12});  // é
  Run({kEsc});
  EXPECT_EQ(forms::ReadField(13).substr(0, 5), std::string("Ni\x82") + "A ");
  EXPECT_EQ(Cell(28, 12).character, 'N');
  EXPECT_EQ(Cell(30, 12).character, 0x82);
  EXPECT_EQ(Cell(30, 12).attribute, 0x70);
  EXPECT_EQ(Cursor(), std::make_pair(31, 12));
}

TEST_F(InputLoop, TypingRunsOnIntoTheNextField) {
  struct Case {
    const char* name;
    std::vector<Key> before;
    const char* typed;
    forms::FieldNumber field;
    const char* text;
    int column, row;
  };
  const Case cases[] = {
      {"the sixth locator character moves to 22", {kTab}, "JN61FV", 16, "JN61FV", 28, 15},
      {"the last character of 36 moves to 13", {kShiftTab}, "12", 36, "12", 28, 12},
      {"a full degree field moves to the minutes", {kTab, kTab}, "123", 22, "123", 32, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Key key : c.before) Push(key);
    PushText(c.typed);
    Run({kEsc});
    EXPECT_EQ(forms::ReadField(c.field), c.text);
    EXPECT_EQ(Cursor(), std::make_pair(c.column, c.row));
  }
}

TEST_F(InputLoop, EditingKeys) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    const char* text;  // field 16 afterwards, starting from "ABCDEF"
    int column, row;
  };
  const Case cases[] = {
      {"Backspace on the first character does nothing", {kTab, kBackspace}, "ABCDEF", 28, 13},
      {"Backspace deletes the character before the cursor", {kTab, kRight, kRight, kBackspace}, "ACDEF ", 29, 13},
      {"Backspace after the last character", {kTab, kRight, kRight, kRight, kRight, kRight, kBackspace}, "ABCDF ", 32, 13},
      {"Del deletes under the cursor", {kTab, kRight, kRight, kDel}, "ABDEF ", 30, 13},
      {"Del on the last character leaves a space", {kTab, kRight, kRight, kRight, kRight, kRight, kDel}, "ABCDE ", 33, 13},
      {"Del twice keeps the length", {kTab, kDel, kDel}, "CDEF  ", 28, 13},
      {"insert in the middle", {kTab, kRight, kRight, kIns, {'x', 0}}, "ABxCDE", 31, 13},
      {"insert on the last character drops the old one and moves on",
       {kTab, kRight, kRight, kRight, kRight, kRight, kIns, {'x', 0}}, "ABCDEx", 28, 15},
      {"Ins twice is overwrite again", {kTab, kIns, kIns, {'x', 0}}, "xBCDEF", 29, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms::WriteField(16, "ABCDEF");
    for (Key key : c.keys) Push(key);
    Run({kEsc});
    EXPECT_EQ(forms::ReadField(16), c.text);
    EXPECT_EQ(Cursor(), std::make_pair(c.column, c.row));
  }
}

TEST_F(InputLoop, DeletingRedrawsTheField) {
  forms::WriteField(16, "ABCDEF");
  Run({kTab, kDel, kEsc});
  EXPECT_EQ(ScreenRow(13).substr(27, 6), "BCDEF ");
}

TEST_F(InputLoop, InsertingRedrawsTheField) {
  forms::WriteField(13, "ABC");
  Run({kIns, {'x', 0}, kEsc});
  EXPECT_EQ(ScreenRow(12).substr(27, 5), "xABC ");
  EXPECT_EQ(Cell(29, 12).attribute, 0x70);
}

TEST_F(InputLoop, TextsStayAfterAnyCommand) {
  PushText("Roma");
  Run({kEsc});
  EXPECT_EQ(forms::ReadField(13).substr(0, 5), "Roma ");
  PushText("X");
  Run({kEnter});
  EXPECT_EQ(forms::ReadField(13).substr(0, 5), "Xoma ");
}

TEST_F(InputLoop, InsertModeNeverCarriesOver) {
  forms::WriteField(13, "ABC");
  Run({kIns, kEsc});
  Run({{'Z', 0}, kEsc});
  EXPECT_EQ(forms::ReadField(13).substr(0, 4), "ZBC ");
}

TEST_F(InputLoop, CursorShape) {
  pc::VirtualPc& m = pc::Machine();
  m.cursorStartLine = 6;
  m.cursorEndLine = 7;
  Run({kEsc});
  EXPECT_EQ(m.cursorStartLine, 6) << "a run starts with the shape on the screen";
  Run({kIns, kEsc});
  EXPECT_EQ(m.cursorStartLine, 14) << "a run that ends in insert mode sets the underline";
  EXPECT_EQ(m.cursorEndLine, 15);
  m.cursorStartLine = 6;
  Run({kIns, kIns, kEsc});
  EXPECT_EQ(m.cursorStartLine, 14) << "Ins back to overwrite shows the underline";
}

TEST_F(InputLoop, GivesBackTheTextAttribute) {
  textscreen::SetTextAttribute(0x4E);
  Run({kTab, kEsc});
  EXPECT_EQ(textscreen::TextAttribute(), 0x4E);
}

TEST_F(InputLoop, RedrawsTheWholeFormFirst) {
  textscreen::SetTextAttribute(0x07);
  textscreen::ClearWindow();
  forms::WriteField(19, "ROMA (RM) - LAZIO");
  Run({kEsc});
  EXPECT_EQ(ScreenRow(14).substr(27, 17), "ROMA (RM) - LAZIO");
  EXPECT_EQ(Cell(1, 1).attribute & 0x70, 0x10);
}

// A front end that lets the left button go after a few polls.
class ReleasingFrontEnd : public host::FrontEnd {
 public:
  explicit ReleasingFrontEnd(int pollsHeld) : pollsLeft_(pollsHeld) {}
  bool Start() override { return true; }
  void Present() override {}
  bool WaitForInput(int64_t) override {
    ++polls;
    if (--pollsLeft_ == 0) pc::Machine().mouse.buttons = 0;
    return false;
  }
  int64_t NowMs() override { return 0; }
  void Stop() override {}
  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::None; }
  int polls = 0;

 private:
  int pollsLeft_;
};

class InputLoopWithMouse : public InputLoop {
 protected:
  void SetUp() override {
    InputLoop::SetUp();
    pc::Machine().mouse.attached = true;
    devices::ResetMouse();
    ASSERT_TRUE(devices::MousePresent);
  }
  void TearDown() override {
    host::Install(nullptr);
    devices::MousePresent = false;
    InputLoop::TearDown();
  }
};

TEST_F(InputLoopWithMouse, ClickEndsTheRunAfterTheButtonIsReleased) {
  ReleasingFrontEnd frontEnd(20);
  host::Install(&frontEnd);
  devices::SetMousePosition(45 * 8 + 3, 20 * 8 + 7);
  pc::Machine().mouse.buttons = 1;
  RunMenuForm();
  EXPECT_EQ(Code(), 33);
  EXPECT_EQ(lastAnswer.clickColumn, 45);
  EXPECT_EQ(lastAnswer.clickRow, 20);
  EXPECT_EQ(pc::Machine().mouse.buttons, 0) << "the run waited for the release";
}

TEST_F(InputLoopWithMouse, KeyPressedWithTheClickIsDropped) {
  ReleasingFrontEnd frontEnd(10);
  host::Install(&frontEnd);
  devices::SetMousePosition(10 * 8, 18 * 8);
  pc::Machine().mouse.buttons = 1;
  PushText("Q");
  RunMenuForm();
  EXPECT_EQ(Code(), 33);
  EXPECT_EQ(forms::ReadField(13)[0], ' ');
  EXPECT_TRUE(pc::Machine().keyBuffer.empty());
}

TEST_F(InputLoopWithMouse, RightButtonIsNotAClick) {
  pc::Machine().mouse.buttons = 2;
  Run({{'Q', 0}, kEsc});
  EXPECT_EQ(Code(), 3);
  EXPECT_EQ(forms::ReadField(13)[0], 'Q');
}

TEST_F(InputLoop, WithoutAMouseTheButtonIsNeverAsked) {
  pc::Machine().mouse.buttons = 1;
  const uint64_t calls = mousedriver::CallCount();
  Run({kEsc});
  EXPECT_EQ(Code(), 3);
  EXPECT_EQ(mousedriver::CallCount(), calls);
}

TEST_F(InputLoop, NextAndPrevInputFieldSetCursorAndColour) {
  textscreen::SetTextAttribute(0x07);
  EXPECT_EQ(forms::NextInputField(16), 22);
  EXPECT_EQ(Cursor(), std::make_pair(28, 15));
  EXPECT_EQ(textscreen::TextAttribute(), 0x70);
  EXPECT_EQ(forms::NextInputField(36), 13);
  EXPECT_EQ(forms::PrevInputField(13), 36);
  EXPECT_EQ(forms::NextInputField(1), 13);
  EXPECT_EQ(forms::PrevInputField(55), 36);
}

TEST_F(InputLoop, SearchComesBackWhenNoOtherInputField) {
  for (forms::FieldNumber f = 1; f <= forms::FieldCount(); ++f) forms::TheForm.fields[f - 1].kind = forms::kDisplay;
  forms::TheForm.fields[15].kind = forms::kInput;  // field 16
  EXPECT_EQ(forms::NextInputField(16), 16);
  EXPECT_EQ(forms::PrevInputField(16), 16);
  EXPECT_EQ(forms::NextInputField(3), 16);
  // No input field at all: the search ends on the field it started from.
  forms::TheForm.fields[15].kind = forms::kDisplay;
  EXPECT_EQ(forms::NextInputField(5), 5);
  EXPECT_EQ(Cursor(), std::make_pair(2, 5));
}

}  // namespace
