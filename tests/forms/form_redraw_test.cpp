// The form drawn again after a command: only the fields that changed, when
// the screen still shows the form as the input loop left it, and always
// the cells, cursor and attribute a whole redraw gives.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "menu/menu.h"
#include "tests/forms/form_test_support.h"

namespace {

using namespace formtest;

struct Screen {
  textscreen::ScreenCells cells;
  int column, row;
  uint8_t attribute;
  bool operator==(const Screen& other) const {
    return std::memcmp(&cells, &other.cells, sizeof cells) == 0 && column == other.column && row == other.row &&
           attribute == other.attribute;
  }
};

Screen Now() { return Screen{textscreen::Cells(), textscreen::CursorColumn(), textscreen::CursorRow(), textscreen::TextAttribute()}; }

void Restore(const Screen& screen) {
  pc::Machine().text = screen.cells;
  textscreen::MoveCursor(screen.column, screen.row);
  textscreen::SetTextAttribute(screen.attribute);
}

// DrawForm and a whole redraw from the same screen: what each leaves.
void ExpectAsAWholeRedraw(const std::string& why) {
  const Screen before = Now();
  forms::DrawForm();
  const Screen drawn = Now();
  Restore(before);
  forms::DrawWholeForm();
  ASSERT_TRUE(drawn == Now()) << why;
}

constexpr Key kTypedKeys[] = {kTab, kShiftTab, kUp, kDown, kLeft, kRight, kIns, kDel, kBackspace};

class FormRedraw : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    StartMachine();
    LoadMenuForm(GetParam());
    ASSERT_TRUE(forms::FormLoaded);
  }
};

// Editing, commands writing fields and colours, and writers of the screen
// that are not the form, in random turns.
TEST_P(FormRedraw, GivesWhatAWholeRedrawGives) {
  std::mt19937 random(20270301);
  auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
  int fast = 0;
  for (int pass = 0; pass < 400; ++pass) {
    const int keys = static_cast<int>(random() % 12);
    for (int k = 0; k < keys; ++k) {
      if (chance(60)) {
        Push(Key{static_cast<uint8_t>('a' + random() % 26), 0});
      } else {
        Push(kTypedKeys[random() % std::size(kTypedKeys)]);
      }
    }
    Push(kF1);
    ExpectAsAWholeRedraw("before the input loop of pass " + std::to_string(pass));
    forms::RunForm(menu::MenuTable());
    // What a command does to the form.
    for (int w = static_cast<int>(random() % 6); w > 0; --w) {
      const auto field = static_cast<forms::FieldNumber>(1 + random() % forms::FieldCount());
      forms::WriteField(field, chance(50) ? "" : std::string(random() % 40, static_cast<char>('A' + random() % 26)));
    }
    if (chance(10)) forms::SetFieldColour(static_cast<forms::FieldNumber>(1 + random() % forms::FieldCount()), random() % 256);
    if (chance(5)) forms::SetFormBackground(random() % 8);
    if (chance(10)) forms::ClearInputFields();
    // And what others write on the screen: a listing's window, a blank.
    if (chance(10)) {
      textscreen::SetWindow(3, 2, 78, 24);
      textscreen::WriteText("a listing over the form");
      textscreen::SetWindow(1, 1, 80, 25);
    }
    if (chance(5)) pc::Machine().text[random() % 25][random() % 80].attribute ^= 0x08;
    const bool shown = forms::RedrawChangedFieldsWouldServe();
    fast += shown;
    ExpectAsAWholeRedraw("after the command of pass " + std::to_string(pass));
  }
  // Most passes are served by the redraw of the changed fields.
  EXPECT_GT(fast, 250);
}

// Whatever wrote on the screen but the form, or a form the screen did not
// show, is drawn whole.
TEST_P(FormRedraw, DrawsWholeWhenTheScreenIsNotTheForms) {
  Push(kF1);
  forms::RunForm(menu::MenuTable());
  EXPECT_TRUE(forms::RedrawChangedFieldsWouldServe());
  textscreen::SetWindow(3, 2, 78, 24);
  EXPECT_FALSE(forms::RedrawChangedFieldsWouldServe()) << "the listing's window is set";
  textscreen::SetWindow(1, 1, 80, 25);
  pc::Machine().text[24][0].character ^= 1;
  EXPECT_FALSE(forms::RedrawChangedFieldsWouldServe()) << "a cell changed";
  ExpectAsAWholeRedraw("a cell changed");
  Push(kF1);
  forms::RunForm(menu::MenuTable());
  forms::ForgetShownForm();
  EXPECT_FALSE(forms::RedrawChangedFieldsWouldServe()) << "forgotten";
}

// Fields that overlap, or reach the right edge where writing wraps, are
// drawn whole: over each other, in order.
TEST_P(FormRedraw, DrawsWholeAFormWhoseFieldsMeet) {
  for (int geometry = 0; geometry < 2; ++geometry) {
    StartMachine();
    LoadMenuForm(GetParam());
    forms::FormField& field = forms::TheForm.fields[12];  // the town name box
    if (geometry == 0) field.column = forms::TheForm.fields[11].column + 3;  // over its label
    if (geometry == 1) field.column = static_cast<uint8_t>(81 - field.length);  // to the last column
    Push(kF1);
    forms::RunForm(menu::MenuTable());
    EXPECT_FALSE(forms::RedrawChangedFieldsWouldServe()) << geometry;
    forms::WriteField(13, "ROMA");
    ExpectAsAWholeRedraw("geometry " + std::to_string(geometry));
  }
}

INSTANTIATE_TEST_SUITE_P(MenuForms, FormRedraw, ::testing::Values("bruvex1", "bruvex2", "bruvex3"));

}  // namespace
