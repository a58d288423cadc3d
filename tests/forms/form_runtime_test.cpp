#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_image.h"
#include "forms/form_keys.h"
#include "forms/forms.h"
#include "tests/forms/form_test_support.h"
#include "text/strings.h"

namespace {

using namespace formtest;

struct FieldSpec {
  int row, column, length, colour, kind;
  const char* text;
};

// A small plain form: two inputs between display fields, one of them 80
// wide, so that the edge lengths show.
const FieldSpec kSmallForm[] = {
    {1, 1, 80, 0x1F, forms::kDisplay, "top line"},
    {2, 5, 10, 0x70, forms::kInput, "abc"},
    {2, 20, 3, 0x1F, forms::kDisplay, "xyz"},
    {3, 1, 80, 0x70, forms::kInput, ""},
};

std::vector<uint8_t> PlainImage(const char* name, const std::vector<FieldSpec>& specs, uint8_t background = 1) {
  auto form = std::make_unique<forms::Form>();
  std::memset(form.get(), 0, sizeof(forms::Form));
  form->header.nameLength = static_cast<uint8_t>(std::strlen(name));
  std::memcpy(form->header.name, name, std::strlen(name));
  form->header.background = background;
  form->header.formatTag = forms::kFormatTag;
  form->header.fieldCount = static_cast<uint8_t>(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    forms::FormField& f = form->fields[i];
    f.number = static_cast<uint8_t>(i + 1);
    f.row = static_cast<uint8_t>(specs[i].row);
    f.column = static_cast<uint8_t>(specs[i].column);
    f.length = static_cast<uint8_t>(specs[i].length);
    f.colour = static_cast<uint8_t>(specs[i].colour);
    f.kind = static_cast<uint8_t>(specs[i].kind);
    f.textLength = f.length;
    std::memset(f.text, ' ', f.length);
    std::memcpy(f.text, specs[i].text, std::strlen(specs[i].text));
  }
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(form.get());
  return std::vector<uint8_t>(bytes, bytes + forms::FormImageSize(form->header.fieldCount));
}

std::vector<uint8_t> SmallImage(const char* name = "SMALL") {
  return PlainImage(name, std::vector<FieldSpec>(std::begin(kSmallForm), std::end(kSmallForm)));
}

std::vector<uint8_t> Scrambled(std::vector<uint8_t> image, uint8_t startKey) {
  auto form = std::make_unique<forms::Form>();
  std::memcpy(form.get(), image.data(), image.size());
  forms::ToggleScrambleOf(*form, startKey, 1234);
  std::memcpy(image.data(), form.get(), image.size());
  return image;
}

class FormRuntime : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
};

TEST_F(FormRuntime, InitSetsTheDefaultsAndTheKeyboardSource) {
  forms::StartField = 7;
  forms::UpDownStep = 3;
  devices::EnhancedKeys = true;
  textscreen::SetBreakCheck(true);
  forms::InitFormRuntime();
  EXPECT_EQ(forms::StartField, 0);
  EXPECT_EQ(forms::UpDownStep, 1);
  EXPECT_FALSE(forms::FormLoaded);
  EXPECT_FALSE(devices::EnhancedKeys);
  EXPECT_FALSE(textscreen::BreakCheck());
}

TEST_F(FormRuntime, LoadFormChecks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> image;
    const char* requested;
    bool loaded;
  };
  std::vector<Case> cases;
  cases.push_back({"scrambled, lower-case request", Scrambled(SmallImage("SMALL"), 77), "small", true});
  cases.push_back({"plain name is accepted as it is", SmallImage("SMALL"), "Small", true});
  cases.push_back({"another name", Scrambled(SmallImage("SMALL"), 77), "smal", false});
  cases.push_back({"a longer name", Scrambled(SmallImage("SMALL"), 77), "smaller", false});
  cases.push_back({"only 8 characters of the request count", Scrambled(SmallImage("ABCDEFGH"), 9), "abcdefghij", true});
  cases.push_back({"stored name in lower case", Scrambled(SmallImage("small"), 77), "small", false});
  {
    std::vector<uint8_t> image = Scrambled(SmallImage("SMALL"), 77);
    image[10] = 19;
    cases.push_back({"wrong format tag", image, "small", false});
  }
  {
    std::vector<uint8_t> image = SmallImage("SMALL");
    image[0] = forms::nameBias;  // equal to the bias: not marked, so a plain 108
    cases.push_back({"plain length above 8", image, "small", false});
  }
  {
    std::vector<uint8_t> image = Scrambled(SmallImage("SMALL"), 77);
    image[0] = forms::nameBias + 9;
    cases.push_back({"marked length 9", image, "small", false});
  }
  {
    std::vector<uint8_t> image = SmallImage("SMALL");
    image[0] = 0;
    cases.push_back({"length 0", image, "", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms::LoadForm(c.requested, c.image.data());
    EXPECT_EQ(forms::FormLoaded, c.loaded);
    EXPECT_EQ(std::memcmp(&forms::TheForm, c.image.data(), c.image.size()), 0) << "the image is copied in every case";
  }
}

TEST_F(FormRuntime, LoadFormKeepsTheStoredNameAsItIs) {
  std::vector<uint8_t> image = Scrambled(SmallImage("SMALL"), 5);
  forms::LoadForm("small", image.data());
  ASSERT_TRUE(forms::FormLoaded);
  EXPECT_EQ(forms::TheForm.header.nameLength, 5 + forms::nameBias);
  EXPECT_EQ(forms::TheForm.header.name[0], 'S' ^ forms::nameMask);
}

TEST_F(FormRuntime, LoadFormRefusesMoreFieldsThanItHasRoomFor) {
  std::vector<uint8_t> image(forms::FormImageSize(255), ' ');
  std::vector<uint8_t> header = SmallImage("BIG");
  std::memcpy(image.data(), header.data(), forms::kFormHeaderSize);
  image[11] = 201;
  forms::LoadForm("big", image.data());
  EXPECT_FALSE(forms::FormLoaded);
  EXPECT_EQ(forms::FieldCount(), forms::kMaxFormFields);
}

TEST_F(FormRuntime, ToggleRoundTrip) {
  const std::vector<uint8_t> plain = SmallImage("SMALL");
  forms::LoadForm("small", plain.data());
  forms::ToggleFormScramble(200);
  const forms::Form& form = forms::TheForm;
  EXPECT_EQ(form.header.nameLength, 5 + forms::nameBias);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form.header.name[i], "SMALL"[i] ^ forms::nameMask);
  // The running key goes 200, 201, ... per field and restarts for each.
  EXPECT_EQ(form.fields[1].text[0], 'a' ^ 200);
  EXPECT_EQ(form.fields[1].text[1], 'b' ^ 201);
  EXPECT_EQ(form.fields[2].text[0], 'x' ^ 200);
  EXPECT_EQ(form.fields[1].textLength, 10);

  forms::ToggleFormScramble(200);
  EXPECT_EQ(form.header.nameLength, 5);
  EXPECT_EQ(std::memcmp(form.header.name, "SMALL", 5), 0);
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(f + 1);
    const forms::FormField& original = reinterpret_cast<const forms::Form*>(plain.data())->fields[f];
    EXPECT_EQ(std::memcmp(form.fields[f].text, original.text, original.length), 0);
  }
  forms::LoadForm("small", plain.data());
  EXPECT_TRUE(forms::FormLoaded);
}

TEST_F(FormRuntime, ToggleKeySkipsZero) {
  const std::vector<uint8_t> plain = SmallImage("SMALL");
  forms::LoadForm("small", plain.data());
  forms::ToggleFormScramble(254);
  const forms::FormField& top = forms::TheForm.fields[0];
  EXPECT_EQ(top.text[0], 't' ^ 254);
  EXPECT_EQ(top.text[1], 'o' ^ 255);
  EXPECT_EQ(top.text[2], 'p' ^ 1);
  EXPECT_EQ(top.text[3], ' ' ^ 2);
  // 80 characters: key 254 + 79 steps with 0 skipped.
  EXPECT_EQ(top.text[79], ' ' ^ 78);
}

TEST_F(FormRuntime, ToggleFillsOnlyPastTheNameAndTheLength) {
  // Toggled by the writer routine with two seeds: the bytes that differ can
  // only be the filler.
  auto first = std::make_unique<forms::Form>();
  auto second = std::make_unique<forms::Form>();
  const std::vector<uint8_t> image = SmallImage("ABCDEFGH");
  std::memcpy(first.get(), image.data(), image.size());
  std::memcpy(second.get(), image.data(), image.size());
  forms::ToggleScrambleOf(*first, 9, 1);
  forms::ToggleScrambleOf(*second, 9, 2);
  EXPECT_EQ(std::memcmp(first->header.name, second->header.name, 8), 0) << "an 8-character name has no filler";
  EXPECT_EQ(std::memcmp(first->fields[0].text, second->fields[0].text, 80), 0) << "an 80-wide field has no filler";
  EXPECT_EQ(std::memcmp(first->fields[1].text, second->fields[1].text, 10), 0);
  EXPECT_NE(std::memcmp(first->fields[1].text + 10, second->fields[1].text + 10, 70), 0);

  const std::vector<uint8_t> shortName = SmallImage("AB");
  std::memcpy(first.get(), shortName.data(), shortName.size());
  std::memcpy(second.get(), shortName.data(), shortName.size());
  forms::ToggleScrambleOf(*first, 9, 1);
  forms::ToggleScrambleOf(*second, 9, 2);
  EXPECT_EQ(std::memcmp(first->header.name, second->header.name, 2), 0);
  EXPECT_NE(std::memcmp(first->header.name + 2, second->header.name + 2, 6), 0);
}

TEST_F(FormRuntime, ToggleWithTheWrongKeyGivesAPlainNameButGarbledTexts) {
  const std::vector<uint8_t> scrambled = Scrambled(SmallImage("SMALL"), 40);
  forms::LoadForm("small", scrambled.data());
  forms::ToggleFormScramble(41);
  EXPECT_EQ(forms::TheForm.header.nameLength, 5);
  EXPECT_EQ(std::memcmp(forms::TheForm.header.name, "SMALL", 5), 0);
  EXPECT_NE(forms::ReadField(3), "xyz");
  EXPECT_EQ(forms::ReadField(3)[0], 'x' ^ 40 ^ 41);
}

TEST_F(FormRuntime, WriteAndReadField) {
  const std::vector<uint8_t> plain = SmallImage();
  forms::LoadForm("small", plain.data());
  struct Case {
    forms::FieldNumber field;
    std::string text;
    std::string read;
  };
  const Case cases[] = {
      {2, "", std::string(10, ' ')},
      {2, "Roma", "Roma      "},
      {2, "0123456789", "0123456789"},
      {2, "0123456789ABC", "0123456789"},
      {2, "  lead", "  lead    "},
      {3, "\xB3\x82", "\xB3\x82 "},
      {4, std::string(100, 'x'), std::string(80, 'x')},
      {4, "short", "short" + std::string(75, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    forms::WriteField(c.field, c.text);
    EXPECT_EQ(forms::ReadField(c.field), c.read);
    EXPECT_EQ(forms::TheForm.fields[c.field - 1].textLength, forms::TheForm.fields[c.field - 1].length);
  }
}

TEST_F(FormRuntime, FieldNumbersOutsideTheFormAreIgnored) {
  const std::vector<uint8_t> plain = SmallImage();
  forms::LoadForm("small", plain.data());
  forms::WriteField(0, "x");
  forms::WriteField(5, "x");
  forms::SetFieldColour(5, 0x44);
  EXPECT_EQ(forms::ReadField(0), "");
  EXPECT_EQ(forms::ReadField(5), "");
  EXPECT_EQ(forms::GetFieldKind(5), forms::kDisplay);
  EXPECT_EQ(std::memcmp(&forms::TheForm, plain.data(), plain.size()), 0);
}

TEST_F(FormRuntime, ClearInputFieldsLeavesDisplayFields) {
  LoadMenuForm("bruvex1");
  ASSERT_TRUE(forms::FormLoaded);
  forms::WriteField(13, "ROMA");
  forms::WriteField(19, "ROMA (RM) LAZIO");
  forms::WriteField(36, "12");
  forms::ClearInputFields();
  EXPECT_EQ(forms::ReadField(13), std::string(35, ' '));
  EXPECT_EQ(forms::ReadField(36), "  ");
  EXPECT_EQ(text::TrimSpaces(forms::ReadField(19)), "ROMA (RM) LAZIO");
  EXPECT_EQ(forms::ReadField(23), "\xF8");
}

TEST_F(FormRuntime, KindsColoursAndBackground) {
  const std::vector<uint8_t> plain = SmallImage();
  forms::LoadForm("small", plain.data());
  EXPECT_EQ(forms::FieldCount(), 4);
  EXPECT_EQ(forms::GetFieldKind(1), forms::kDisplay);
  EXPECT_EQ(forms::GetFieldKind(2), forms::kInput);
  forms::SetFieldColour(3, 0x4E);
  forms::SetFormBackground(5);
  EXPECT_EQ(forms::TheForm.fields[2].colour, 0x4E);
  EXPECT_EQ(forms::TheForm.header.background, 5);
}

TEST_F(FormRuntime, DrawFormPaintsEveryFieldOnTheBackground) {
  const std::vector<uint8_t> plain = SmallImage();
  forms::LoadForm("small", plain.data());
  textscreen::SetTextAttribute(0x0E);
  textscreen::WriteText("left over");
  forms::SetFieldColour(3, 0x4E);
  forms::SetFormBackground(2);
  forms::DrawForm();
  EXPECT_EQ(ScreenRow(1), "top line" + std::string(72, ' '));
  EXPECT_EQ(Cell(1, 1).attribute, 0x1F);
  EXPECT_EQ(ScreenRow(2).substr(0, 25), "    abc            xyz   ");
  EXPECT_EQ(Cell(4, 2).attribute, 0x2E) << "gaps show the form background";
  EXPECT_EQ(Cell(5, 2).attribute, 0x70);
  EXPECT_EQ(Cell(20, 2).attribute, 0x4E);
  EXPECT_EQ(Cell(1, 25).attribute, 0x2E);
  EXPECT_EQ(ScreenRow(25), std::string(80, ' '));
  EXPECT_EQ(textscreen::TextAttribute(), 0x70) << "the last field's colour stays current";
}

}  // namespace
