// The form runtime: one loaded text-mode form of numbered fields, its
// loading and unscrambling, drawing, field access and the input loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forms/menu_command.h"

namespace forms {

using FieldNumber = uint8_t;

constexpr size_t kFormHeaderSize = 12;
constexpr size_t kFormFieldSize = 87;
constexpr uint8_t kMaxFormFields = 200;
constexpr uint8_t kFormatTag = 20;
constexpr uint8_t kInput = 1;
constexpr uint8_t kDisplay = 0;

#pragma pack(push, 1)
struct FormHeader {
  uint8_t nameLength;
  uint8_t name[8];
  uint8_t background;
  uint8_t formatTag;
  uint8_t fieldCount;
};
struct FormField {
  uint8_t number;
  uint8_t row;
  uint8_t column;
  uint8_t length;
  uint8_t colour;
  uint8_t kind;
  uint8_t textLength;
  uint8_t text[80];
};
#pragma pack(pop)
static_assert(sizeof(FormHeader) == kFormHeaderSize);
static_assert(sizeof(FormField) == kFormFieldSize);

struct Form {
  FormHeader header;
  FormField fields[kMaxFormFields];
};

// Runtime state beside the form.
extern Form TheForm;
extern bool FormLoaded;
extern uint32_t FormLoads;  // counts the forms loaded: a form's fields move only then
extern FieldNumber StartField;
extern uint8_t UpDownStep;

void InitFormRuntime();
// image points at 12 + 87 * fieldCount bytes.
void LoadForm(std::string_view name, const uint8_t* image);
void ToggleFormScramble(uint8_t startKey);
// The form on the screen: a whole redraw (the background, then every field
// in order), or, when the screen still shows the form as the input loop
// last left it, the fields that changed since, which comes to the same
// cells, cursor and attribute.
void DrawForm();
void DrawWholeForm();
void DrawField(const FormField& field);
// The screen as the input loop leaves it shows the form: remembered, for
// the next DrawForm to redraw only what changed. Every change of a field's
// text or colour but the input loop's own goes through WriteField,
// ClearInputFields or SetFieldColour, which note the field; only the
// noted ones are compared with what is shown.
void RememberShownForm();
void NoteFieldTouched(FieldNumber field);
// The next DrawForm draws the whole form.
void ForgetShownForm();
// Off: every DrawForm draws the whole form and nothing is remembered, as
// the program did before (for a benchmark beside it).
void SetRedrawChangedOnly(bool on);
// Draws the fields that changed when the screen still shows the form as
// remembered; false, having drawn nothing, when it does not.
bool RedrawChangedFields();
bool RedrawChangedFieldsWouldServe();
// Texts are code page 437 bytes.
void WriteField(FieldNumber field, std::string_view text);
std::string ReadField(FieldNumber field);
void ClearInputFields();
uint8_t FieldCount();
uint8_t GetFieldKind(FieldNumber field);
void SetFieldColour(FieldNumber field, uint8_t attribute);
void SetFormBackground(uint8_t colour);

// The input loop and its field navigation. The menu's rows tell which
// keys end the loop with which command.
FormAnswer RunForm(std::span<const MenuRow> menu);
FieldNumber NextInputField(FieldNumber field);
FieldNumber PrevInputField(FieldNumber field);

}  // namespace forms
