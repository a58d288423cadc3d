#include "tools/forms/form_source.h"

#include <charconv>
#include <cstring>
#include <vector>

#include "platform/cp437/cp437.h"

namespace formwriter {
namespace {

std::string LineError(int line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool ParseNumber(std::string_view word, int base, int low, int high, int& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value, base);
  return ec == std::errc() && ptr == end && value >= low && value <= high;
}

bool ParseHeader(std::string_view line, int lineNumber, forms::FormHeader& header, std::string& error) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() != 3 || words[0] != "form") {
    error = LineError(lineNumber, "expected: form NAME BACKGROUND");
    return false;
  }
  const std::string_view name = words[1];
  if (name.empty() || name.size() > 8) {
    error = LineError(lineNumber, "the form name must have 1 to 8 characters");
    return false;
  }
  for (char c : name) {
    if (c >= 'a' && c <= 'z') {
      error = LineError(lineNumber, "the form name must be in upper case");
      return false;
    }
  }
  int background = 0;
  if (!ParseNumber(words[2], 10, 0, 7, background)) {
    error = LineError(lineNumber, "the background must be 0 to 7");
    return false;
  }
  std::memset(&header, 0, sizeof header);
  header.nameLength = static_cast<uint8_t>(name.size());
  std::memcpy(header.name, name.data(), name.size());
  header.background = static_cast<uint8_t>(background);
  header.formatTag = forms::kFormatTag;
  header.fieldCount = 0;
  return true;
}

bool ParseField(std::string_view line, int lineNumber, int expectedNumber, forms::FormField& field, std::string& error) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  if (open == std::string_view::npos || close == open) {
    error = LineError(lineNumber, "the field text must stand between double quotes");
    return false;
  }
  const std::vector<std::string_view> words = Words(line.substr(0, open));
  if (words.size() != 6) {
    error = LineError(lineNumber, "expected: NUMBER ROW COLUMN LENGTH COLOUR KIND \"TEXT\"");
    return false;
  }
  int number = 0, row = 0, column = 0, length = 0, colour = 0;
  if (!ParseNumber(words[0], 10, 1, forms::kMaxFormFields, number) || number != expectedNumber) {
    error = LineError(lineNumber, "expected field number " + std::to_string(expectedNumber));
    return false;
  }
  if (!ParseNumber(words[1], 10, 1, 25, row) || !ParseNumber(words[2], 10, 1, 80, column) ||
      !ParseNumber(words[3], 10, 1, 80, length)) {
    error = LineError(lineNumber, "row must be 1 to 25, column and length 1 to 80");
    return false;
  }
  if (column + length - 1 > 80) {
    error = LineError(lineNumber, "the field runs past column 80");
    return false;
  }
  if (!ParseNumber(words[4], 16, 0, 255, colour)) {
    error = LineError(lineNumber, "the colour must be a hexadecimal byte");
    return false;
  }
  uint8_t kind = 0;
  if (words[5] == "input") {
    kind = forms::kInput;
  } else if (words[5] == "display") {
    kind = forms::kDisplay;
  } else {
    error = LineError(lineNumber, "the kind must be input or display");
    return false;
  }
  if (!Words(line.substr(close + 1)).empty()) {
    error = LineError(lineNumber, "nothing may follow the text");
    return false;
  }
  const std::string text = cp437::FromUtf8(line.substr(open + 1, close - open - 1));
  if (text.size() > static_cast<size_t>(length)) {
    error = LineError(lineNumber, "the text has " + std::to_string(text.size()) + " characters, the field " +
                                      std::to_string(length));
    return false;
  }
  std::memset(&field, 0, sizeof field);
  field.number = static_cast<uint8_t>(number);
  field.row = static_cast<uint8_t>(row);
  field.column = static_cast<uint8_t>(column);
  field.length = static_cast<uint8_t>(length);
  field.colour = static_cast<uint8_t>(colour);
  field.kind = kind;
  field.textLength = static_cast<uint8_t>(length);
  std::memset(field.text, ' ', static_cast<size_t>(length));
  std::memcpy(field.text, text.data(), text.size());
  return true;
}

// Which field holds each screen cell, 0 for none.
bool CheckOverlaps(const forms::Form& form, std::string& error) {
  uint8_t owner[25][80] = {};
  for (int f = 0; f < form.header.fieldCount; ++f) {
    const forms::FormField& field = form.fields[f];
    for (int c = 0; c < field.length; ++c) {
      uint8_t& cell = owner[field.row - 1][field.column - 1 + c];
      if (cell != 0) {
        error = "field " + std::to_string(f + 1) + " overlaps field " + std::to_string(cell);
        return false;
      }
      cell = static_cast<uint8_t>(f + 1);
    }
  }
  return true;
}

}  // namespace

bool ParseFormSource(std::string_view source, forms::Form& form, std::string& error) {
  bool haveHeader = false;
  int lineNumber = 0;
  size_t position = 0;
  while (position < source.size()) {
    size_t end = source.find('\n', position);
    if (end == std::string_view::npos) end = source.size();
    std::string_view line = source.substr(position, end - position);
    position = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0].front() == '#') continue;

    if (!haveHeader) {
      if (!ParseHeader(line, lineNumber, form.header, error)) return false;
      haveHeader = true;
      continue;
    }
    if (form.header.fieldCount == forms::kMaxFormFields) {
      error = LineError(lineNumber, "a form holds at most " + std::to_string(forms::kMaxFormFields) + " fields");
      return false;
    }
    const int number = form.header.fieldCount + 1;
    if (!ParseField(line, lineNumber, number, form.fields[number - 1], error)) return false;
    form.header.fieldCount = static_cast<uint8_t>(number);
  }
  if (!haveHeader) {
    error = "the form header is missing";
    return false;
  }
  return CheckOverlaps(form, error);
}

namespace {

struct Geometry {
  int first, last;  // field numbers
  int row;          // 0: the field number minus rowOffset
  int rowOffset;
  int column, length, colour;
  uint8_t kind;
};

constexpr uint8_t D = forms::kDisplay;
constexpr uint8_t I = forms::kInput;

constexpr Geometry kMenuGeometry[] = {
    {1, 11, 0, 0, 2, 78, 0x1F, D},
    {12, 12, 12, 0, 2, 25, 0x1F, D},
    {13, 13, 12, 0, 28, 35, 0x70, I},
    {14, 14, 12, 0, 79, 1, 0x1F, D},
    {15, 15, 13, 0, 2, 25, 0x1F, D},
    {16, 16, 13, 0, 28, 6, 0x70, I},
    {17, 17, 13, 0, 79, 1, 0x1F, D},
    {18, 18, 14, 0, 2, 25, 0x1F, D},
    {19, 19, 14, 0, 28, 50, 0x1F, D},
    {20, 20, 14, 0, 79, 1, 0x1F, D},
    {21, 21, 15, 0, 2, 25, 0x1F, D},
    {22, 22, 15, 0, 28, 3, 0x70, I},
    {23, 23, 15, 0, 31, 1, 0x70, D},
    {24, 24, 15, 0, 32, 2, 0x70, I},
    {25, 25, 15, 0, 34, 1, 0x70, D},
    {26, 26, 15, 0, 35, 2, 0x70, I},
    {27, 27, 15, 0, 37, 1, 0x70, D},
    {28, 28, 15, 0, 39, 5, 0x1F, D},
    {29, 29, 15, 0, 79, 1, 0x1F, D},
    {30, 30, 16, 0, 2, 25, 0x1F, D},
    {31, 31, 16, 0, 28, 1, 0x70, D},
    {32, 32, 16, 0, 29, 2, 0x70, I},
    {33, 33, 16, 0, 31, 1, 0x70, D},
    {34, 34, 16, 0, 32, 2, 0x70, I},
    {35, 35, 16, 0, 34, 1, 0x70, D},
    {36, 36, 16, 0, 35, 2, 0x70, I},
    {37, 37, 16, 0, 37, 1, 0x70, D},
    {38, 38, 16, 0, 39, 4, 0x1F, D},  // 5 in BRUVEX2
    {39, 39, 17, 0, 48, 30, 0x9F, D},
    {40, 40, 17, 0, 79, 1, 0x1F, D},
    {41, 41, 16, 0, 79, 1, 0x1F, D},
    {42, 42, 17, 0, 2, 25, 0x1F, D},
    {43, 43, 17, 0, 28, 10, 0x1F, D},
    {44, 49, 0, 26, 2, 78, 0x1F, D},
    {50, 50, 24, 0, 2, 43, 0x1F, D},
    {51, 51, 24, 0, 46, 1, 0x1F, D},
    {52, 52, 24, 0, 50, 7, 0x1F, D},
    {53, 53, 24, 0, 58, 12, 0x1F, D},
    {54, 54, 24, 0, 79, 1, 0x1F, D},
    {55, 55, 25, 0, 2, 78, 0x1F, D},
};

constexpr int kMenuFieldCount = 55;

}  // namespace

bool CheckMenuGeometry(const forms::Form& form, std::string& error) {
  if (form.header.fieldCount != kMenuFieldCount) {
    error = "a menu form has " + std::to_string(kMenuFieldCount) + " fields, this one " +
            std::to_string(form.header.fieldCount);
    return false;
  }
  const bool english = form.header.nameLength == 7 && std::memcmp(form.header.name, "BRUVEX2", 7) == 0;
  for (const Geometry& g : kMenuGeometry) {
    for (int number = g.first; number <= g.last; ++number) {
      const forms::FormField& field = form.fields[number - 1];
      const int row = g.row != 0 ? g.row : number - g.rowOffset;
      const int length = number == 38 && english ? 5 : g.length;
      if (field.row != row || field.column != g.column || field.length != length || field.colour != g.colour ||
          field.kind != g.kind) {
        error = "field " + std::to_string(number) + " must be at row " + std::to_string(row) + ", column " +
                std::to_string(g.column) + ", " + std::to_string(length) + " long, colour " + std::to_string(g.colour) +
                ", kind " + std::to_string(g.kind);
        return false;
      }
    }
  }
  return true;
}

}  // namespace formwriter
