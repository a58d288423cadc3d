#include "platform/frontends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using terminal::InputEvent;
using terminal::KeyDecoder;

struct Key {
  int character;
  int scanCode;
  bool operator==(const Key&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Key& key) {
  return out << "(" << key.character << ", 0x" << std::hex << key.scanCode << std::dec << ")";
}

std::vector<Key> KeysOf(const std::vector<InputEvent>& events) {
  std::vector<Key> keys;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Key) keys.push_back({event.key.character, event.key.scanCode});
  }
  return keys;
}

// Everything arrives at once, then the time-out passes.
std::vector<Key> Decode(const std::string& bytes, KeyDecoder::Flavour flavour = KeyDecoder::Flavour::Xterm) {
  KeyDecoder decoder(flavour);
  std::vector<InputEvent> events;
  decoder.Feed(bytes, 0, events);
  decoder.Flush(1000, events);
  EXPECT_EQ(decoder.PendingBytes(), 0u);
  return KeysOf(events);
}

std::vector<Key> OneKey(int character, int scanCode) { return {Key{character, scanCode}}; }

constexpr int kE0 = 0xE0;

struct KeyCase {
  const char* name;
  std::string bytes;
  Key expected;
};

class KeyEncodings : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyEncodings, DecodesToThePcKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(Decode(c.bytes), OneKey(c.expected.character, c.expected.scanCode)) << c.name;
}

const KeyCase kKeyCases[] = {
    {"Enter", "\r", {13, 0x1C}},
    {"EnterAsLineFeed", "\n", {13, 0x1C}},
    {"Tab", "\t", {9, 0x0F}},
    {"ShiftTab", "\x1b[Z", {0, 0x0F}},
    {"BackspaceDel", "\x7f", {8, 0x0E}},
    {"BackspaceCtrlH", "\x08", {8, 0x0E}},
    {"CtrlC", "\x03", {3, 0x2E}},
    {"CtrlA", "\x01", {1, 0x1E}},
    {"LetterA", "a", {'a', 0x1E}},
    {"CapitalQ", "Q", {'Q', 0x10}},
    {"Digit1", "1", {'1', 0x02}},
    {"Space", " ", {' ', 0x39}},
    {"Slash", "/", {'/', 0x35}},
    {"Tilde", "~", {'~', 0x29}},
    // Cursor block: normal and application cursor mode, xterm modifiers.
    {"UpCsi", "\x1b[A", {kE0, 0x48}},
    {"UpSs3", "\x1bOA", {kE0, 0x48}},
    {"DownCsi", "\x1b[B", {kE0, 0x50}},
    {"DownSs3", "\x1bOB", {kE0, 0x50}},
    {"RightCsi", "\x1b[C", {kE0, 0x4D}},
    {"RightSs3", "\x1bOC", {kE0, 0x4D}},
    {"LeftCsi", "\x1b[D", {kE0, 0x4B}},
    {"LeftSs3", "\x1bOD", {kE0, 0x4B}},
    {"ShiftUpXterm", "\x1b[1;2A", {kE0, 0x48}},
    {"ShiftUpRxvt", "\x1b[a", {kE0, 0x48}},
    {"CtrlLeftXterm", "\x1b[1;5D", {kE0, 0x73}},
    {"CtrlLeftRxvt", "\x1bOd", {kE0, 0x73}},
    {"AltUp", "\x1b[1;3A", {0, 0x98}},
    {"HomeCsiH", "\x1b[H", {kE0, 0x47}},
    {"HomeSs3H", "\x1bOH", {kE0, 0x47}},
    {"HomeVt220", "\x1b[1~", {kE0, 0x47}},
    {"HomeRxvt", "\x1b[7~", {kE0, 0x47}},
    {"EndCsiF", "\x1b[F", {kE0, 0x4F}},
    {"EndSs3F", "\x1bOF", {kE0, 0x4F}},
    {"EndVt220", "\x1b[4~", {kE0, 0x4F}},
    {"EndRxvt", "\x1b[8~", {kE0, 0x4F}},
    {"PageUp", "\x1b[5~", {kE0, 0x49}},
    {"PageDown", "\x1b[6~", {kE0, 0x51}},
    {"ShiftPageDownRxvt", "\x1b[6$", {kE0, 0x51}},
    {"Insert", "\x1b[2~", {kE0, 0x52}},
    {"Delete", "\x1b[3~", {kE0, 0x53}},
    {"ShiftDelete", "\x1b[3;2~", {kE0, 0x53}},
    // Function keys.
    {"F1Ss3", "\x1bOP", {0, 0x3B}},
    {"F1Csi", "\x1b[P", {0, 0x3B}},
    {"F1Linux", "\x1b[[A", {0, 0x3B}},
    {"F1Rxvt", "\x1b[11~", {0, 0x3B}},
    {"F2Ss3", "\x1bOQ", {0, 0x3C}},
    {"F2Linux", "\x1b[[B", {0, 0x3C}},
    {"F3Ss3", "\x1bOR", {0, 0x3D}},
    {"F4Ss3", "\x1bOS", {0, 0x3E}},
    {"F4Rxvt", "\x1b[14~", {0, 0x3E}},
    {"F5", "\x1b[15~", {0, 0x3F}},
    {"F5Linux", "\x1b[[E", {0, 0x3F}},
    {"F6", "\x1b[17~", {0, 0x40}},
    {"F7", "\x1b[18~", {0, 0x41}},
    {"F8", "\x1b[19~", {0, 0x42}},
    {"F9", "\x1b[20~", {0, 0x43}},
    {"F10", "\x1b[21~", {0, 0x44}},
    {"F11", "\x1b[23~", {0, 0x85}},
    {"F12", "\x1b[24~", {0, 0x86}},
    {"ShiftF1Xterm", "\x1b[1;2P", {0, 0x54}},
    {"ShiftF1OldXterm", "\x1bO2P", {0, 0x54}},
    {"ShiftF4Xterm", "\x1b[1;2S", {0, 0x57}},
    {"ShiftF5Xterm", "\x1b[15;2~", {0, 0x58}},
    {"ShiftF10Xterm", "\x1b[21;2~", {0, 0x5D}},
    {"ShiftF11Xterm", "\x1b[23;2~", {0, 0x87}},
    {"ShiftF12Xterm", "\x1b[24;2~", {0, 0x88}},
    {"ShiftF11Rxvt", "\x1b[23$", {0, 0x87}},
    {"ShiftF12Rxvt", "\x1b[24$", {0, 0x88}},
    {"ShiftF3Vt220", "\x1b[25~", {0, 0x56}},
    {"ShiftF4Vt220", "\x1b[26~", {0, 0x57}},
    {"ShiftF5Vt220", "\x1b[28~", {0, 0x58}},
    {"ShiftF6Vt220", "\x1b[29~", {0, 0x59}},
    {"ShiftF7Vt220", "\x1b[31~", {0, 0x5A}},
    {"ShiftF8Vt220", "\x1b[32~", {0, 0x5B}},
    {"ShiftF9Vt220", "\x1b[33~", {0, 0x5C}},
    {"ShiftF10Vt220", "\x1b[34~", {0, 0x5D}},
    {"CtrlF1", "\x1b[1;5P", {0, 0x5E}},
    {"AltF12", "\x1b[24;3~", {0, 0x8C}},
    // Esc with a character is Alt, as terminals send it.
    {"AltX", "\x1bx", {0, 0x2D}},
    {"Alt1", "\x1b" "1", {0, 0x78}},
    // UTF-8 letters typed become their code page 437 bytes.
    {"AGrave", "\xC3\xA0", {0x85, 0}},
    {"EGrave", "\xC3\xA8", {0x8A, 0}},
    {"EAcute", "\xC3\xA9", {0x82, 0}},
    {"IGrave", "\xC3\xAC", {0x8D, 0}},
    {"OGrave", "\xC3\xB2", {0x95, 0}},
    {"UGrave", "\xC3\xB9", {0x97, 0}},
    {"CapitalEAcute", "\xC3\x89", {0x90, 0}},
    {"Degree", "\xC2\xB0", {0xF8, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyEncodings, testing::ValuesIn(kKeyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(KeyDecoder, LinuxConsoleCountsShiftedFunctionKeysFromShiftF1) {
  const auto console = KeyDecoder::Flavour::LinuxConsole;
  EXPECT_EQ(Decode("\x1b[25~", console), OneKey(0, 0x54));
  EXPECT_EQ(Decode("\x1b[26~", console), OneKey(0, 0x55));
  EXPECT_EQ(Decode("\x1b[34~", console), OneKey(0, 0x5B));
  EXPECT_EQ(Decode("\x1b[[C", console), OneKey(0, 0x3D));
}

TEST(KeyDecoder, LoneEscWaitsForItsTimeOut) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 100, events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(decoder.Deadline(), 100 + KeyDecoder::kEscTimeoutMs);
  decoder.Flush(100 + KeyDecoder::kEscTimeoutMs - 1, events);
  EXPECT_TRUE(events.empty());
  decoder.Flush(100 + KeyDecoder::kEscTimeoutMs, events);
  EXPECT_EQ(KeysOf(events), OneKey(27, 0x01));
  EXPECT_EQ(decoder.Deadline(), -1);
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheTimeOutIsOneKey) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 0, events);
  decoder.Feed("[", 20, events);
  decoder.Flush(40, events);  // the deadline moved with the second byte
  decoder.Feed("A", 60, events);
  EXPECT_EQ(KeysOf(events), OneKey(kE0, 0x48));
}

TEST(KeyDecoder, EscThenLateBytesAreSeparateKeys) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", 0, events);
  decoder.Feed("[A", 200, events);  // nobody flushed, but the time-out has passed
  EXPECT_EQ(KeysOf(events), (std::vector<Key>{{27, 0x01}, {'[', 0x1A}, {'A', 0x1E}}));
}

TEST(KeyDecoder, TwoEscsAndKeysInOneRead) {
  EXPECT_EQ(Decode("\x1b\x1b"), (std::vector<Key>{{27, 0x01}, {27, 0x01}}));
  EXPECT_EQ(Decode("\x1b[A\x1bOPx\r"),
            (std::vector<Key>{{kE0, 0x48}, {0, 0x3B}, {'x', 0x2D}, {13, 0x1C}}));
  EXPECT_EQ(Decode("\x1b\r"), (std::vector<Key>{{27, 0x01}, {13, 0x1C}}));
}

TEST(KeyDecoder, Utf8SplitAcrossReads) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\xC3", 0, events);
  EXPECT_TRUE(events.empty());
  decoder.Feed("\xA0", 10, events);
  EXPECT_EQ(KeysOf(events), OneKey(0x85, 0));
}

TEST(KeyDecoder, CharactersWithoutACodePageByteAreDropped) {
  EXPECT_EQ(Decode("\xE2\x82\xAC" "a"), OneKey('a', 0x1E));  // euro sign
  EXPECT_EQ(Decode("\xC3\x88"), std::vector<Key>{});                       // capital E grave
  EXPECT_EQ(Decode("\xC3" "a"), OneKey('a', 0x1E));            // cut short
  EXPECT_EQ(Decode("\xFF\x80" "b"), OneKey('b', 0x30));
}

struct MouseCase {
  const char* name;
  std::string bytes;
  int column, row, buttons;
};

TEST(KeyDecoder, SgrMouseReports) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  const MouseCase steps[] = {
      {"left press", "\x1b[<0;10;5M", 9, 4, 0x01},
      {"drag", "\x1b[<32;12;6M", 11, 5, 0x01},
      {"right press too", "\x1b[<2;12;6M", 11, 5, 0x03},
      {"left release", "\x1b[<0;12;6m", 11, 5, 0x02},
      {"right release", "\x1b[<2;13;6m", 12, 5, 0x00},
      {"middle press", "\x1b[<1;80;25M", 79, 24, 0x04},
      {"wheel leaves buttons", "\x1b[<64;1;1M", 0, 0, 0x04},
      {"middle release with ctrl", "\x1b[<17;1;1m", 0, 0, 0x00},
      {"motion without buttons", "\x1b[<35;200;100M", 199, 99, 0x00},
      {"legacy press", "\x1b[M\x20\x21\x22", 0, 1, 0x01},
      {"legacy release", "\x1b[M\x23\x21\x22", 0, 1, 0x00},
  };
  for (const MouseCase& step : steps) {
    events.clear();
    decoder.Feed(step.bytes, 0, events);
    ASSERT_EQ(events.size(), 1u) << step.name;
    ASSERT_EQ(events[0].kind, InputEvent::Kind::Mouse) << step.name;
    EXPECT_EQ(events[0].mouse.column, step.column) << step.name;
    EXPECT_EQ(events[0].mouse.row, step.row) << step.name;
    EXPECT_EQ(events[0].mouse.buttons, step.buttons) << step.name;
  }
}

TEST(KeyDecoder, MalformedMouseReportsAreIgnored) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b[<0;0;5M\x1b[<0;5M\x1b[<0;1;2;3M\x1b[<0;1;1x", 0, events);
  EXPECT_TRUE(events.empty());
  // An absurd position still arrives, for the front end to clamp.
  decoder.Feed("\x1b[<0;99999999999;1M", 0, events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Mouse);
  EXPECT_GT(events[0].mouse.column, 80);
}

TEST(KeyDecoder, UnknownAndBrokenSequencesProduceNoKeys) {
  EXPECT_EQ(Decode("\x1b[99~"), std::vector<Key>{});
  EXPECT_EQ(Decode("\x1b[?1;2c"), std::vector<Key>{});  // a device attribute answer
  EXPECT_EQ(Decode("\x1b[1;2;3;4;5;6A"), std::vector<Key>{});
  EXPECT_EQ(Decode("\x1b[1 q"), std::vector<Key>{});  // intermediate byte
  // A sequence cut by a control byte: the control byte still counts.
  EXPECT_EQ(Decode("\x1b[1\r"), OneKey(13, 0x1C));
  // A cut sequence at the end is dropped once its time-out passes.
  EXPECT_EQ(Decode("\x1b[15"), std::vector<Key>{});
}

TEST(KeyDecoder, EndlessSequenceStaysBounded) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  std::string endless = "\x1b[";
  endless += std::string(10000, '1');
  decoder.Feed(endless, 0, events);
  EXPECT_LT(decoder.PendingBytes(), KeyDecoder::kMaxPending);
  decoder.Feed("a", 1, events);
  EXPECT_LT(decoder.PendingBytes(), KeyDecoder::kMaxPending);
}

TEST(KeyDecoder, RandomBytesNeverCrashAndKeepTheBufferBounded) {
  std::mt19937 random(12345);
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  // Biased towards the bytes that start and continue sequences.
  const std::string alphabet = "\x1b[O<;0123456789~$^@MmABCDHFPQRSZ\xC3\xA0\xE2\x82\x80\xF0\xFF\x7f\r";
  int64_t now = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string chunk;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      chunk += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    }
    now += static_cast<int64_t>(random() % 80);
    decoder.Feed(chunk, now, events);
    if (random() % 3 == 0) decoder.Flush(now, events);
    ASSERT_LT(decoder.PendingBytes(), KeyDecoder::kMaxPending);
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::Mouse) {
        ASSERT_GE(event.mouse.column, 0);
        ASSERT_GE(event.mouse.row, 0);
        ASSERT_EQ(event.mouse.buttons & ~0x07, 0);
      }
    }
    events.clear();
  }
  decoder.Flush(now + 1000, events);
  EXPECT_EQ(decoder.PendingBytes(), 0u);
}

}  // namespace
