// Redrawing only the fields a command changed. The screen shows the form
// as the input loop left it, unless something else wrote to it since (the
// listing's window, a map, the graphics failure screen): the cells are
// compared whole to know. Then a field whose colour and text are as shown
// is left as it is; on a form whose fields lie apart and stop short of the
// right edge (where writing would wrap or scroll), drawing the others over
// it gives the cells a whole redraw gives. Fields move only when a form is
// loaded.
#include <algorithm>
#include <cstring>

#include "forms/forms.h"
#include "platform/textscreen/text_screen.h"

namespace forms {
namespace {

constexpr size_t kFieldTextCapacity = 80;

struct ShownForm {
  bool valid = false;
  bool apart = false;  // the fields lie apart and stop short of the right edge
  uint32_t loaded = 0;  // the form loaded when it was shown
  textscreen::ScreenCells cells;
  uint8_t background = 0;
  uint8_t fieldCount = 0;
  FormField fields[kMaxFormFields];
  // The fields written since they were shown, by index, each once.
  bool touched[kMaxFormFields] = {};
  uint8_t touchedList[kMaxFormFields];
  uint8_t touchedCount = 0;
};

ShownForm& Shown() {
  static ShownForm shown;
  return shown;
}

bool& RedrawChangedOnly() {
  static bool on = true;
  return on;
}

size_t Drawn(const FormField& field) { return std::min<size_t>(field.length, kFieldTextCapacity); }

// Colour and text, eight bytes at a time: cheaper than a call per field.
bool SameLook(const FormField& a, const FormField& b) {
  if (a.colour != b.colour) return false;
  const size_t length = Drawn(a);
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.text + i, 8);
    std::memcpy(&y, b.text + i, 8);
    if (x != y) return false;
  }
  for (; i < length; ++i) {
    if (a.text[i] != b.text[i]) return false;
  }
  return true;
}

// On the screen, inside the cells a field may hold, none shared.
bool FieldsLieApart(const FormField* fields, uint8_t count) {
  for (uint8_t i = 0; i < count; ++i) {
    const FormField& a = fields[i];
    if (a.row < 1 || a.row > pc::kTextRows || a.column < 1 || a.column + Drawn(a) > pc::kTextColumns) return false;
    for (uint8_t j = 0; j < i; ++j) {
      const FormField& b = fields[j];
      if (a.row == b.row && a.column < b.column + Drawn(b) && b.column < a.column + Drawn(a)) return false;
    }
  }
  return true;
}

// The screen still shows the form as remembered: false when a whole
// redraw is needed.
bool ScreenShowsTheForm() {
  const ShownForm& shown = Shown();
  const uint8_t count = TheForm.header.fieldCount;
  if (!RedrawChangedOnly() || !shown.valid || !shown.apart || shown.loaded != FormLoads) return false;
  if (count == 0 || count != shown.fieldCount) return false;
  if (TheForm.header.background != shown.background || !textscreen::WindowIsWholeScreen()) return false;
  return std::memcmp(&shown.cells, &textscreen::Cells(), sizeof shown.cells) == 0;
}

}  // namespace

void RememberShownForm() {
  if (!RedrawChangedOnly()) return;
  ShownForm& shown = Shown();
  const uint8_t count = TheForm.header.fieldCount;
  // A form's fields stay where they are until another form is loaded.
  if (!shown.valid || shown.loaded != FormLoads || shown.fieldCount != count) {
    shown.apart = FieldsLieApart(TheForm.fields, count);
  }
  shown.loaded = FormLoads;
  std::memcpy(&shown.cells, &textscreen::Cells(), sizeof shown.cells);
  shown.background = TheForm.header.background;
  shown.fieldCount = count;
  std::memcpy(shown.fields, TheForm.fields, sizeof(FormField) * count);
  for (uint8_t i = 0; i < shown.touchedCount; ++i) shown.touched[shown.touchedList[i]] = false;
  shown.touchedCount = 0;
  shown.valid = true;
}

void NoteFieldTouched(FieldNumber field) {
  ShownForm& shown = Shown();
  const uint8_t index = static_cast<uint8_t>(field - 1);
  if (field < 1 || field > kMaxFormFields || shown.touched[index]) return;
  shown.touched[index] = true;
  shown.touchedList[shown.touchedCount++] = index;
}

void ForgetShownForm() { Shown().valid = false; }

void SetRedrawChangedOnly(bool on) {
  RedrawChangedOnly() = on;
  Shown().valid = false;
}

bool RedrawChangedFieldsWouldServe() { return ScreenShowsTheForm(); }

bool RedrawChangedFields() {
  if (!ScreenShowsTheForm()) return false;
  const ShownForm& shown = Shown();
  const uint8_t count = TheForm.header.fieldCount;
  textscreen::SetBackground(TheForm.header.background);
  // In the order of the form, as a whole redraw writes them.
  for (uint8_t f = 0; f + 1 < count; ++f) {
    if (shown.touched[f] && !SameLook(shown.fields[f], TheForm.fields[f])) DrawField(TheForm.fields[f]);
  }
  // The last field is drawn always: the cursor and the attribute end as a
  // whole redraw leaves them.
  DrawField(TheForm.fields[count - 1]);
  return true;
}

}  // namespace forms
