#include "platform/frontends/headless/script.h"

#include <gtest/gtest.h>

namespace {

using headless::ParseScript;
using headless::ScriptStep;
using Kind = ScriptStep::Kind;

std::vector<ScriptStep> Parse(const std::string& script) {
  std::vector<ScriptStep> steps;
  std::string error;
  EXPECT_TRUE(ParseScript(script, steps, error)) << error;
  return steps;
}

TEST(ScriptTest, NamedKeysGiveTheirPcKeystrokes) {
  struct Case {
    const char* word;
    uint8_t character, scanCode;
  } cases[] = {
      {"Enter", 13, 0x1C}, {"TAB", 9, 0x0F},   {"s-tab", 0, 0x0F},   {"Esc", 27, 0x01},  {"Bksp", 8, 0x0E},
      {"F1", 0, 0x3B},     {"f10", 0, 0x44},   {"S-F1", 0, 0x54},    {"S-F10", 0, 0x5D}, {"F11", 0, 0x85},
      {"S-F12", 0, 0x88},  {"Up", 0xE0, 0x48}, {"Left", 0xE0, 0x4B}, {"Del", 0xE0, 0x53}, {"Ins", 0xE0, 0x52},
      {"PgDn", 0xE0, 0x51}, {"C-c", 3, 0x2E},  {"key:41,1e", 0x41, 0x1E},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps = Parse(c.word);
    ASSERT_EQ(steps.size(), 1u) << c.word;
    EXPECT_EQ(steps[0].kind, Kind::Key) << c.word;
    EXPECT_EQ(steps[0].key.character, c.character) << c.word;
    EXPECT_EQ(steps[0].key.scanCode, c.scanCode) << c.word;
  }
}

TEST(ScriptTest, QuotedTextTypesEachCharacterInCodePage437) {
  std::vector<ScriptStep> steps = Parse("\"rà \\\"\"  # comment F1\nF2");
  ASSERT_EQ(steps.size(), 5u);
  EXPECT_EQ(steps[0].key.character, 'r');
  EXPECT_EQ(steps[0].key.scanCode, 0x13);
  EXPECT_EQ(steps[1].key.character, 0x85);
  EXPECT_EQ(steps[2].key.character, ' ');
  EXPECT_EQ(steps[3].key.character, '"');
  EXPECT_EQ(steps[4].key.scanCode, 0x3C);
}

TEST(ScriptTest, CharactersWithoutACodePageByteTypeNothing) {
  // As at the terminal and in the window: no '?' is typed for them.
  std::vector<ScriptStep> steps = Parse("\"€a漢?\"");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].key.character, 'a');
  EXPECT_EQ(steps[1].key.character, '?');
}

TEST(ScriptTest, MouseWordsGiveMovesPressesAndReleases) {
  std::vector<ScriptStep> steps = Parse("cell:3,19 move:100,200 click:both press:left release:right");
  ASSERT_EQ(steps.size(), 8u);
  EXPECT_EQ(steps[0].kind, Kind::MoveTo);
  EXPECT_EQ(steps[0].x, 20);
  EXPECT_EQ(steps[0].y, 148);
  EXPECT_EQ(steps[1].x, 100);
  EXPECT_EQ(steps[1].y, 200);
  // both buttons: left down, right down, right up, left up
  EXPECT_EQ(steps[2].kind, Kind::Press);
  EXPECT_EQ(steps[2].buttons, 1);
  EXPECT_EQ(steps[3].kind, Kind::Press);
  EXPECT_EQ(steps[3].buttons, 2);
  EXPECT_EQ(steps[4].kind, Kind::Release);
  EXPECT_EQ(steps[4].buttons, 2);
  EXPECT_EQ(steps[5].kind, Kind::Release);
  EXPECT_EQ(steps[5].buttons, 1);
  EXPECT_EQ(steps[6].kind, Kind::Press);
  EXPECT_EQ(steps[6].buttons, 1);
  EXPECT_EQ(steps[7].kind, Kind::Release);
  EXPECT_EQ(steps[7].buttons, 2);
}

TEST(ScriptTest, SnapshotsKeepTheirFileName) {
  std::vector<ScriptStep> steps = Parse("snap snap:Out/Menu.png snapattr");
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, Kind::Snapshot);
  EXPECT_EQ(steps[0].path, "");
  EXPECT_EQ(steps[1].path, "Out/Menu.png");
  EXPECT_EQ(steps[2].kind, Kind::SnapshotWithAttributes);
}

TEST(ScriptTest, FaultsNameTheWord) {
  for (const char* bad : {"F13", "frobnicate", "\"open", "move:1", "click:nose", "key:100,1", "S-F0", "f",
                          "cell:2147483647,1", "move:1,-2147483648", "cell:100001,1"}) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(ParseScript(bad, steps, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace
