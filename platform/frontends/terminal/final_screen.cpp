#include "platform/frontends/terminal/final_screen.h"

#include <algorithm>

#include "platform/cp437/cp437.h"
#include "text/utf8.h"

namespace terminal {
namespace {

bool IsBlank(uint8_t character) { return character == ' ' || character == 0 || character == 0xFF; }

int RowLength(const std::array<pc::TextCell, pc::kTextColumns>& row) {
  int length = pc::kTextColumns;
  while (length > 0 && IsBlank(row[length - 1].character)) --length;
  return length;
}

}  // namespace

std::string FinalScreenText(const pc::VirtualPc& machine) {
  int lastRow = pc::kTextRows - 1;
  while (lastRow >= 0 && RowLength(machine.text[lastRow]) == 0) --lastRow;
  // Blank lines above the cursor were written too (the empty line that
  // ends the option list): the shell's prompt comes where the cursor is.
  const int cursorRow = std::min<int>(machine.cursorRow, pc::kTextRows - 1);
  lastRow = std::max(lastRow, machine.cursorColumn == 0 ? cursorRow - 1 : cursorRow);
  std::string out;
  for (int row = 0; row <= lastRow; ++row) {
    const auto& cells = machine.text[row];
    const int length = RowLength(cells);
    for (int column = 0; column < length; ++column) {
      const uint8_t character = cells[column].character;
      text::AppendUtf8(out, IsBlank(character) ? U' ' : cp437::ToUnicode(character));
    }
    out += '\n';
  }
  return out;
}

}  // namespace terminal
