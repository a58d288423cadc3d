// --help and the manual pages say what the program is: every word of the
// command line's table in each manual's synopsis and in --help, the same
// exit codes in every one of them, in three languages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/command_line.h"
#include "tests/queries/query_test_support.h"
#include "tests/support/shell.h"

namespace {

const char* const kManuals[] = {"packaging/man/bruvex.1", "packaging/man/it/bruvex.1", "packaging/man/fr/bruvex.1"};
const char* const kLanguages[] = {"/EN", "/IT", "/FR"};

// A section of a manual, from its heading to the next, roff's "\-" as "-".
std::string Section(const std::string& manual, int index) {
  const std::string text = testsupport::ReadWholeFile(std::string(BRUVEX_SOURCE_DIR) + "/" + manual);
  size_t start = std::string::npos;
  for (int i = 0, at = 0; i <= index; ++i) {
    start = text.find("\n.SH ", at);
    if (start == std::string::npos) return "";
    at = static_cast<int>(start) + 1;
  }
  const size_t end = text.find("\n.SH ", start + 1);
  std::string section = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  for (size_t at; (at = section.find("\\-")) != std::string::npos;) section.replace(at, 2, "-");
  return section;
}

// The section whose heading is one of these.
std::string SectionNamed(const std::string& manual, std::initializer_list<const char*> headings) {
  for (int i = 0; i < 30; ++i) {
    const std::string section = Section(manual, i);
    if (section.empty()) break;
    for (const char* heading : headings) {
      if (section.rfind(std::string("\n.SH ") + heading, 0) == 0) return section;
    }
  }
  return "";
}

TEST(Manual, TheSynopsisHasEveryWordOfTheCommandLine) {
  for (const char* manual : kManuals) {
    const std::string synopsis = SectionNamed(manual, {"SYNOPSIS", "SINTASSI"});
    ASSERT_FALSE(synopsis.empty()) << manual;
    for (const settings::WordEntry& entry : settings::WordTable()) {
      EXPECT_NE(synopsis.find(std::string(entry.text)), std::string::npos) << manual << ": " << entry.text;
    }
    for (const char* more : {"-h", ".B -\n", "--\n", "/IT"}) {
      EXPECT_NE(synopsis.find(more), std::string::npos) << manual << ": " << more;
    }
  }
}

TEST(Manual, EveryExitCodeOfHelpIsInTheManualsTableAndNoOtherAndEveryLocatorLength) {
  const std::set<std::string> codes = {"0", "1", "2", "3", "4", "5", "6", "100"};
  for (const char* manual : kManuals) {
    const std::string status = SectionNamed(manual, {"EXIT STATUS", "CODICI DI USCITA", "CODE DE SORTIE"});
    ASSERT_FALSE(status.empty()) << manual;
    std::set<std::string> listed;
    for (size_t at = 0; (at = status.find("\n.TP\n.B ", at)) != std::string::npos; ++at) {
      const size_t from = at + 8;
      listed.insert(status.substr(from, status.find('\n', from) - from));
    }
    EXPECT_EQ(listed, codes) << manual;
    // Locators of every length the program reads, from the first lines on.
    const std::string description = SectionNamed(manual, {"DESCRIPTION", "DESCRIZIONE"});
    EXPECT_NE(description.find("4, 6, 8"), std::string::npos) << manual;
  }
  for (const char* language : kLanguages) {
    const queries::Answer help = querytest::Ask({"--help", language});
    for (const std::string& code : codes) {
      EXPECT_NE(help.out.find("\n  " + code + " "), std::string::npos) << language << ": " << code;
    }
  }
}

TEST(Help, NamesEveryWordOfTheQueriesAndItsExamplesInEveryLanguage) {
  for (const char* language : kLanguages) {
    const queries::Answer help = querytest::Ask({"--help", language});
    ASSERT_EQ(help.exitCode, 0);
    for (const settings::WordEntry& entry : settings::WordTable()) {
      if (entry.owner == settings::Owner::Query || entry.owner == settings::Owner::QueryOption) {
        EXPECT_NE(help.out.find(std::string(entry.text)), std::string::npos) << language << ": " << entry.text;
      }
    }
    for (const char* example : {"(reggio emilia)", "l aquila", "forlì", "41,8958", "64 KiB", "TERM=dumb", "-h"}) {
      const bool french = std::string(language) == "/FR";
      const std::string wanted = french && std::string(example) == "64 KiB" ? "64 Kio" : example;
      EXPECT_NE(help.out.find(wanted), std::string::npos) << language << ": " << wanted;
    }
  }
}

}  // namespace
