#include "settings/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/messages.h"
#include "settings/settings.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "platform/pc/virtual_pc.h"
#include "platform/textscreen/text_screen.h"

namespace {

struct Settings {
  uint16_t country;
  std::string adapter;
  int text, background;
  bool mouse;
};

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::Current().CountryCode = 1234;
    settings::Current().AdapterName = "stale";
    settings::Current().TextColour = 7;
    settings::Current().BackgroundColour = 1;
    settings::Current().MouseEnabled = true;
  }
  static Settings Parse(const std::vector<std::string>& words) {
    dos::SetCommandLine(words);
    settings::ParseOptions();
    return Settings{settings::Current().CountryCode, settings::Current().AdapterName, settings::Current().TextColour, settings::Current().BackgroundColour, settings::Current().MouseEnabled};
  }
};

TEST_F(Options, TableOfCommandLines) {
  struct Case {
    std::vector<std::string> words;
    Settings expected;
  } cases[] = {
      {{}, {0, "auto", 7, 1, true}},
      {{"/C"}, {0, "CGA", 7, 1, true}},
      {{"/c"}, {0, "CGA", 7, 1, true}},
      {{"/E"}, {0, "EGA", 7, 1, true}},
      {{"/h"}, {0, "HERCULES", 7, 1, true}},
      {{"/V"}, {0, "VGA", 7, 1, true}},
      {{"/CGA"}, {0, "auto", 7, 1, true}},
      {{"/HER"}, {0, "auto", 7, 1, true}},
      {{"/C", "/V"}, {0, "VGA", 7, 1, true}},
      {{"/C/V"}, {0, "VGA", 7, 1, true}},
      {{"/C/IT/NM"}, {39, "CGA", 7, 1, false}},
      {{"/it"}, {39, "auto", 7, 1, true}},
      {{"/FR"}, {33, "auto", 7, 1, true}},
      {{"/En"}, {1, "auto", 7, 1, true}},
      {{"/IT", "/FR"}, {33, "auto", 7, 1, true}},
      {{"/FR/EN/IT"}, {39, "auto", 7, 1, true}},
      {{"/F0"}, {0, "auto", 0, 1, true}},
      {{"/f7/b0"}, {0, "auto", 7, 0, true}},
      {{"/F3", "/F5"}, {0, "auto", 5, 1, true}},
      {{"/B6"}, {0, "auto", 7, 6, true}},
      {{"/F8", "/F", "/F07", "/B9", "/B", "/FA"}, {0, "auto", 7, 1, true}},
      {{"/nm"}, {0, "auto", 7, 1, false}},
      {{"/NMX", "/N", "/M"}, {0, "auto", 7, 1, true}},
      {{"/"}, {0, "auto", 7, 1, true}},
      {{"//"}, {0, "auto", 7, 1, true}},
      {{"//C"}, {0, "CGA", 7, 1, true}},
      {{"/IT/"}, {39, "auto", 7, 1, true}},
      {{"/C//E/"}, {0, "EGA", 7, 1, true}},
      {{"/C /IT"}, {39, "CGA", 7, 1, true}},   // blanks split words as DOS does
      {{"/C\t/B2"}, {0, "CGA", 7, 2, true}},
      {{"CGA", "/E"}, {0, "EGA", 7, 1, true}},  // a word without "/" is skipped whole
      {{"C/IT"}, {0, "auto", 7, 1, true}},
      {{"--query", "/V"}, {0, "VGA", 7, 1, true}},
      {{"/C/?IT"}, {0, "CGA", 7, 1, true}},     // "?IT" is not "?"
  };
  for (const Case& c : cases) {
    SetUp();
    Settings s = Parse(c.words);
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    EXPECT_EQ(s.country, c.expected.country) << line;
    EXPECT_EQ(s.adapter, c.expected.adapter) << line;
    EXPECT_EQ(s.text, c.expected.text) << line;
    EXPECT_EQ(s.background, c.expected.background) << line;
    EXPECT_EQ(s.mouse, c.expected.mouse) << line;
  }
}

TEST_F(Options, WordsWithoutSlashAreNoticedAndQueriesAreNot) {
  Parse({"CGA", "--list", "/V", "it"});
  EXPECT_EQ(settings::OptionNotices(),
            (std::vector<std::string>{"bruvex: ignoring 'CGA': options begin with /",
                                      "bruvex: ignoring 'it': options begin with /"}));
  Parse({"/V"});
  EXPECT_TRUE(settings::OptionNotices().empty());
}

// --geography, --boundaries and --declutter start the maps with their layer
// or their names on, each its own.
TEST_F(Options, TheMenusWordsStartTheMapsWithTheirLayerOrTheirNamesDecluttered) {
  struct Case {
    const char* word;
    const char* upperCase;
    bool settings::Settings::*flag;
  };
  const Case cases[] = {{"--geography", "--GEOGRAPHY", &settings::Settings::GeographyLayer},
                        {"--boundaries", "--BOUNDARIES", &settings::Settings::BoundariesLayer},
                        {"--declutter", "--DECLUTTER", &settings::Settings::DeclutterNames}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    settings::Current().*c.flag = true;
    Parse({"/V"});
    EXPECT_FALSE(settings::Current().*c.flag) << "off unless asked";
    Parse({"/EN", c.word, "/C"});
    EXPECT_TRUE(settings::Current().*c.flag);
    for (const Case& other : cases) {
      if (other.flag != c.flag) {
        EXPECT_FALSE(settings::Current().*other.flag) << other.word << " stays off";
      }
    }
    EXPECT_EQ(settings::Current().AdapterName, "CGA") << "the options around it still count";
    EXPECT_TRUE(settings::OptionNotices().empty());
    Parse({c.upperCase});
    EXPECT_FALSE(settings::Current().*c.flag) << "the word is written in lower case, like the front ends' words";
  }
  Parse({"/EN", "--declutter", "--boundaries", "--geography"});
  EXPECT_TRUE(settings::Current().GeographyLayer && settings::Current().DeclutterNames &&
              settings::Current().BoundariesLayer)
      << "all at once";
  // The localities, which only the map's H leaves out, are shown at the
  // start of every run.
  settings::Current().ShowLocalities = false;
  Parse({"/EN"});
  EXPECT_TRUE(settings::Current().ShowLocalities);
  settings::Current().GeographyLayer = false;
  settings::Current().DeclutterNames = false;
  settings::Current().BoundariesLayer = false;
}

TEST_F(Options, QueryCountryTakesTheDosCountryCode) {
  ::setenv("LC_ALL", "fr_BE.UTF-8", 1);
  settings::QueryCountry();
  EXPECT_EQ(settings::Current().CountryCode, 32);
  EXPECT_EQ(settings::MessageText(settings::MessageId::West), "Ouest");
  ::setenv("LC_ALL", "it_IT.UTF-8", 1);
  settings::QueryCountry();
  EXPECT_EQ(settings::Current().CountryCode, 39);
  ::unsetenv("LC_ALL");
}

TEST_F(Options, FrenchOptionOnAnItalianMachineKeepsTheOption) {
  ::setenv("LC_ALL", "it_IT.UTF-8", 1);
  Parse({"/FR"});
  EXPECT_EQ(settings::Current().CountryCode, 33);
  EXPECT_EQ(settings::MessageText(settings::MessageId::West), "Ouest");
  ::unsetenv("LC_ALL");
}

std::string ScreenRow(int row) {
  std::string text;
  for (const pc::TextCell& cell : pc::Machine().text[row]) text.push_back(static_cast<char>(cell.character));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Runs in the dying child: compares the screen with the help of the current
// language and reports on standard error, where the parent can see it.
void ReportHelpScreen() {
  std::vector<std::string> expected = {"", settings::MessageText(settings::MessageId::Title), "", settings::MessageText(settings::MessageId::Parameters), ""};
  for (settings::MessageId id :
       {settings::MessageId::CgaOption, settings::MessageId::HerculesOption, settings::MessageId::EgaOption,
        settings::MessageId::VgaOption, settings::MessageId::ItalianOption, settings::MessageId::FrenchOption,
        settings::MessageId::EnglishOption, settings::MessageId::TextColourOption, settings::MessageId::BackgroundColourOption,
        settings::MessageId::NoMouseOption}) {
    expected.push_back(settings::MessageText(id));
  }
  expected.push_back("");
  std::string report = "help screen matches";
  for (size_t row = 0; row < expected.size(); ++row) {
    std::string shown = ScreenRow(static_cast<int>(row));
    if (shown != expected[row]) report = "row " + std::to_string(row) + ": " + shown;
  }
  if (textscreen::CursorRow() != static_cast<int>(expected.size()) + 1) {
    report += "; cursor row " + std::to_string(textscreen::CursorRow());
  }
  if (!settings::Current().MouseEnabled) report += "; an option after /? was read";
  // Standard error takes UTF-8; the messages are code page 437.
  dos::WriteStandardError(report + " in " + cp437::ToUtf8(settings::MessageText(settings::MessageId::Parameters)));
}

using OptionsDeathTest = Options;

TEST_F(OptionsDeathTest, HelpIsInTheDosLanguageAndEndsWithExitCodeOne) {
  struct Case {
    const char* locale;
    const char* parameters;
  } cases[] = {
      {"de_DE.UTF-8", "Parameters:"}, {"it_IT.UTF-8", "Parametri disponibili:"}, {"fr_CH", "Param\xC3\xA8tres:"}};
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.locale, 1);
    EXPECT_EXIT(
        {
          pc::ResetMachine();
          textscreen::InitTextScreen();
          dos::InstallExitHandler(ReportHelpScreen);
          Parse({"/EN/IT/?", "/NM"});
        },
        ::testing::ExitedWithCode(1), std::string("help screen matches in ") + c.parameters);
  }
  ::unsetenv("LC_ALL");
}

TEST_F(OptionsDeathTest, HelpStillReportsTheWordsPassedOverBeforeIt) {
  EXPECT_EXIT(Parse({"CGA", "/?", "VGA"}), ::testing::ExitedWithCode(1), "ignoring 'CGA': options begin with /");
}

}  // namespace
