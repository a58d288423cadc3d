#include <gtest/gtest.h>

#include <string>

#include "text/strings.h"

namespace {

TEST(Strings, UpperCaseCopy) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"roma", "ROMA"},
      {"Forl\x8D-Cesena", "FORL\x8D-CESENA"},
      {"a\x82z", "A\x82Z"},
      {"az{`@[AZ09", "AZ{`@[AZ09"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::UpperCaseCopy(c.in), c.out) << c.in;
}

TEST(Strings, TrimSpaces) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {"     ", ""},
      {"  San  Marino  ", "San  Marino"},
      {"x", "x"},
      {"\tx \t", "\tx \t"},
      {" \xFFx\xFF ", "\xFFx\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(text::TrimSpaces(c.in), c.out) << c.in;
}

}  // namespace
