#include <gtest/gtest.h>

#include <string>

#include "forms/embedded_forms.h"
#include "forms/forms.h"
#include "platform/cp437/cp437.h"
#include "platform/dos/dos.h"
#include "settings/query_texts.h"
#include "settings/settings.h"
#include "text/strings.h"

namespace {

class QueryTexts : public ::testing::Test {
 protected:
  void TearDown() override { settings::Current().CountryCode = 0; }
};

// The label of a field of the menu form: its frame bar, then the words.
std::string FormLabel(forms::FieldNumber field) {
  std::string text = forms::ReadField(field);
  for (char& c : text) {
    if (static_cast<uint8_t>(c) == 0xB3) c = ' ';
  }
  return cp437::ToUtf8(text::TrimSpaces(text));
}

TEST_F(QueryTexts, TheAnswersLabelTheirLinesAsTheMenuFormLabelsItsFields) {
  struct Field {
    settings::Label label;
    forms::FieldNumber number;
  } fields[] = {{settings::Label::Name, 12},      {settings::Label::Locator, 15},  {settings::Label::Province, 18},
                {settings::Label::Longitude, 21}, {settings::Label::Latitude, 30}};
  for (uint16_t country : {39, 33, 1}) {
    settings::Current().CountryCode = country;
    forms::LoadMenuForm();
    ASSERT_TRUE(forms::FormLoaded) << country;
    for (const Field& f : fields) EXPECT_EQ(settings::LabelText(f.label), FormLabel(f.number)) << country;
  }
}

TEST_F(QueryTexts, EveryLabelEndsInAColonAndTheValueLabelsAreThePanels) {
  for (uint16_t country : {39, 33, 1}) {
    settings::Current().CountryCode = country;
    for (int l = 0; l <= static_cast<int>(settings::Label::EarthRadius); ++l) {
      const std::string text = settings::LabelText(static_cast<settings::Label>(l));
      ASSERT_FALSE(text.empty()) << country << " " << l;
      EXPECT_EQ(text.back(), ':') << text;
    }
  }
  settings::Current().CountryCode = 1;
  EXPECT_EQ(settings::LabelText(settings::Label::Population), "Dwellers:");
  EXPECT_EQ(settings::LabelText(settings::Label::Area), "Area kmq.:");
  settings::Current().CountryCode = 39;
  EXPECT_EQ(settings::LabelText(settings::Label::Altitude), "Altitudine:");
}

TEST_F(QueryTexts, FaultsOfTheCommandLineAreSaidInTheLanguageOfTheSession) {
  const settings::CommandLine unknown = settings::ReadCommandLine({"--fnd"});
  const settings::CommandLine missing = settings::ReadCommandLine({"--keys"});
  const settings::CommandLine value = settings::ReadCommandLine({"--json=yes"});
  const settings::CommandLine precision = settings::ReadCommandLine({"--locator", "1", "2", "--precision"});
  struct Case {
    uint16_t country;
    const settings::CommandLine& line;
    const char* text;
  } cases[] = {
      {1, unknown, "unknown word '--fnd' (bruvex --help lists the queries)"},
      {39, unknown, "parola sconosciuta '--fnd' (bruvex --help elenca le richieste)"},
      {1, missing, "--keys needs a script of keys"},
      {33, missing, "--keys demande un script de touches"},
      {1, value, "--json takes no value"},
      {39, value, "--json non vuole un valore"},
      {1, precision, "--precision takes 4, 6, 8, 10 or 12"},
  };
  for (const Case& c : cases) {
    settings::Current().CountryCode = c.country;
    const std::optional<settings::Saying> saying = settings::SayingOfFault(c.line);
    ASSERT_TRUE(saying) << c.text;
    EXPECT_EQ(settings::Said(*saying), c.text);
  }
  EXPECT_FALSE(settings::SayingOfFault(settings::ReadCommandLine({"--find", "roma"})));
}

}  // namespace

namespace {

// One wording of a missing data file for the menu and the queries, in the
// session's language, every place searched named in one list.
TEST_F(QueryTexts, AMissingDataFileNamesEveryPlaceSearchedInTheLanguage) {
  std::string installed;
  for (const std::string& directory : dos::InstalledDataDirectories()) installed += ", " + directory;
  ASSERT_FALSE(installed.empty());
  struct Case {
    uint16_t country;
    const char* file;
    settings::Say word;
    std::string text;
  } cases[] = {
      {1, "bruvex.xxx", settings::Say::NamesFileWord,
       "cannot find the names file bruvex.xxx (looked in the current directory, PATH, APPEND" + installed + ")"},
      {39, "bruvex.yyy", settings::Say::PointsFileWord,
       "non trovo il file dei punti bruvex.yyy (cercato in: la directory corrente, PATH, APPEND" + installed + ")"},
      {33, "bruvex.xxx", settings::Say::NamesFileWord,
       "le fichier des noms bruvex.xxx est introuvable (cherch\xC3\xA9 dans : le r\xC3\xA9pertoire courant, PATH, APPEND" +
           installed + ")"},
  };
  for (const Case& c : cases) {
    settings::Current().CountryCode = c.country;
    EXPECT_EQ(settings::MissingDataFile(c.file, c.word), c.text);
  }
}

}  // namespace
