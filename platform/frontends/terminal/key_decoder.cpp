#include "platform/frontends/terminal/key_decoder.h"

#include <array>

#include "platform/pc/keyboard_layout.h"
#include "platform/pc/scan_codes.h"
#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace terminal {
namespace {


// Modifier bits as xterm counts them in "CSI 1 ; m X" (m - 1).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;

enum class CursorKey : uint8_t { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete };

struct CursorScans {
  uint8_t plain, ctrl, alt;
};
constexpr std::array<CursorScans, 10> kCursorScans = {{
    {pc::scan::Up, pc::scan::CtrlUp, pc::scan::AltUp},
    {pc::scan::Down, pc::scan::CtrlDown, pc::scan::AltDown},
    {pc::scan::Left, pc::scan::CtrlLeft, pc::scan::AltLeft},
    {pc::scan::Right, pc::scan::CtrlRight, pc::scan::AltRight},
    {pc::scan::Home, pc::scan::CtrlHome, pc::scan::AltHome},
    {pc::scan::End, pc::scan::CtrlEnd, pc::scan::AltEnd},
    {pc::scan::PageUp, pc::scan::CtrlPageUp, pc::scan::AltPageUp},
    {pc::scan::PageDown, pc::scan::CtrlPageDown, pc::scan::AltPageDown},
    {pc::scan::Insert, pc::scan::CtrlInsert, pc::scan::AltInsert},
    {pc::scan::Delete, pc::scan::CtrlDelete, pc::scan::AltDelete},
}};

// The enhanced keyboard's separate cursor block.
pc::KeyStroke Cursor(CursorKey key, int modifiers) {
  const CursorScans& scans = kCursorScans[static_cast<size_t>(key)];
  if (modifiers & (kAlt | kMeta)) return {pc::character::None, scans.alt};
  if (modifiers & kCtrl) return {pc::character::CursorBlock, scans.ctrl};
  return {pc::character::CursorBlock, scans.plain};
}

// F1..F12 as index 0..11.
pc::KeyStroke Function(int index, int modifiers) {
  const pc::KeyShift shift = modifiers & (kAlt | kMeta) ? pc::KeyShift::Alt
                             : modifiers & kCtrl       ? pc::KeyShift::Control
                             : modifiers & kShift      ? pc::KeyShift::Shift
                                                       : pc::KeyShift::None;
  return {pc::character::None, pc::FunctionKeyScanCode(index + 1, shift)};
}

uint8_t ScanCodeOf(uint8_t c) { return pc::ScanCodeOfCharacter(c); }

// Alt with a character key, as Esc followed by the character arrives.
bool AltKey(uint8_t c, pc::KeyStroke& key) {
  if (c >= '1' && c <= '9') {
    key = {pc::character::None, static_cast<uint8_t>(pc::scan::Alt1 + (c - '1'))};
    return true;
  }
  if (c == '0') {
    key = {pc::character::None, pc::scan::Alt0};
    return true;
  }
  if (c == '-' || c == '=') {
    key = {pc::character::None, c == '-' ? pc::scan::AltMinus : pc::scan::AltEquals};
    return true;
  }
  const uint8_t scan = ScanCodeOf(c);
  if (scan == 0 || c == ' ') return false;
  key = {pc::character::None, scan};
  return true;
}

// A single byte below 0x80 that is not Esc.
pc::KeyStroke PlainKey(uint8_t c) {
  switch (c) {
    case '\r':
    case '\n':
      return {pc::character::Enter, pc::scan::Enter};
    case '\t':
      return {pc::character::Tab, pc::scan::Tab};
    case 0x08:
    case 0x7F:
      return {pc::character::Backspace, pc::scan::Backspace};
    // The control characters typed with keys other than letters.
    case 0x00:
      return {pc::character::None, pc::scan::Digit2};  // Ctrl-2
    case 0x1C:
      return {0x1C, pc::scan::Backslash};
    case 0x1D:
      return {0x1D, pc::scan::RightBracket};
    case 0x1E:
      return {0x1E, pc::scan::Digit6};
    case 0x1F:
      return {0x1F, pc::scan::Minus};
    default:
      break;
  }
  if (c < pc::character::FirstPrintable) return {c, ScanCodeOf(static_cast<uint8_t>('a' + c - 1))};  // Ctrl-letter
  return {c, ScanCodeOf(c)};
}

void EmitKey(pc::KeyStroke key, std::vector<InputEvent>& events) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key;
  events.push_back(event);
}

void EmitReply(const TerminalReply& reply, std::vector<InputEvent>& events) {
  InputEvent event;
  event.kind = InputEvent::Kind::Reply;
  event.reply = reply;
  events.push_back(event);
}

// Numeric parameters of a CSI sequence; missing ones are 0.
struct Parameters {
  std::array<int, 4> values{};
  size_t count = 0;
  bool valid = true;
};

Parameters ParseParameters(std::string_view text) {
  Parameters p;
  if (text.empty()) return p;
  p.count = 1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      int& value = p.values[p.count - 1];
      if (value < 100000) value = value * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      if (p.count == p.values.size()) {
        p.valid = false;
        return p;
      }
      ++p.count;
    } else {
      p.valid = false;
      return p;
    }
  }
  return p;
}

int ModifiersOf(const Parameters& p, size_t index) {
  if (p.count <= index || p.values[index] < 1) return 0;
  return (p.values[index] - 1) & 0x0F;
}

// The key of "CSI n ~" (and rxvt's "$", "^", "@" finals).
bool TildeKey(int n, int modifiers, KeyDecoder::Flavour flavour, pc::KeyStroke& key) {
  switch (n) {
    case 1:
    case 7:
      key = Cursor(CursorKey::Home, modifiers);
      return true;
    case 2:
      key = Cursor(CursorKey::Insert, modifiers);
      return true;
    case 3:
      key = Cursor(CursorKey::Delete, modifiers);
      return true;
    case 4:
    case 8:
      key = Cursor(CursorKey::End, modifiers);
      return true;
    case 5:
      key = Cursor(CursorKey::PageUp, modifiers);
      return true;
    case 6:
      key = Cursor(CursorKey::PageDown, modifiers);
      return true;
    default:
      break;
  }
  if (n >= 11 && n <= 15) {
    key = Function(n - 11, modifiers);
    return true;
  }
  if (n >= 17 && n <= 21) {
    key = Function(n - 12, modifiers);
    return true;
  }
  if (n == 23 || n == 24) {
    key = Function(n - 13, modifiers);
    return true;
  }
  // F13..F20 are what shifted function keys send on VT220-style keyboards:
  // xterm and rxvt count Shift-F3 as F13, the linux console Shift-F1.
  static constexpr std::array<int, 8> kHighKeys = {25, 26, 28, 29, 31, 32, 33, 34};
  for (size_t i = 0; i < kHighKeys.size(); ++i) {
    if (kHighKeys[i] == n) {
      const int first = flavour == KeyDecoder::Flavour::LinuxConsole ? 0 : 2;
      key = Function(first + static_cast<int>(i), modifiers | kShift);
      return true;
    }
  }
  return false;
}

// Final letters shared by CSI and SS3 forms.
bool LetterKey(char final, int modifiers, pc::KeyStroke& key) {
  switch (final) {
    case 'A':
      key = Cursor(CursorKey::Up, modifiers);
      return true;
    case 'B':
      key = Cursor(CursorKey::Down, modifiers);
      return true;
    case 'C':
      key = Cursor(CursorKey::Right, modifiers);
      return true;
    case 'D':
      key = Cursor(CursorKey::Left, modifiers);
      return true;
    case 'H':
      key = Cursor(CursorKey::Home, modifiers);
      return true;
    case 'F':
      key = Cursor(CursorKey::End, modifiers);
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      key = Function(final - 'P', modifiers);
      return true;
    // rxvt: shifted cursor keys as lower-case finals.
    case 'a':
      key = Cursor(CursorKey::Up, modifiers | kShift);
      return true;
    case 'b':
      key = Cursor(CursorKey::Down, modifiers | kShift);
      return true;
    case 'c':
      key = Cursor(CursorKey::Right, modifiers | kShift);
      return true;
    case 'd':
      key = Cursor(CursorKey::Left, modifiers | kShift);
      return true;
    default:
      return false;
  }
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, int64_t nowMs, std::vector<InputEvent>& events) {
  if (!pending_.empty() && nowMs - lastByteMs_ >= kEscTimeoutMs) Flush(nowMs, events);
  lastByteMs_ = nowMs;
  // One byte at a time keeps the buffer bounded whatever arrives.
  for (char c : bytes) {
    pending_ += c;
    Drain(false, events);
    if (pending_.size() >= kMaxPending) pending_.clear();
  }
}

void KeyDecoder::Flush(int64_t nowMs, std::vector<InputEvent>& events) {
  if (pending_.empty() || nowMs - lastByteMs_ < kEscTimeoutMs) return;
  Drain(true, events);
  pending_.clear();
}

int64_t KeyDecoder::Deadline() const { return pending_.empty() ? -1 : lastByteMs_ + kEscTimeoutMs; }

void KeyDecoder::Drain(bool timedOut, std::vector<InputEvent>& events) {
  while (!pending_.empty()) {
    if (ParseOne(timedOut, events) == Parse::Incomplete) return;
  }
}

// Decodes (and removes) the first key or report of pending_, or says that
// it needs more bytes.
KeyDecoder::Parse KeyDecoder::ParseOne(bool timedOut, std::vector<InputEvent>& events) {
  const auto first = static_cast<uint8_t>(pending_[0]);
  if (first >= 0x80) {
    const text::Utf8Char c = text::DecodeUtf8(pending_, 0);
    if (c.status == text::Utf8Status::Truncated && !timedOut) return Parse::Incomplete;
    if (c.status == text::Utf8Status::Valid) {
      // Characters without a code page 437 byte are dropped.
      const int byte = cp437::FromUnicode(c.codePoint);
      if (byte >= 0) EmitKey({static_cast<uint8_t>(byte), 0}, events);
    }
    pending_.erase(0, c.length);  // broken or cut short: dropped
    return Parse::Done;
  }
  if (first != pc::character::Esc) {
    EmitKey(PlainKey(first), events);
    pending_.erase(0, 1);
    return Parse::Done;
  }
  if (pending_.size() == 1) {
    if (!timedOut) return Parse::Incomplete;
    EmitKey({pc::character::Esc, pc::scan::Esc}, events);
    pending_.clear();
    return Parse::Done;
  }
  const auto second = static_cast<uint8_t>(pending_[1]);
  if (second == '[' || second == 'O') {
    bool complete = false;
    const size_t used = second == '[' ? ParseCsi(events, complete) : ParseSs3(events, complete);
    if (complete) {
      pending_.erase(0, used);
      return Parse::Done;
    }
    if (!timedOut) return Parse::Incomplete;
    // Esc and a bracket typed quickly; anything longer is a cut sequence.
    pc::KeyStroke alt;
    if (pending_.size() == 2 && AltKey(second, alt)) EmitKey(alt, events);
    pending_.clear();
    return Parse::Done;
  }
  pc::KeyStroke alt;
  if (second >= 0x20 && second < 0x7F && AltKey(second, alt)) {
    EmitKey(alt, events);
    pending_.erase(0, 2);
    return Parse::Done;
  }
  // Esc followed by a key that has no Alt form: two keys.
  EmitKey({pc::character::Esc, pc::scan::Esc}, events);
  pending_.erase(0, 1);
  return Parse::Done;
}

// pending_ starts with ESC [. Returns the bytes used when complete.
size_t KeyDecoder::ParseCsi(std::vector<InputEvent>& events, bool& complete) {
  complete = false;
  const std::string_view text(pending_);
  // Linux console F1..F5: ESC [ [ A..E.
  if (text.size() >= 3 && text[2] == '[') {
    if (text.size() < 4) return 0;
    complete = true;
    if (text[3] >= 'A' && text[3] <= 'E') EmitKey(Function(text[3] - 'A', 0), events);
    return 4;
  }
  // Mouse reports without SGR encoding: ESC [ M and three raw bytes.
  if (text.size() >= 3 && text[2] == 'M') {
    if (text.size() < 6) return 0;
    complete = true;
    EmitLegacyMouse(static_cast<uint8_t>(text[3]), static_cast<uint8_t>(text[4]),
                    static_cast<uint8_t>(text[5]), events);
    return 6;
  }
  if (text.size() >= 3 && text[2] == '<') return ParseSgrMouse(events, complete);
  size_t i = 2;
  while (i < text.size() && text[i] >= 0x30 && text[i] <= 0x3F) ++i;
  const size_t parametersEnd = i;
  // rxvt ends its shifted keys with '$', an intermediate byte elsewhere.
  while (i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F && text[i] != '$') ++i;
  if (i == text.size()) return 0;
  const char final = text[i];
  const size_t used = i + 1;
  std::string_view parameterText = text.substr(2, parametersEnd - 2);
  const bool isPrivate = !parameterText.empty() && parameterText[0] == '?';
  if (isPrivate) parameterText.remove_prefix(1);
  if (isPrivate && final == '$') {
    // The state of a private mode: CSI ? mode ; state $ y.
    if (used == text.size()) return 0;
    complete = true;
    TerminalReply reply;
    if (ParseTerminalReply('?', parameterText, "$", text[used], reply)) EmitReply(reply, events);
    return used + 1;
  }
  complete = true;
  if ((final < 0x40 || final > 0x7E) && final != '$') {
    // Not a sequence after all: drop what came before the stray byte.
    return i;
  }
  if (parametersEnd != i) return used;  // intermediates: nothing we know
  TerminalReply reply;
  if (ParseTerminalReply(isPrivate ? '?' : 0, parameterText, "", final, reply)) {
    EmitReply(reply, events);
    return used;
  }
  if (isPrivate) return used;
  const Parameters p = ParseParameters(parameterText);
  if (!p.valid) return used;
  pc::KeyStroke key;
  int modifiers = ModifiersOf(p, 1);
  switch (final) {
    case '~':
      if (TildeKey(p.values[0], modifiers, flavour_, key)) EmitKey(key, events);
      return used;
    case '$':
      if (TildeKey(p.values[0], modifiers | kShift, flavour_, key)) EmitKey(key, events);
      return used;
    case '^':
      if (TildeKey(p.values[0], modifiers | kCtrl, flavour_, key)) EmitKey(key, events);
      return used;
    case '@':
      if (TildeKey(p.values[0], modifiers | kCtrl | kShift, flavour_, key)) EmitKey(key, events);
      return used;
    case 'Z':
      EmitKey({pc::character::None, pc::scan::Tab}, events);  // Shift-Tab
      return used;
    default:
      break;
  }
  if (LetterKey(final, modifiers, key)) EmitKey(key, events);
  return used;
}

// pending_ starts with ESC O: a final letter, perhaps after a modifier digit.
size_t KeyDecoder::ParseSs3(std::vector<InputEvent>& events, bool& complete) {
  complete = false;
  const std::string_view text(pending_);
  size_t i = 2;
  int modifiers = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    modifiers = ((text[i] - '0') - 1) & 0x0F;
    ++i;
  }
  if (i == text.size()) return 0;
  complete = true;
  const char final = text[i];
  if (final < 0x40 || final > 0x7E) return i;
  pc::KeyStroke key;
  if (final == 'M') {
    EmitKey({pc::character::Enter, pc::scan::KeypadEnter}, events);
  } else if (final >= 'j' && final <= 'y') {
    // Keypad in application mode: * + , - . / 0..9
    const uint8_t c = static_cast<uint8_t>(final - 'j' + '*');
    EmitKey({c, ScanCodeOf(c)}, events);
  } else if (final >= 'a' && final <= 'd') {
    // rxvt: Ctrl with the cursor keys.
    if (LetterKey(static_cast<char>(final - 'a' + 'A'), modifiers | kCtrl, key)) EmitKey(key, events);
  } else if (LetterKey(final, modifiers, key)) {
    EmitKey(key, events);
  }
  return i + 1;
}

// pending_ starts with ESC [ <: button ; x ; y, then M (press, motion) or
// m (release). Pixel positions may be negative.
size_t KeyDecoder::ParseSgrMouse(std::vector<InputEvent>& events, bool& complete) {
  complete = false;
  const std::string_view text(pending_);
  std::array<int, 3> values{};
  std::array<bool, 3> negative{};
  size_t count = 1;
  bool valid = true;
  size_t i = 3;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      int& value = values[count - 1];
      if (value < 100000) value = value * 10 + (c - '0');
    } else if (c == '-') {
      negative[count - 1] = true;
    } else if (c == ';') {
      if (count == values.size()) valid = false;
      else ++count;
    } else {
      break;
    }
  }
  if (i == text.size()) return 0;
  complete = true;
  const char final = text[i];
  if (final < 0x40 || final > 0x7E) return i;  // a stray byte ends it
  if (final != 'M' && final != 'm') return i + 1;
  if (valid && count == 3) {
    for (size_t v = 0; v < values.size(); ++v) {
      if (negative[v]) values[v] = -values[v];
    }
    EmitMouse(values[0], values[1], values[2], final == 'm', events);
  }
  return i + 1;
}

void KeyDecoder::EmitLegacyMouse(uint8_t code, uint8_t x, uint8_t y, std::vector<InputEvent>& events) {
  if (code < 32 || x < 33 || y < 33) return;
  const int button = code - 32;
  EmitMouse(button, x - 32, y - 32, (button & 0x43) == 3, events);
}

// buttonCode as xterm reports it: low bits the button, +32 motion, +64
// wheel; x and y 1-based cells.
void KeyDecoder::EmitMouse(int buttonCode, int x, int y, bool release, std::vector<InputEvent>& events) {
  if (pixelMouse_) {
    x = x < 1 ? 1 : x;
    y = y < 1 ? 1 : y;
  }
  if (x < 1 || y < 1) return;
  static constexpr std::array<uint8_t, 3> kPcButton = {0x01, 0x04, 0x02};  // left, middle, right
  const bool wheel = (buttonCode & 64) != 0;
  const bool motion = (buttonCode & 32) != 0;
  const int button = buttonCode & 3;
  if (wheel || buttonCode >= 128) {
    // Wheel steps and extra buttons move nothing the PC knows of.
  } else if (release) {
    mouseButtons_ = button == 3 ? 0 : static_cast<uint8_t>(mouseButtons_ & ~kPcButton[button]);
  } else if (motion) {
    // Motion reports name one held button, or none (3).
    if (button == 3) mouseButtons_ = 0;
    else mouseButtons_ |= kPcButton[button];
  } else if (button != 3) {
    mouseButtons_ |= kPcButton[button];
  }
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.mouse.column = x - 1;
  event.mouse.row = y - 1;
  event.mouse.inPixels = pixelMouse_;
  event.mouse.buttons = mouseButtons_;
  events.push_back(event);
}

}  // namespace terminal
