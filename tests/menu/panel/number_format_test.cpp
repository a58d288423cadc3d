#include <gtest/gtest.h>

#include <string>

#include "settings/settings.h"
#include "menu/panel/panel.h"

namespace {

class NumberFormat : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current().CountryCode = 0; }
};

TEST_F(NumberFormat, ThousandsSeparatorFollowsTheCountryCode) {
  struct Case {
    uint16_t country;
    uint32_t value;
    const char* text;
  } cases[] = {
      {39, 0, "         0"},         {39, 950, "       950"},        {39, 999, "       999"},
      {39, 1000, "     1.000"},      {1, 1000, "     1,000"},        {39, 1234, "     1.234"},
      {44, 12345, "    12.345"},     {0, 999999, "   999.999"},      {33, 1000000, " 1.000.000"},
      {1, 1000000, " 1,000,000"},    {352, 65535u * 50, " 3.276.750"}, {1, 65535u * 50, " 3,276,750"},
      {2, 9999999, " 9.999.999"},    {1, 10000000, "10,000,000"},
      // Past eight digits the text outgrows ten characters and has no third separator.
      {39, 123456789, "123.456.789"}, {39, 2147483647, "2147.483.647"},
  };
  for (const Case& c : cases) {
    settings::Current().CountryCode = c.country;
    EXPECT_EQ(panel::FormatThousands(c.value), c.text) << c.country << " " << c.value;
  }
}

TEST_F(NumberFormat, TwoDigits) {
  struct Case {
    unsigned value;
    const char* text;
  } cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {42, "42"}, {59, "59"}, {99, "99"}};
  for (const Case& c : cases) EXPECT_EQ(panel::TwoDigits(c.value), c.text) << c.value;
}

}  // namespace
