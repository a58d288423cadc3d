// Redrawing only the fields a command changed. The screen shows the form
// as the input loop left it, unless something else wrote to it since (the
// listing's window, a map, the graphics failure screen): the cells are
// compared whole to know. Then a field whose colour and text are as shown
// is left as it is; on a form whose fields lie apart and stop short of the
// right edge (where writing would wrap or scroll), drawing the others over
// it gives the cells a whole redraw gives.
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
  textscreen::ScreenCells cells;
  uint8_t background = 0;
  uint8_t fieldCount = 0;
  FormField fields[kMaxFormFields];
};

ShownForm& Shown() {
  static ShownForm shown;
  return shown;
}

size_t Drawn(const FormField& field) { return std::min<size_t>(field.length, kFieldTextCapacity); }

bool SameGeometry(const FormField& a, const FormField& b) {
  return a.row == b.row && a.column == b.column && a.length == b.length;
}

bool SameLook(const FormField& a, const FormField& b) {
  return a.colour == b.colour && std::memcmp(a.text, b.text, Drawn(a)) == 0;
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

}  // namespace

void RememberShownForm() {
  ShownForm& shown = Shown();
  const uint8_t count = TheForm.header.fieldCount;
  bool sameGeometry = shown.valid && shown.fieldCount == count;
  for (uint8_t f = 0; sameGeometry && f < count; ++f) sameGeometry = SameGeometry(shown.fields[f], TheForm.fields[f]);
  if (!sameGeometry) shown.apart = FieldsLieApart(TheForm.fields, count);
  shown.cells = textscreen::Cells();
  shown.background = TheForm.header.background;
  shown.fieldCount = count;
  std::memcpy(shown.fields, TheForm.fields, sizeof(FormField) * count);
  shown.valid = true;
}

void ForgetShownForm() { Shown().valid = false; }

bool RedrawChangedFieldsWouldServe() {
  const ShownForm& shown = Shown();
  const uint8_t count = TheForm.header.fieldCount;
  if (!shown.valid || !shown.apart || count == 0 || count != shown.fieldCount) return false;
  if (TheForm.header.background != shown.background || !textscreen::WindowIsWholeScreen()) return false;
  if (std::memcmp(&shown.cells, &textscreen::Cells(), sizeof shown.cells) != 0) return false;
  for (uint8_t f = 0; f < count; ++f) {
    if (!SameGeometry(shown.fields[f], TheForm.fields[f])) return false;
  }
  return true;
}

bool RedrawChangedFields() {
  if (!RedrawChangedFieldsWouldServe()) return false;
  const ShownForm& shown = Shown();
  const uint8_t count = TheForm.header.fieldCount;
  textscreen::SetBackground(TheForm.header.background);
  for (uint8_t f = 0; f < count; ++f) {
    // The last field is drawn always: the cursor and the attribute end as
    // a whole redraw leaves them.
    if (f + 1 == count || !SameLook(shown.fields[f], TheForm.fields[f])) DrawField(TheForm.fields[f]);
  }
  return true;
}

}  // namespace forms
