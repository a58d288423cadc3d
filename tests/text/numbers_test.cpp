#include <gtest/gtest.h>

#include "text/numbers.h"

namespace {

TEST(Numbers, ThousandsAreGroupedWithTheSeparatorGiven) {
  struct Case {
    char separator;
    uint32_t value;
    const char* text;
  } cases[] = {
      {'.', 0, "         0"},          {'.', 950, "       950"},          {'.', 999, "       999"},
      {'.', 1000, "     1.000"},       {',', 1000, "     1,000"},        {'.', 1234, "     1.234"},
      {'.', 12345, "    12.345"},      {'.', 999999, "   999.999"},      {'.', 1000000, " 1.000.000"},
      {',', 1000000, " 1,000,000"},    {'.', 65535u * 50, " 3.276.750"}, {',', 65535u * 50, " 3,276,750"},
      {'.', 9999999, " 9.999.999"},    {',', 10000000, "10,000,000"},
      // Past eight digits the text outgrows ten characters and has no third separator.
      {'.', 123456789, "123.456.789"}, {'.', 2147483647, "2147.483.647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::FormatThousands(c.value, c.separator), c.text) << c.separator << " " << c.value;
  }
}

TEST(Numbers, TwoDigits) {
  struct Case {
    unsigned value;
    const char* text;
  } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {42, "42"}, {59, "59"}, {99, "99"}, {255, "255"}};
  for (const Case& c : cases) EXPECT_EQ(text::TwoDigits(c.value), c.text) << c.value;
}

}  // namespace
