#include "platform/textscreen/text_screen.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/pc/virtual_pc.h"

namespace {

std::string RowText(int row1, int from1, int count) {
  std::string out;
  for (int c = from1; c < from1 + count; ++c) out.push_back(static_cast<char>(pc::Machine().text[row1 - 1][c - 1].character));
  return out;
}

class TextScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::ResetMachine();
    textscreen::InitTextScreen();
  }
};

TEST_F(TextScreenTest, WritesAtCursorInCurrentAttributeAndAdvances) {
  textscreen::SetTextAttribute(0x1F);
  textscreen::MoveCursor(10, 5);
  textscreen::WriteText("abc");
  EXPECT_EQ(RowText(5, 10, 3), "abc");
  EXPECT_EQ(pc::Machine().text[4][9].attribute, 0x1F);
  EXPECT_EQ(textscreen::CursorColumn(), 13);
  EXPECT_EQ(textscreen::CursorRow(), 5);
}

TEST_F(TextScreenTest, ForegroundAndBackgroundChangeOnlyTheirBits) {
  textscreen::SetTextAttribute(0x9F);
  textscreen::SetBackground(3);
  EXPECT_EQ(textscreen::TextAttribute(), 0xBF);
  textscreen::SetForeground(4);
  EXPECT_EQ(textscreen::TextAttribute(), 0x34);
}

TEST_F(TextScreenTest, WindowPositionsAreRelativeAndWritingWrapsAndScrollsInside) {
  textscreen::SetWindow(3, 2, 6, 3);  // 4 columns, 2 rows
  textscreen::ClearWindow();
  EXPECT_EQ(textscreen::CursorColumn(), 1);
  EXPECT_EQ(textscreen::CursorRow(), 1);
  textscreen::WriteText("abcdefghij");
  // abcd / efgh written, then ij scrolled the window: efgh / ij
  EXPECT_EQ(RowText(2, 3, 4), "efgh");
  EXPECT_EQ(RowText(3, 3, 4), "ij  ");
  EXPECT_EQ(RowText(2, 1, 2), "  ");  // outside the window untouched
  EXPECT_EQ(textscreen::CursorColumn(), 3);
  EXPECT_EQ(textscreen::CursorRow(), 2);
}

TEST_F(TextScreenTest, EndLineScrollsOnTheLastLineOfTheWindow) {
  textscreen::SetWindow(1, 1, 80, 2);
  textscreen::WriteText("one");
  textscreen::EndLine();
  textscreen::WriteText("two");
  textscreen::EndLine();
  EXPECT_EQ(RowText(1, 1, 3), "two");
  EXPECT_EQ(RowText(2, 1, 3), "   ");
  EXPECT_EQ(textscreen::CursorRow(), 2);
  EXPECT_EQ(textscreen::CursorColumn(), 1);
}

TEST_F(TextScreenTest, InvalidWindowIsIgnored) {
  textscreen::SetWindow(10, 10, 5, 5);
  EXPECT_EQ(textscreen::WindowLeft(), 1);
  EXPECT_EQ(textscreen::WindowRight(), 80);
}

TEST_F(TextScreenTest, WriteIntegerRightAligns) {
  textscreen::WriteInteger(7, 3);
  textscreen::WriteInteger(-12, 2);
  EXPECT_EQ(RowText(1, 1, 6), "  7-12");
}

TEST_F(TextScreenTest, ReadLineEchoesEditsAndCutsToCapacity) {
  for (pc::KeyStroke k : {pc::KeyStroke{'1', 2}, pc::KeyStroke{'2', 3}, pc::KeyStroke{8, 0x0E},
                          pc::KeyStroke{'3', 4}, pc::KeyStroke{'4', 5}, pc::KeyStroke{0, 0x3B},
                          pc::KeyStroke{13, 0x1C}}) {
    pc::PushKey(k);
  }
  textscreen::MoveCursor(1, 3);
  EXPECT_EQ(textscreen::ReadLine(2), "13");
  EXPECT_EQ(RowText(3, 1, 4), "134 ");
  EXPECT_EQ(textscreen::CursorRow(), 4);
  EXPECT_EQ(textscreen::CursorColumn(), 1);
}

TEST_F(TextScreenTest, EscEndsALineThatMayBeEscapedAndIsPassedOverInOneThatMayNot) {
  for (pc::KeyStroke k : {pc::KeyStroke{'4', 5}, pc::KeyStroke{27, 0x01}, pc::KeyStroke{'2', 3}, pc::KeyStroke{13, 0x1C}}) {
    pc::PushKey(k);
  }
  textscreen::MoveCursor(1, 3);
  EXPECT_EQ(textscreen::ReadLineUnlessEscaped(2), std::nullopt);
  EXPECT_EQ(RowText(3, 1, 2), "4 ");
  EXPECT_EQ(textscreen::CursorRow(), 4) << "an end of line follows";
  EXPECT_EQ(textscreen::CursorColumn(), 1);
  EXPECT_EQ(textscreen::ReadLineUnlessEscaped(2), std::optional<std::string>("2"));
  for (pc::KeyStroke k : {pc::KeyStroke{'4', 5}, pc::KeyStroke{27, 0x01}, pc::KeyStroke{'2', 3}, pc::KeyStroke{13, 0x1C}}) {
    pc::PushKey(k);
  }
  EXPECT_EQ(textscreen::ReadLine(2), "42");
}

TEST_F(TextScreenTest, ConsoleReaderGivesZeroThenScanCodeAndCtrlBreakAsThree) {
  pc::PushKey({0, 0x3B});
  pc::PushKey({0, 0});
  pc::PushKey({'a', 0x1E});
  EXPECT_TRUE(textscreen::ConsoleKeyWaiting());
  EXPECT_EQ(textscreen::ConsoleReadKey(), 0);
  EXPECT_TRUE(textscreen::ConsoleKeyWaiting());
  EXPECT_EQ(textscreen::ConsoleReadKey(), 0x3B);
  EXPECT_EQ(textscreen::ConsoleReadKey(), 3);
  EXPECT_EQ(textscreen::ConsoleReadKey(), 'a');
  EXPECT_FALSE(textscreen::ConsoleKeyWaiting());
}

}  // namespace
