#include <gtest/gtest.h>

#include <vector>

#include "settings/settings.h"
#include "forms/colour_commands.h"
#include "forms/forms.h"
#include "tests/forms/form_test_support.h"

namespace {

using namespace formtest;

constexpr forms::FieldNumber kInputFields[] = {13, 16, 22, 24, 26, 32, 34, 36};

class ColourCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMachine();
    LoadMenuForm("bruvex2");
    ASSERT_TRUE(forms::FormLoaded);
    settings::Current().TextColour = 15;
    settings::Current().BackgroundColour = 1;
  }
  void TearDown() override {
    settings::Current().TextColour = 7;
    settings::Current().BackgroundColour = 1;
  }
  static uint8_t Colour(forms::FieldNumber field) { return forms::TheForm.fields[field - 1].colour; }
  static uint8_t Background() { return forms::TheForm.header.background; }
};

struct Colours {
  uint8_t text, background;
  bool operator==(const Colours&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Colours& c) {
  return out << int(c.text) << " on " << int(c.background);
}
Colours Settings() { return {settings::Current().TextColour, settings::Current().BackgroundColour}; }

TEST_F(ColourCommands, TextColourCycle) {
  struct Case {
    Colours start;
    Colours after;
  };
  const Case cases[] = {
      {{15, 1}, {8, 1}},   // white runs over to dark grey
      {{8, 1}, {9, 0}},    // bright blue on blue clashes: the background steps back
      {{9, 0}, {10, 0}},
      {{15, 0}, {8, 7}},   // the background steps back from 0 to 7
      {{14, 7}, {15, 6}},  // 15 mod 8 is 7: clash
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start);
    settings::Current().TextColour = c.start.text;
    settings::Current().BackgroundColour = c.start.background;
    forms::CycleTextColour();
    EXPECT_EQ(Settings(), c.after);
    EXPECT_EQ(Background(), c.after.background);
    EXPECT_EQ(Colour(1), c.after.text + 16 * c.after.background);
  }
}

TEST_F(ColourCommands, BackgroundColourCycle) {
  struct Case {
    Colours start;
    Colours after;
  };
  const Case cases[] = {
      {{15, 1}, {15, 2}},
      {{15, 2}, {15, 3}},
      {{15, 6}, {14, 7}},  // yellow on light grey
      {{15, 7}, {15, 0}},
      {{8, 7}, {15, 0}},   // dark grey on black clashes: the text steps back, bright
      {{9, 0}, {8, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start);
    settings::Current().TextColour = c.start.text;
    settings::Current().BackgroundColour = c.start.background;
    forms::CycleBackgroundColour();
    EXPECT_EQ(Settings(), c.after);
    EXPECT_EQ(Background(), c.after.background);
    EXPECT_EQ(Colour(19), c.after.text + 16 * c.after.background);
  }
}

TEST_F(ColourCommands, EightTextStepsComeBackWithTheBackgroundMovedPerClash) {
  int clashes = 0;
  for (int i = 0; i < 8; ++i) {
    const uint8_t before = settings::Current().BackgroundColour;
    forms::CycleTextColour();
    EXPECT_GE(settings::Current().TextColour, 8);
    if (settings::Current().BackgroundColour != before) {
      ++clashes;
      EXPECT_EQ(settings::Current().BackgroundColour, (before + 7) % 8);
    }
  }
  EXPECT_EQ(settings::Current().TextColour, 15);
  EXPECT_EQ(clashes, 1);
  EXPECT_EQ(settings::Current().BackgroundColour, 0);
}

TEST_F(ColourCommands, InputFieldsAndTheBoxMarksKeepTheirColour) {
  forms::CycleTextColour();
  forms::CycleBackgroundColour();
  forms::CycleBackgroundColour();
  for (forms::FieldNumber f : kInputFields) EXPECT_EQ(Colour(f), 0x70) << int(f);
  for (forms::FieldNumber f : forms::KeepColourFields) EXPECT_EQ(Colour(f), 0x70) << int(f);
  const uint8_t expected = static_cast<uint8_t>(settings::Current().TextColour + 16 * settings::Current().BackgroundColour);
  for (forms::FieldNumber f = 1; f <= forms::FieldCount(); ++f) {
    if (forms::IsRecolourable(f)) {
      EXPECT_EQ(Colour(f), expected) << int(f);
    }
  }
  EXPECT_EQ(Colour(39), expected) << "the message line no longer blinks";
}

TEST_F(ColourCommands, RecolourableFields) {
  int count = 0;
  for (forms::FieldNumber f = 1; f <= forms::FieldCount(); ++f) count += forms::IsRecolourable(f);
  EXPECT_EQ(count, 55 - 8 - 7);
  EXPECT_FALSE(forms::IsRecolourable(13));
  EXPECT_FALSE(forms::IsRecolourable(31));
  EXPECT_TRUE(forms::IsRecolourable(28));
  EXPECT_TRUE(forms::IsRecolourable(39));
}

TEST_F(ColourCommands, StartupColours) {
  struct Case {
    const char* name;
    Colours colours;
    bool recoloured;
  };
  const Case cases[] = {
      {"the stock colours leave the form alone", {15, 1}, false},
      {"text option 0 gives dark grey", {8, 1}, true},
      {"same colour number for both, no clash check", {9, 1}, true},
      {"another background", {15, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMenuForm("bruvex2");
    settings::Current().TextColour = c.colours.text;
    settings::Current().BackgroundColour = c.colours.background;
    forms::ApplyStartupColours();
    EXPECT_EQ(Settings(), c.colours);
    if (c.recoloured) {
      EXPECT_EQ(Background(), c.colours.background);
      EXPECT_EQ(Colour(39), c.colours.text + 16 * c.colours.background);
      EXPECT_EQ(Colour(55), c.colours.text + 16 * c.colours.background);
    } else {
      EXPECT_EQ(Background(), 1);
      EXPECT_EQ(Colour(39), 0x9F);
      EXPECT_EQ(Colour(55), 0x1F);
    }
    EXPECT_EQ(Colour(13), 0x70);
    EXPECT_EQ(Colour(23), 0x70);
  }
}

TEST_F(ColourCommands, CommandsDoNotTouchTheCurrentAttributeOrTheScreen) {
  textscreen::SetTextAttribute(0x1F);
  const pc::TextCell before = Cell(2, 1);
  forms::CycleTextColour();
  forms::CycleBackgroundColour();
  EXPECT_EQ(textscreen::TextAttribute(), 0x1F);
  EXPECT_EQ(Cell(2, 1).attribute, before.attribute);
}

}  // namespace
