#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/forms.h"
#include "tools/forms/form_source.h"

namespace {

std::unique_ptr<forms::Form> NewForm() { return std::make_unique<forms::Form>(); }

TEST(FormSource, ReadsHeaderAndFields) {
  const std::string source =
      "# a comment\n"
      "\n"
      "form TEST 3\r\n"
      " 1  1  2  5 1F display \"│ é\"\n"
      " 2  2 10  3 70 input   \"\"\"\n"
      " 3  2 14  4 9f display \"a\"b\"\n";
  auto form = NewForm();
  std::string error;
  ASSERT_TRUE(formwriter::ParseFormSource(source, *form, error)) << error;
  EXPECT_EQ(form->header.nameLength, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(form->header.name), 4), "TEST");
  EXPECT_EQ(form->header.background, 3);
  EXPECT_EQ(form->header.formatTag, 20);
  ASSERT_EQ(form->header.fieldCount, 3);
  const forms::FormField& first = form->fields[0];
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.row, 1);
  EXPECT_EQ(first.column, 2);
  EXPECT_EQ(first.length, 5);
  EXPECT_EQ(first.colour, 0x1F);
  EXPECT_EQ(first.kind, forms::kDisplay);
  EXPECT_EQ(first.textLength, 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.text), 5), "\xB3 \x82  ");
  EXPECT_EQ(form->fields[1].kind, forms::kInput);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(form->fields[1].text), 3), "\"  ");
  EXPECT_EQ(form->fields[2].colour, 0x9F);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(form->fields[2].text), 4), "a\"b ");
}

TEST(FormSource, RejectsFaults) {
  struct Case {
    const char* name;
    std::string source;
    const char* message;  // part of the error
  };
  const std::string header = "form TEST 1\n";
  const Case cases[] = {
      {"no header", "# nothing\n", "header is missing"},
      {"field before the header", "1 1 1 1 1F display \"x\"\n", "form NAME"},
      {"lower-case name", "form test 1\n", "upper case"},
      {"name too long", "form ABCDEFGHI 1\n", "1 to 8"},
      {"background 8", "form TEST 8\n", "background"},
      {"numbers out of order", header + "2 1 1 1 1F display \"x\"\n", "field number 1"},
      {"row 26", header + "1 26 1 1 1F display \"x\"\n", "row must be"},
      {"past column 80", header + "1 1 75 7 1F display \"x\"\n", "past column 80"},
      {"length 0", header + "1 1 1 0 1F display \"\"\n", "row must be"},
      {"bad colour", header + "1 1 1 1 1G display \"x\"\n", "hexadecimal"},
      {"bad kind", header + "1 1 1 1 1F label \"x\"\n", "input or display"},
      {"text too long", header + "1 1 1 2 1F display \"\xC3\xA9\xC3\xA9\xC3\xA9\"\n", "3 characters"},
      {"missing quotes", header + "1 1 1 2 1F display x\n", "double quotes"},
      {"one quote", header + "1 1 1 2 1F display \"x\n", "double quotes"},
      {"trailing words", header + "1 1 1 2 1F display \"x\" y\n", "nothing may follow"},
      {"missing column", header + "1 1 2 1F display \"x\"\n", "expected: NUMBER"},
      {"overlap", header + "1 1 1 5 1F display \"\"\n2 1 5 2 1F display \"\"\n", "field 2 overlaps field 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = NewForm();
    std::string error;
    EXPECT_FALSE(formwriter::ParseFormSource(c.source, *form, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(FormSource, TextsCountCharactersNotBytes) {
  auto form = NewForm();
  std::string error;
  EXPECT_TRUE(formwriter::ParseFormSource("form T 1\n1 1 1 3 1F display \"\xC3\xA9\xE2\x94\x80\xC2\xB0\"\n", *form, error))
      << error;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(form->fields[0].text), 3), "\x82\xC4\xF8");
}

TEST(FormSource, MenuGeometryIsEnforced) {
  auto form = NewForm();
  std::string error;
  ASSERT_TRUE(formwriter::ParseFormSource("form BRUVEX1 1\n1 1 2 78 1F display \"\"\n", *form, error));
  EXPECT_FALSE(formwriter::CheckMenuGeometry(*form, error));
  EXPECT_NE(error.find("55 fields"), std::string::npos) << error;
}

}  // namespace
