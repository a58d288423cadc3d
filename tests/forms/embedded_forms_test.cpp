#include <gtest/gtest.h>

#include <string>

#include "forms/embedded_forms.h"
#include "forms/form_keys.h"
#include "forms/forms.h"
#include "tests/forms/form_test_support.h"
#include "text/strings.h"
#include "tools/forms/form_source.h"

namespace {

using namespace formtest;

struct Geometry {
  int row, column, length, colour, kind;
};

// The menu layout, field by field (1-based); field 38 is 4 wide here.
Geometry MenuGeometry(int field) {
  constexpr int D = forms::kDisplay, I = forms::kInput;
  if (field <= 11) return {field, 2, 78, 0x1F, D};
  if (field >= 44 && field <= 49) return {field - 26, 2, 78, 0x1F, D};
  switch (field) {
    case 12: return {12, 2, 25, 0x1F, D};
    case 13: return {12, 28, 35, 0x70, I};
    case 14: return {12, 79, 1, 0x1F, D};
    case 15: return {13, 2, 25, 0x1F, D};
    case 16: return {13, 28, 6, 0x70, I};
    case 17: return {13, 79, 1, 0x1F, D};
    case 18: return {14, 2, 25, 0x1F, D};
    case 19: return {14, 28, 50, 0x1F, D};
    case 20: return {14, 79, 1, 0x1F, D};
    case 21: return {15, 2, 25, 0x1F, D};
    case 22: return {15, 28, 3, 0x70, I};
    case 23: return {15, 31, 1, 0x70, D};
    case 24: return {15, 32, 2, 0x70, I};
    case 25: return {15, 34, 1, 0x70, D};
    case 26: return {15, 35, 2, 0x70, I};
    case 27: return {15, 37, 1, 0x70, D};
    case 28: return {15, 39, 5, 0x1F, D};
    case 29: return {15, 79, 1, 0x1F, D};
    case 30: return {16, 2, 25, 0x1F, D};
    case 31: return {16, 28, 1, 0x70, D};
    case 32: return {16, 29, 2, 0x70, I};
    case 33: return {16, 31, 1, 0x70, D};
    case 34: return {16, 32, 2, 0x70, I};
    case 35: return {16, 34, 1, 0x70, D};
    case 36: return {16, 35, 2, 0x70, I};
    case 37: return {16, 37, 1, 0x70, D};
    case 38: return {16, 39, 4, 0x1F, D};
    case 39: return {17, 48, 30, 0x9F, D};
    case 40: return {17, 79, 1, 0x1F, D};
    case 41: return {16, 79, 1, 0x1F, D};
    case 42: return {17, 2, 25, 0x1F, D};
    case 43: return {17, 28, 10, 0x1F, D};
    case 50: return {24, 2, 43, 0x1F, D};
    case 51: return {24, 46, 1, 0x1F, D};
    case 52: return {24, 50, 7, 0x1F, D};
    case 53: return {24, 58, 12, 0x1F, D};
    case 54: return {24, 79, 1, 0x1F, D};
    case 55: return {25, 2, 78, 0x1F, D};
    default: return {0, 0, 0, 0, 0};
  }
}

struct MenuForm {
  const char* name;
  int northSouthLength;
  const char* east;
  const char* north;
};
void PrintTo(const MenuForm& form, std::ostream* out) { *out << form.name; }

const MenuForm kMenuForms[] = {
    {"bruvex1", 4, "Est  ", "Nord"},
    {"bruvex2", 5, "East ", "North"},
    {"bruvex3", 4, "Est  ", "Nord"},
};

class EmbeddedForms : public ::testing::TestWithParam<MenuForm> {
 protected:
  void SetUp() override {
    StartMachine();
    LoadMenuForm(GetParam().name);
  }
};

TEST_P(EmbeddedForms, LoadsWithTheMenuGeometry) {
  ASSERT_TRUE(forms::FormLoaded);
  const forms::FormHeader& header = forms::TheForm.header;
  EXPECT_EQ(header.background, 1);
  EXPECT_EQ(header.formatTag, 20);
  ASSERT_EQ(header.fieldCount, 55);
  for (int f = 1; f <= 55; ++f) {
    SCOPED_TRACE(f);
    const forms::FormField& field = forms::TheForm.fields[f - 1];
    Geometry g = MenuGeometry(f);
    if (f == 38) g.length = GetParam().northSouthLength;
    EXPECT_EQ(field.number, f);
    EXPECT_EQ(field.row, g.row);
    EXPECT_EQ(field.column, g.column);
    EXPECT_EQ(field.length, g.length);
    EXPECT_EQ(field.colour, g.colour);
    EXPECT_EQ(field.kind, g.kind);
    EXPECT_EQ(field.textLength, g.length);
  }
}

TEST_P(EmbeddedForms, IsStoredScrambled) {
  const uint8_t* image = forms::EmbeddedFormImage(GetParam().name);
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image[0], forms::nameBias);
  EXPECT_NE(forms::EmbeddedFormStartKey(GetParam().name), 0);
}

TEST_P(EmbeddedForms, InitialTexts) {
  EXPECT_EQ(forms::ReadField(28), GetParam().east);
  EXPECT_EQ(forms::ReadField(38), GetParam().north);
  EXPECT_EQ(forms::ReadField(51), "I");
  EXPECT_EQ(forms::ReadField(23), "\xF8");
  EXPECT_EQ(forms::ReadField(25), "'");
  EXPECT_EQ(forms::ReadField(27), "\"");
  EXPECT_EQ(forms::ReadField(31), " ");
  EXPECT_EQ(forms::ReadField(33), "\xF8");
  EXPECT_EQ(forms::ReadField(35), "'");
  EXPECT_EQ(forms::ReadField(37), "\"");
  for (forms::FieldNumber f : {13, 16, 19, 22, 24, 26, 32, 34, 36, 39, 43, 53}) {
    EXPECT_EQ(text::TrimSpaces(forms::ReadField(f)), "") << int(f);
  }
  EXPECT_NE(forms::ReadField(2).find("BRUVEX v1.5"), std::string::npos);
}

// Drawn, the form is one single-line box from column 2 to 79.
TEST_P(EmbeddedForms, DrawsOneClosedFrame) {
  forms::DrawForm();
  const std::string top = ScreenRow(1), bottom = ScreenRow(25);
  EXPECT_EQ(top.substr(1, 78), "\xDA" + std::string(76, '\xC4') + "\xBF");
  EXPECT_EQ(bottom.substr(1, 78), "\xC0" + std::string(76, '\xC4') + "\xD9");
  for (int row = 2; row <= 24; ++row) {
    SCOPED_TRACE(row);
    const std::string line = ScreenRow(row);
    EXPECT_EQ(line[0], ' ');
    EXPECT_EQ(line[79], ' ');
    const bool separator = line[1] == '\xC3';
    if (separator) {
      EXPECT_EQ(line.substr(1, 78), "\xC3" + std::string(76, '\xC4') + "\xB4");
    } else {
      EXPECT_EQ(line[1], '\xB3');
      EXPECT_EQ(line[78], '\xB3');
    }
    EXPECT_EQ(Cell(1, row).attribute & 0x70, 0x10) << "column 1 shows the blue background";
  }
  EXPECT_EQ(ScreenRow(18)[1], '\xC3') << "the menu starts under a separator";
}

// Each menu line names its commands in the half that a click maps to them.
TEST_P(EmbeddedForms, MenuItemsStandInTheirClickHalves) {
  struct Item {
    int row;
    const char* left;
    const char* right;
  };
  const Item items[] = {{19, "F1 ", "F2 "}, {20, "F3 ", "F4 "}, {21, "F5 ", "F6 "},
                        {22, "F7 ", "F8 "}, {23, "F9 ", "F10 "}, {24, "Esc ", nullptr}};
  forms::DrawForm();
  for (const Item& item : items) {
    SCOPED_TRACE(item.row);
    const std::string line = ScreenRow(item.row);
    const size_t left = line.find(item.left);
    ASSERT_NE(left, std::string::npos);
    EXPECT_LE(left + std::string(item.left).size(), 39u) << "left half is columns up to 39";
    if (item.right != nullptr) {
      const size_t right = line.find(item.right);
      ASSERT_NE(right, std::string::npos);
      EXPECT_GE(right + 1, 40u) << "right half is columns 40 and beyond";
    }
  }
}

TEST_P(EmbeddedForms, PassesTheWritersOwnChecks) {
  std::string error;
  EXPECT_TRUE(formwriter::CheckMenuGeometry(forms::TheForm, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(MenuForms, EmbeddedForms, ::testing::ValuesIn(kMenuForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EmbeddedFormImages, AreIntact) { EXPECT_TRUE(forms::EmbeddedFormsIntact()); }

TEST(EmbeddedFormImages, UnknownNames) {
  EXPECT_EQ(forms::EmbeddedFormImage("bruvex4"), nullptr);
  EXPECT_EQ(forms::EmbeddedFormImage(""), nullptr);
  EXPECT_EQ(forms::EmbeddedFormStartKey("menu"), 0);
  EXPECT_NE(forms::EmbeddedFormImage("BRUVEX2"), nullptr);
}

TEST(EmbeddedFormImages, EachFormAnswersOnlyToItsOwnName) {
  StartMachine();
  forms::LoadForm("bruvex1", forms::EmbeddedFormImage("bruvex3"));
  EXPECT_FALSE(forms::FormLoaded);
  forms::LoadForm("bruvex3", forms::EmbeddedFormImage("bruvex3"));
  EXPECT_TRUE(forms::FormLoaded);
}

}  // namespace
