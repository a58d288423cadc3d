#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "settings/command_line.h"

namespace {

using settings::LineFault;
using settings::Word;
using Words = std::vector<std::string>;

struct LineCase {
  const char* why;
  Words words;
  std::vector<Word> own;  // the program's words found, in order
  Words values;
  Words menuWords;
  LineFault fault;
};

TEST(CommandLine, EachWordIsReadOnceByTheTable) {
  const LineCase cases[] = {
      {"nothing", {}, {}, {}, {}, LineFault::None},
      {"options and strays", {"/IT", "roma", "/c/nm"}, {}, {}, {"/IT", "roma", "/c/nm"}, LineFault::None},
      {"a front end's argument", {"--keys", "F1 Esc", "--headless"}, {Word::Keys, Word::Headless}, {}, {}, LineFault::None},
      {"--word=value", {"--keys=F1 Esc", "--script=s.txt"}, {Word::Keys, Word::Script}, {}, {}, LineFault::None},
      {"a query and its values", {"--find", "reggio", "emilia", "/IT", "--json"}, {Word::Find, Word::Json},
       {"reggio", "emilia"}, {"/IT"}, LineFault::None},
      {"values later", {"--find", "--json", "roma"}, {Word::Find, Word::Json}, {"roma"}, {}, LineFault::None},
      {"a negative latitude", {"--near", "-41.9", "12.5"}, {Word::Near}, {"-41.9", "12.5"}, {}, LineFault::None},
      {"a query's first value after =", {"--find=forlì", "--csv"}, {Word::Find, Word::Csv}, {"forlì"}, {},
       LineFault::None},
      {"-- ends the words", {"--find", "--", "--odd", "/IT"}, {Word::Find}, {"--odd", "/IT"}, {}, LineFault::None},
      {"-- for the menu", {"/EN", "--", "/IT", "x"}, {}, {}, {"/EN", "--", "/IT", "x"}, LineFault::None},
      {"the menu's own words", {"--geography", "/IT", "--declutter"}, {Word::Geography, Word::Declutter}, {},
       {"--geography", "/IT", "--declutter"}, LineFault::None},
      {"the menu's boundaries", {"--boundaries", "--geography"}, {Word::Boundaries, Word::Geography}, {},
       {"--boundaries", "--geography"}, LineFault::None},
      {"the areas' queries", {"--where", "41.9", "12.5", "--square", "JN61"}, {Word::Where, Word::Square}, {"JN61"},
       {}, LineFault::None},
      {"a second query restarts the values", {"--find", "roma", "--list", "san"}, {Word::Find, Word::List},
       {"san"}, {}, LineFault::None},
      {"the short help", {"-h"}, {Word::Help}, {}, {}, LineFault::None},
      {"-- and = are the only forms: no abbreviation", {"--fin", "roma"}, {}, {}, {"roma"}, LineFault::UnknownWord},
      {"an unknown word", {"-x"}, {}, {}, {}, LineFault::UnknownWord},
      {"a lone dash is a word", {"-"}, {}, {}, {"-"}, LineFault::None},
      {"a missing argument", {"--headless", "--keys"}, {Word::Headless, Word::Keys}, {}, {}, LineFault::MissingArgument},
      {"an argument whatever it is", {"--precision", "--json"}, {Word::Precision}, {}, {}, LineFault::None},
      {"a value for a word that takes none", {"--json=1", "--find", "x"}, {Word::Find}, {"x"}, {},
       LineFault::TakesNoValue},
  };
  for (const LineCase& c : cases) {
    const settings::CommandLine line = settings::ReadCommandLine(c.words);
    std::vector<Word> own;
    for (const settings::GivenWord& given : line.words) own.push_back(given.word);
    EXPECT_EQ(own, c.own) << c.why;
    EXPECT_EQ(line.values, c.values) << c.why;
    EXPECT_EQ(line.menuWords, c.menuWords) << c.why;
    EXPECT_EQ(line.fault, c.fault) << c.why;
  }
}

TEST(CommandLine, ArgumentsAndWhereAFaultCame) {
  const settings::CommandLine keys = settings::ReadCommandLine({"--keys=a=b", "--precision", "8"});
  ASSERT_EQ(keys.words.size(), 2u);
  EXPECT_EQ(keys.words[0].argument, "a=b") << "only the first '=' parts the word";
  EXPECT_EQ(keys.words[1].argument, "8");
  const settings::CommandLine fault = settings::ReadCommandLine({"--find", "x", "--json", "--bad", "--csv"});
  EXPECT_EQ(fault.fault, LineFault::UnknownWord);
  EXPECT_EQ(fault.faultWord, "--bad");
  EXPECT_EQ(fault.faultAt, 2u) << "after --find and --json";
}

TEST(CommandLine, TheTableHoldsEveryWordOnceAndFindsOnlyWholeWords) {
  std::set<std::string_view> texts;
  std::set<Word> words;
  for (const settings::WordEntry& entry : settings::WordTable()) {
    EXPECT_TRUE(entry.text.starts_with("--")) << entry.text;
    EXPECT_TRUE(texts.insert(entry.text).second) << entry.text;
    EXPECT_TRUE(words.insert(entry.word).second) << entry.text;
    EXPECT_EQ(settings::FindWord(entry.text), &entry);
    EXPECT_EQ(&settings::EntryOf(entry.word), &entry);
  }
  EXPECT_EQ(settings::FindWord("--hel"), nullptr);
  EXPECT_EQ(settings::FindWord("--HELP"), nullptr);
  EXPECT_EQ(settings::FindWord("-h")->word, Word::Help);
}

}  // namespace
