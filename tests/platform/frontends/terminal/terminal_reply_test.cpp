// The terminal's answers to the start-up queries, as the key decoder sees
// them among keys and mouse reports, and what they tell about the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/frontends/terminal/key_decoder.h"
#include "platform/frontends/terminal/terminal_capabilities.h"

namespace {

using terminal::InputEvent;
using terminal::KeyDecoder;
using terminal::TerminalReply;
using Kind = terminal::TerminalReply::Kind;

std::vector<InputEvent> DecodeAll(KeyDecoder& decoder, const std::vector<std::string>& pieces) {
  std::vector<InputEvent> events;
  int64_t now = 0;
  for (const std::string& piece : pieces) decoder.Feed(piece, now += 5, events);
  decoder.Flush(now + 1000, events);
  EXPECT_EQ(decoder.PendingBytes(), 0u);
  return events;
}

std::vector<InputEvent> DecodeAll(const std::vector<std::string>& pieces) {
  KeyDecoder decoder;
  return DecodeAll(decoder, pieces);
}

std::string KeysOf(const std::vector<InputEvent>& events) {
  std::string keys;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Key) keys += static_cast<char>(event.key.character);
  }
  return keys;
}

std::vector<TerminalReply> RepliesOf(const std::vector<InputEvent>& events) {
  std::vector<TerminalReply> replies;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Reply) replies.push_back(event.reply);
  }
  return replies;
}

struct ReplyCase {
  const char* name;
  std::string bytes;
  Kind kind;
  bool sixel;
  int width, height, mode, state;
};

class Replies : public testing::TestWithParam<ReplyCase> {};

TEST_P(Replies, AreRecognisedAndAreNoKeys) {
  const ReplyCase& c = GetParam();
  const std::vector<InputEvent> events = DecodeAll({c.bytes});
  const std::vector<TerminalReply> replies = RepliesOf(events);
  ASSERT_EQ(replies.size(), 1u) << c.name;
  EXPECT_EQ(KeysOf(events), "") << c.name;
  EXPECT_EQ(replies[0].kind, c.kind) << c.name;
  EXPECT_EQ(replies[0].sixel, c.sixel) << c.name;
  EXPECT_EQ(replies[0].width, c.width) << c.name;
  EXPECT_EQ(replies[0].height, c.height) << c.name;
  EXPECT_EQ(replies[0].mode, c.mode) << c.name;
  EXPECT_EQ(replies[0].state, c.state) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, Replies,
    testing::Values(
        ReplyCase{"VT340 xterm", "\x1b[?63;1;2;4;6;9;15;16;22;28c", Kind::DeviceAttributes, true, 0, 0, 0, 0},
        ReplyCase{"tmux", "\x1b[?1;2c", Kind::DeviceAttributes, false, 0, 0, 0, 0},
        // The class number 4 alone is no sixel feature.
        ReplyCase{"class only", "\x1b[?4c", Kind::DeviceAttributes, false, 0, 0, 0, 0},
        ReplyCase{"feature 4 last", "\x1b[?65;1;9;4c", Kind::DeviceAttributes, true, 0, 0, 0, 0},
        ReplyCase{"feature 44 is not 4", "\x1b[?62;44;22c", Kind::DeviceAttributes, false, 0, 0, 0, 0},
        ReplyCase{"cell size", "\x1b[6;13;6t", Kind::CellSize, false, 6, 13, 0, 0},
        ReplyCase{"text area", "\x1b[4;520;600t", Kind::TextAreaSize, false, 600, 520, 0, 0},
        ReplyCase{"pixel mouse known", "\x1b[?1016;2$y", Kind::ModeState, false, 0, 0, 1016, 2},
        ReplyCase{"pixel mouse unknown", "\x1b[?1016;0$y", Kind::ModeState, false, 0, 0, 1016, 0},
        ReplyCase{"largest image", "\x1b[?2;0;800;480S", Kind::GraphicsGeometry, false, 800, 480, 0, 0}));

TEST(Replies, KeysTypedAroundAndBetweenThemAreKept) {
  const std::vector<InputEvent> events = DecodeAll(
      {"a\x1b[6;1", "3;6tb\x1b[?1016;2$", "yc\x1b[?2;0;600;520Sd\x1b[?63;4", "c\x1b[Ae"});
  EXPECT_EQ(RepliesOf(events).size(), 4u);
  std::string keys;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Key) keys += event.key.character == 0xE0 ? '^' : char(event.key.character);
  }
  EXPECT_EQ(keys, "abcd^e");  // ^: the up arrow
}

TEST(Replies, UnknownAnswersAreSwallowedWithoutKeys) {
  const std::vector<InputEvent> events =
      DecodeAll({"\x1b[?2;3;0S", "\x1b[8;40;100t", "\x1b[?1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21;22;23;24;25;26c"});
  EXPECT_EQ(KeysOf(events), "");
  // A device attributes answer with more features than are kept still counts.
  const std::vector<TerminalReply> replies = RepliesOf(events);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].kind, Kind::DeviceAttributes);
  EXPECT_TRUE(replies[0].sixel);
}

TEST(Replies, RxvtShiftedKeysStillEndInDollar) {
  // Shift+Insert of rxvt: CSI 2 $.
  const std::vector<InputEvent> events = DecodeAll({"\x1b[2$"});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Key);
}

struct PixelCase {
  const char* name;
  std::string bytes;
  int column, row;
  uint8_t buttons;
};

class PixelMouse : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelMouse, ReportsTextAreaPixelsFromZero) {
  const PixelCase& c = GetParam();
  KeyDecoder decoder;
  decoder.SetPixelMouse(true);
  const std::vector<InputEvent> events = DecodeAll(decoder, {c.bytes});
  ASSERT_FALSE(events.empty()) << c.name;
  EXPECT_EQ(KeysOf(events), "") << c.name;
  const InputEvent& last = events.back();
  ASSERT_EQ(last.kind, InputEvent::Kind::Mouse) << c.name;
  EXPECT_TRUE(last.mouse.inPixels) << c.name;
  EXPECT_EQ(last.mouse.column, c.column) << c.name;
  EXPECT_EQ(last.mouse.row, c.row) << c.name;
  EXPECT_EQ(last.mouse.buttons, c.buttons) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PixelMouse,
    testing::Values(PixelCase{"press", "\x1b[<0;9;19M", 8, 18, 1},
                    PixelCase{"over the border", "\x1b[<0;-1;-3M", 0, 0, 1},
                    PixelCase{"large", "\x1b[<2;1598;1018M", 1597, 1017, 2},
                    PixelCase{"both buttons", "\x1b[<0;400;300M\x1b[<2;401;300M", 400, 299, 3},
                    PixelCase{"both, one let go", "\x1b[<0;400;300M\x1b[<2;401;300M\x1b[<0;401;300m", 400, 299, 2},
                    PixelCase{"motion with both", "\x1b[<0;4;4M\x1b[<2;4;4M\x1b[<32;50;60M", 49, 59, 3}));

TEST(PixelMouse, CellReportsStayCellsAndOffScreenOnesAreDropped) {
  KeyDecoder decoder;
  const std::vector<InputEvent> events = DecodeAll(decoder, {"\x1b[<0;10;5M", "\x1b[<0;-1;-1M", "x"});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Mouse);
  EXPECT_FALSE(events[0].mouse.inPixels);
  EXPECT_EQ(events[0].mouse.column, 9);
  EXPECT_EQ(events[0].mouse.row, 4);
  // A negative position is not spilled out as keys.
  EXPECT_EQ(KeysOf(events), "x");
}

// What the answers make of the terminal.
TEST(Capabilities, FromTheAnswersOfAVt340) {
  terminal::TerminalCapabilities caps;
  const std::vector<InputEvent> events =
      DecodeAll({"\x1b[?1016;2$y\x1b[?2;0;600;520S\x1b[?63;1;2;4;6;9;15;16;22;28c"});
  for (const InputEvent& event : events) terminal::NoteReply(event.reply, 100, 40, caps);
  EXPECT_TRUE(caps.answered);
  EXPECT_TRUE(caps.sixel);
  EXPECT_TRUE(caps.pixelMouse);
  EXPECT_EQ(caps.maxImageWidth, 600);
  EXPECT_EQ(caps.maxImageHeight, 520);
  // No size report: the kernel's window size, 604 x 524 with the border.
  const terminal::CellGeometry cell = terminal::CellGeometryOf(caps, 100, 40, 604, 524);
  EXPECT_EQ(cell.width, 6);
  EXPECT_EQ(cell.height, 13);
}

struct CellCase {
  const char* name;
  std::vector<TerminalReply> replies;
  int wsX, wsY;
  int width, height;
};

TerminalReply Size(Kind kind, int width, int height) {
  TerminalReply reply;
  reply.kind = kind;
  reply.width = width;
  reply.height = height;
  return reply;
}

class CellSize : public testing::TestWithParam<CellCase> {};

TEST_P(CellSize, ReportedThenWindowThenFallback) {
  const CellCase& c = GetParam();
  terminal::TerminalCapabilities caps;
  for (const TerminalReply& reply : c.replies) terminal::NoteReply(reply, 80, 25, caps);
  const terminal::CellGeometry cell = terminal::CellGeometryOf(caps, 80, 25, c.wsX, c.wsY);
  EXPECT_EQ(cell.width, c.width) << c.name;
  EXPECT_EQ(cell.height, c.height) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CellSize,
    testing::Values(CellCase{"cell report", {Size(Kind::CellSize, 9, 18)}, 800, 500, 9, 18},
                    CellCase{"text area", {Size(Kind::TextAreaSize, 720, 450)}, 0, 0, 9, 18},
                    CellCase{"cell report wins over the text area",
                             {Size(Kind::TextAreaSize, 720, 450), Size(Kind::CellSize, 8, 16)}, 0, 0, 8, 16},
                    CellCase{"... in either order",
                             {Size(Kind::CellSize, 8, 16), Size(Kind::TextAreaSize, 720, 450)}, 0, 0, 8, 16},
                    CellCase{"window size", {}, 640, 400, 8, 16},
                    CellCase{"nothing known", {}, 0, 0, terminal::kFallbackCell.width,
                             terminal::kFallbackCell.height},
                    CellCase{"nonsense sizes", {Size(Kind::CellSize, 0, 10), Size(Kind::TextAreaSize, 5, 5)},
                             3, 3, terminal::kFallbackCell.width, terminal::kFallbackCell.height}));

TEST(Capabilities, ATerminalWithoutTheModeOrTheSixelFeature) {
  terminal::TerminalCapabilities caps;
  for (const InputEvent& event : DecodeAll({"\x1b[?1016;0$y\x1b[?1;2c"})) {
    terminal::NoteReply(event.reply, 80, 25, caps);
  }
  EXPECT_TRUE(caps.answered);
  EXPECT_FALSE(caps.sixel);
  EXPECT_FALSE(caps.pixelMouse);
  EXPECT_EQ(caps.maxImageWidth, 0);
}

}  // namespace
