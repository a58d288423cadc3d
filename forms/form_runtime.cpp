#include <algorithm>
#include <cstring>

#include "devices/keyboard.h"
#include "forms/form_image.h"
#include "forms/form_keys.h"
#include "forms/forms.h"
#include "platform/dos/dos.h"
#include "platform/textscreen/text_screen.h"
#include "text/strings.h"

namespace forms {

Form TheForm;
bool FormLoaded = false;
uint32_t FormLoads = 0;
FieldNumber StartField = 0;
uint8_t UpDownStep = 1;

namespace {

constexpr size_t kFieldTextCapacity = 80;
constexpr size_t kNameCapacity = 8;

// Field numbers outside the loaded form are ignored rather than trusted.
FormField* FieldOf(FieldNumber field) {
  if (field < 1 || field > TheForm.header.fieldCount) return nullptr;
  return &TheForm.fields[field - 1];
}

}  // namespace

void InitFormRuntime() {
  FormLoaded = false;
  StartField = 0;
  UpDownStep = 1;
  textscreen::SetBreakCheck(false);
  devices::EnhancedKeys = false;
}

void LoadForm(std::string_view name, const uint8_t* image) {
  ++FormLoads;
  const std::string requested = text::UpperCaseCopy(name.substr(0, kNameCapacity));

  std::memcpy(&TheForm.header, image, kFormHeaderSize);
  // The runtime has room for kMaxFormFields; a larger image is cut to that
  // and refused.
  const bool tooManyFields = TheForm.header.fieldCount > kMaxFormFields;
  if (tooManyFields) TheForm.header.fieldCount = kMaxFormFields;
  std::memcpy(TheForm.fields, image + kFormHeaderSize, kFormFieldSize * TheForm.header.fieldCount);

  FormLoaded = true;

  uint8_t length = TheForm.header.nameLength;
  uint8_t stored[kNameCapacity];
  std::memcpy(stored, TheForm.header.name, kNameCapacity);
  if (length > nameBias) {
    length = static_cast<uint8_t>(length - nameBias);
    for (size_t i = 0; i < std::min<size_t>(length, kNameCapacity); ++i) stored[i] ^= nameMask;
  }
  if (length < 1 || length > kNameCapacity) FormLoaded = false;
  if (FormLoaded &&
      (length != requested.size() || std::memcmp(stored, requested.data(), length) != 0)) {
    FormLoaded = false;
  }
  if (FormLoaded && TheForm.header.formatTag != kFormatTag) FormLoaded = false;
  if (tooManyFields) FormLoaded = false;
}

void ToggleFormScramble(uint8_t startKey) {
  // Every text changes: as good as another form.
  ++FormLoads;
  ToggleScrambleOf(TheForm, startKey, dos::ClockSeed());
}

void DrawWholeForm() {
  textscreen::SetBackground(TheForm.header.background);
  textscreen::ClearWindow();
  for (uint8_t f = 0; f < TheForm.header.fieldCount; ++f) DrawField(TheForm.fields[f]);
}

void DrawField(const FormField& field) {
  textscreen::MoveCursor(field.column, field.row);
  textscreen::SetTextAttribute(field.colour);
  textscreen::WriteText(std::string_view(reinterpret_cast<const char*>(field.text),
                                         std::min<size_t>(field.length, kFieldTextCapacity)));
}

void DrawForm() {
  if (!RedrawChangedFields()) DrawWholeForm();
}

void WriteField(FieldNumber field, std::string_view text) {
  FormField* f = FieldOf(field);
  if (f == nullptr) return;
  NoteFieldTouched(field);
  const size_t length = std::min<size_t>(f->length, kFieldTextCapacity);
  std::memset(f->text, ' ', length);
  // The text is cut to the field's capacity, then to its length.
  const size_t copied = std::min({text.size(), kFieldTextCapacity, length});
  std::memcpy(f->text, text.data(), copied);
  f->textLength = f->length;
}

std::string ReadField(FieldNumber field) {
  const FormField* f = FieldOf(field);
  if (f == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(f->text), std::min<size_t>(f->length, kFieldTextCapacity));
}

void ClearInputFields() {
  for (uint8_t f = 0; f < TheForm.header.fieldCount; ++f) {
    FormField& field = TheForm.fields[f];
    if (field.kind != kInput) continue;
    NoteFieldTouched(static_cast<FieldNumber>(f + 1));
    std::memset(field.text, ' ', std::min<size_t>(field.length, kFieldTextCapacity));
  }
}

uint8_t FieldCount() { return TheForm.header.fieldCount; }

uint8_t GetFieldKind(FieldNumber field) {
  const FormField* f = FieldOf(field);
  return f == nullptr ? kDisplay : f->kind;
}

void SetFieldColour(FieldNumber field, uint8_t attribute) {
  FormField* f = FieldOf(field);
  if (f == nullptr) return;
  NoteFieldTouched(field);
  f->colour = attribute;
}

void SetFormBackground(uint8_t colour) { TheForm.header.background = colour; }

}  // namespace forms
