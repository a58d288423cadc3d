#include "platform/frontends/headless/script.h"

#include <cctype>
#include <charconv>

#include "platform/pc/keyboard_layout.h"
#include "platform/pc/scan_codes.h"
#include "platform/cp437/cp437.h"

namespace headless {
namespace {

struct NamedKey {
  const char* name;
  uint8_t character;
  uint8_t scanCode;
};

// Keys as an enhanced PC keyboard delivers them; the cursor block comes
// with character 0xE0.
constexpr NamedKey kNamedKeys[] = {
    {"enter", pc::character::Enter, pc::scan::Enter},
    {"tab", pc::character::Tab, pc::scan::Tab},
    {"s-tab", pc::character::None, pc::scan::Tab},
    {"esc", pc::character::Esc, pc::scan::Esc},
    {"bksp", pc::character::Backspace, pc::scan::Backspace},
    {"space", ' ', pc::scan::Space},
    {"c-c", pc::character::CtrlC, pc::scan::LetterC},
    {"c-break", pc::character::None, pc::scan::Break},
    {"up", pc::character::CursorBlock, pc::scan::Up},
    {"down", pc::character::CursorBlock, pc::scan::Down},
    {"left", pc::character::CursorBlock, pc::scan::Left},
    {"right", pc::character::CursorBlock, pc::scan::Right},
    {"home", pc::character::CursorBlock, pc::scan::Home},
    {"end", pc::character::CursorBlock, pc::scan::End},
    {"pgup", pc::character::CursorBlock, pc::scan::PageUp},
    {"pgdn", pc::character::CursorBlock, pc::scan::PageDown},
    {"ins", pc::character::CursorBlock, pc::scan::Insert},
    {"del", pc::character::CursorBlock, pc::scan::Delete},
};

std::string Lower(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ParseNumber(std::string_view text, int32_t& value, int base = 10) {
  if (text.empty()) return false;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParsePair(std::string_view text, int32_t& a, int32_t& b, int base = 10) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, comma), a, base) && ParseNumber(text.substr(comma + 1), b, base);
}

bool ParseButtons(std::string_view name, uint8_t& buttons) {
  if (name == "left") buttons = 1;
  else if (name == "right") buttons = 2;
  else if (name == "middle") buttons = 4;
  else if (name == "both") buttons = 3;
  else return false;
  return true;
}

void AddKey(std::vector<ScriptStep>& steps, uint8_t character, uint8_t scanCode) {
  ScriptStep step;
  step.kind = ScriptStep::Kind::Key;
  step.key = {character, scanCode};
  steps.push_back(step);
}

void AddText(std::vector<ScriptStep>& steps, const std::string& utf8) {
  for (char c : cp437::TypedFromUtf8(utf8)) {
    uint8_t byte = static_cast<uint8_t>(c);
    AddKey(steps, byte, pc::ScanCodeOfCharacter(byte));
  }
}

bool AddFunctionKey(std::vector<ScriptStep>& steps, const std::string& word) {
  bool shifted = word.rfind("s-f", 0) == 0;
  std::string_view digits = std::string_view(word).substr(shifted ? 3 : 1);
  if (word.size() < 2 || (!shifted && word[0] != 'f')) return false;
  int32_t n = 0;
  if (!ParseNumber(digits, n) || n < 1 || n > 12) return false;
  AddKey(steps, pc::character::None, pc::FunctionKeyScanCode(n, shifted ? pc::KeyShift::Shift : pc::KeyShift::None));
  return true;
}

bool AddWord(std::vector<ScriptStep>& steps, std::string_view original, std::string& error) {
  std::string word = Lower(original);
  for (const NamedKey& key : kNamedKeys) {
    if (word == key.name) {
      AddKey(steps, key.character, key.scanCode);
      return true;
    }
  }
  if (AddFunctionKey(steps, word)) return true;

  size_t colon = word.find(':');
  std::string verb = word.substr(0, colon);
  std::string_view argument = colon == std::string::npos ? std::string_view() : original.substr(colon + 1);
  ScriptStep step;
  int32_t a = 0, b = 0;
  if (verb == "snap" || verb == "snapattr") {
    step.kind = verb == "snap" ? ScriptStep::Kind::Snapshot : ScriptStep::Kind::SnapshotWithAttributes;
    step.path = std::string(argument);
    steps.push_back(step);
    return true;
  }
  if (verb == "key" && ParsePair(argument, a, b, 16) && a >= 0 && a < 256 && b >= 0 && b < 256) {
    AddKey(steps, static_cast<uint8_t>(a), static_cast<uint8_t>(b));
    return true;
  }
  // Positions beyond any screen are refused, so the cell arithmetic stays
  // far from overflow.
  constexpr int32_t kFarthest = 100000;
  if ((verb == "move" || verb == "cell") && ParsePair(argument, a, b) && a >= -kFarthest && a <= kFarthest &&
      b >= -kFarthest && b <= kFarthest) {
    step.kind = ScriptStep::Kind::MoveTo;
    step.x = verb == "cell" ? (a - 1) * 8 + 4 : a;
    step.y = verb == "cell" ? (b - 1) * 8 + 4 : b;
    steps.push_back(step);
    return true;
  }
  uint8_t buttons = 0;
  if ((verb == "press" || verb == "release" || verb == "click") && ParseButtons(Lower(argument), buttons)) {
    if (verb != "release") {
      step.kind = ScriptStep::Kind::Press;
      for (uint8_t bit : {1, 2, 4}) {
        if (buttons & bit) {
          step.buttons = bit;
          steps.push_back(step);
        }
      }
    }
    if (verb != "press") {
      step.kind = ScriptStep::Kind::Release;
      for (uint8_t bit : {4, 2, 1}) {
        if (buttons & bit) {
          step.buttons = bit;
          steps.push_back(step);
        }
      }
    }
    return true;
  }
  error = "unknown word '" + std::string(original) + "'";
  return false;
}

}  // namespace

bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, std::string& error) {
  size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < script.size() && script[i] != '\n') ++i;
    } else if (c == '"') {
      std::string text;
      ++i;
      bool closed = false;
      while (i < script.size()) {
        char d = script[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < script.size()) d = script[i++];
        text.push_back(d);
      }
      if (!closed) {
        error = "unterminated text \"" + text;
        return false;
      }
      AddText(steps, text);
    } else {
      size_t start = i;
      while (i < script.size() && !std::isspace(static_cast<unsigned char>(script[i]))) ++i;
      if (!AddWord(steps, script.substr(start, i - start), error)) return false;
    }
  }
  return true;
}

}  // namespace headless
