#include "geo/integer_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseInteger, AcceptedTexts) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},           {"7", 7},           {"07", 7},          {"+8", 8},
      {"-1", -1},         {"300", 300},       {"$FF", 255},       {"$ff", 255},
      {"$1A", 26},        {"-$10", -16},      {"+$0", 0},         {"$7FFFFFFF", INT32_MAX},
      {"$FFFFFFFF", -1},  {"2147483647", INT32_MAX},              {"-2147483648", INT32_MIN},
      {"000000000000045", 45},
  };
  for (const Case& c : cases) {
    int32_t value = 12345;
    EXPECT_TRUE(geo::ParseInteger(c.text, value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(ParseInteger, RejectedTextsLeaveTheValueAlone) {
  const char* cases[] = {"",    " ",  " 8",   "8 ",  "+",   "-",  "$",   "+-1", "--1",
                         "1-",  "1+", "12a",  "$G",  "$1G", "0x1F", "1.5", "1,5", "$-1",
                         "2147483648", "-2147483649", "$100000000", "99999999999999999999", "8\t"};
  for (const char* text : cases) {
    int32_t value = 12345;
    EXPECT_FALSE(geo::ParseInteger(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 12345) << text;
  }
}

TEST(ParseInteger, StopsAtTheViewsEnd) {
  std::string text = "4215";
  int32_t value = 0;
  EXPECT_TRUE(geo::ParseInteger(std::string_view(text).substr(0, 2), value));
  EXPECT_EQ(value, 42);
}

}  // namespace
