#include <algorithm>
#include <cstring>

#include "devices/keyboard.h"
#include "devices/mouse.h"
#include "forms/forms.h"
#include "platform/bios/bios.h"
#include "platform/pc/scan_codes.h"
#include "platform/textscreen/text_screen.h"

namespace forms {
namespace {

constexpr uint8_t kLeftButton = 1;

FormField& Field(FieldNumber field) { return TheForm.fields[field - 1]; }
bool InForm(FieldNumber field) { return field >= 1 && field <= TheForm.header.fieldCount; }

// Characters of the field's text the editor may touch: its length, but never
// more than the text holds, whatever length a loaded image claims.
int TextLength(const FormField& field) { return std::min<int>(field.length, sizeof field.text); }

// Position p of the cursor within the field, 1 for its first character.
int EditPosition(const FormField& field) { return textscreen::CursorColumn() - field.column + 1; }

// Some video BIOSes read the mode in AL while setting the cursor, so the
// mode is read first and left in the request.
void SetCursorLines(uint8_t firstLine, uint8_t lastLine) {
  const uint8_t mode = bios::VideoMode();
  (void)mode;
  bios::SetCursorShape(firstLine, lastLine);
}
void SetUnderlineCursor() { SetCursorLines(14, 15); }
void SetBlockCursor() { SetCursorLines(0, 15); }

void RedrawField(const FormField& field) {
  textscreen::MoveCursor(field.column, field.row);
  textscreen::WriteText(std::string_view(reinterpret_cast<const char*>(field.text),
                                         static_cast<size_t>(TextLength(field))));
}

// Removes character p (1-based) and closes the gap with a space at the end.
void DeleteCharacter(FormField& field, int p) {
  const int length = TextLength(field);
  if (p < 1 || p > length) return;
  std::memmove(field.text + p - 1, field.text + p, static_cast<size_t>(length - p));
  field.text[length - 1] = ' ';
}

// Puts c before character p; the last character falls off.
void InsertCharacter(FormField& field, int p, uint8_t c) {
  const int length = TextLength(field);
  if (p < 1 || p > length) return;
  std::memmove(field.text + p, field.text + p - 1, static_cast<size_t>(length - p));
  field.text[p - 1] = c;
}

FieldNumber StepToInputField(FieldNumber field, int step) {
  const uint8_t count = TheForm.header.fieldCount;
  if (count == 0) return field;
  FieldNumber g = field;
  // Bounded by the field count so that a number outside the form cannot
  // make the search run for ever; within the form it ends at the same place.
  for (unsigned visited = 0; visited < count; ++visited) {
    g = static_cast<FieldNumber>(g + step);
    if (g > count) g = 1;
    if (g == 0) g = count;
    if (Field(g).kind == kInput || g == field) break;
  }
  const FormField& target = Field(g);
  textscreen::MoveCursor(target.column, target.row);
  textscreen::SetTextAttribute(target.colour);
  return g;
}

struct Editor {
  FieldNumber current;
  bool insertMode;
};

void TypeCharacter(Editor& editor, uint8_t c) {
  FormField& field = Field(editor.current);
  const int column = textscreen::CursorColumn();
  const int row = textscreen::CursorRow();
  const int p = EditPosition(field);
  if (!editor.insertMode) {
    textscreen::WriteChar(c);
    if (p >= 1 && p <= TextLength(field)) field.text[p - 1] = c;
  } else {
    InsertCharacter(field, p, c);
    RedrawField(field);
    textscreen::MoveCursor(column + 1, row);
  }
  if (textscreen::CursorColumn() == field.column + field.length) editor.current = NextInputField(editor.current);
}

// The command of a key in the menu's rows; None when it has none.
MenuCommand CommandOf(std::span<const MenuRow> menu, MenuKey::Kind kind, uint8_t code) {
  for (const MenuRow& row : menu) {
    if (row.key.kind == kind && row.key.code == code) return row.command;
  }
  return MenuCommand::None;
}

void EditByScanCode(Editor& editor, uint8_t scanCode) {
  FormField& field = Field(editor.current);
  const int column = textscreen::CursorColumn();
  const int row = textscreen::CursorRow();
  const int p = EditPosition(field);
  switch (scanCode) {
    case pc::scan::Tab:  // Shift-Tab: the Tab key without its character
      editor.current = PrevInputField(editor.current);
      break;
    case pc::scan::Up:
      for (uint8_t i = 0; i < UpDownStep; ++i) editor.current = PrevInputField(editor.current);
      break;
    case pc::scan::Down:
      for (uint8_t i = 0; i < UpDownStep; ++i) editor.current = NextInputField(editor.current);
      break;
    case pc::scan::Left:
      if (p > 1) {
        textscreen::MoveCursor(column - 1, row);
      } else {
        editor.current = PrevInputField(editor.current);
        const FormField& previous = Field(editor.current);
        textscreen::MoveCursor(previous.column + previous.length - 1, previous.row);
      }
      break;
    case pc::scan::Right:
      if (p == field.length) {
        editor.current = NextInputField(editor.current);
      } else {
        textscreen::MoveCursor(column + 1, row);
      }
      break;
    case pc::scan::Insert:
      editor.insertMode = !editor.insertMode;
      if (editor.insertMode) {
        SetBlockCursor();
      } else {
        SetUnderlineCursor();
      }
      break;
    case pc::scan::Delete:
      DeleteCharacter(field, p);
      RedrawField(field);
      textscreen::MoveCursor(column, row);
      break;
    default:
      break;
  }
}

void EditByCharacter(Editor& editor, uint8_t key) {
  if (key >= pc::character::FirstPrintable) {
    TypeCharacter(editor, key);
  } else if (key == pc::character::Tab) {
    editor.current = NextInputField(editor.current);
  } else if (key == pc::character::Backspace) {
    FormField& field = Field(editor.current);
    const int column = textscreen::CursorColumn();
    const int row = textscreen::CursorRow();
    const int p = EditPosition(field);
    if (p > 1) {
      DeleteCharacter(field, p - 1);
      RedrawField(field);
      textscreen::MoveCursor(column - 1, row);
    }
  }
}

MenuCommand HandleKey(Editor& editor, std::span<const MenuRow> menu, uint8_t key) {
  // A form without fields still answers the command keys.
  const bool editable = InForm(editor.current);
  if (key == pc::character::None) {
    // The second code of a two-part key is a scan code, never a character.
    const uint8_t scanCode = devices::ReadKeyCode();
    const MenuCommand command = CommandOf(menu, MenuKey::Kind::ScanCode, scanCode);
    if (command == MenuCommand::None && editable) EditByScanCode(editor, scanCode);
    return command;
  }
  const MenuCommand command = CommandOf(menu, MenuKey::Kind::Character, key);
  if (command == MenuCommand::None && editable) EditByCharacter(editor, key);
  return command;
}

bool LeftButtonDown() { return !devices::ButtonUp(kLeftButton); }

}  // namespace

FieldNumber NextInputField(FieldNumber field) { return StepToInputField(field, +1); }
FieldNumber PrevInputField(FieldNumber field) { return StepToInputField(field, -1); }

FormAnswer RunForm(std::span<const MenuRow> menu) {
  const uint8_t savedAttribute = textscreen::TextAttribute();
  DrawForm();
  Editor editor{0, false};
  editor.current = NextInputField(StartField == 0 ? TheForm.header.fieldCount : StartField);

  FormAnswer answer;
  do {
    while (!devices::KeyAvailable() && !(devices::MousePresent && LeftButtonDown())) {
    }
    bool keyRead = false;
    uint8_t key = 0;
    if (devices::KeyAvailable()) {
      key = devices::ReadKeyCode();
      keyRead = true;
    }
    answer.command = MenuCommand::None;
    if (devices::MousePresent && LeftButtonDown()) {
      answer.clickColumn = static_cast<uint16_t>(devices::MouseX() / 8);
      answer.clickRow = static_cast<uint16_t>(devices::MouseY() / 8);
      while (LeftButtonDown()) {
      }
      answer.command = MenuCommand::Click;
    } else if (keyRead) {
      answer.command = HandleKey(editor, menu, key);
    }
  } while (answer.command == MenuCommand::None);

  textscreen::SetTextAttribute(savedAttribute);
  if (editor.insertMode) SetUnderlineCursor();
  // What the editor wrote it wrote into the fields too.
  RememberShownForm();
  return answer;
}

}  // namespace forms
