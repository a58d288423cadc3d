// Every comune of ISTAT's current list (data/comuni.csv), looked up by its
// official name and by that name without accents in one batch each,
// answers with its ISTAT code and today's province; a name that several
// comuni hold answers with all of them, each with its province.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/queries/query_test_support.h"
#include "text/utf8.h"

namespace {

using querytest::Row;

struct Comune {
  std::string istat, name, province;
};

std::vector<Comune> ComuniOfTheList() {
  std::ifstream in(BRUVEX_COMUNI_TABLE);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Comune> comuni;
  for (const Row& row : querytest::ReadCsv(text)) comuni.push_back({row.at("istat"), row.at("name"), row.at("province")});
  return comuni;
}

// The letters of U+00C0..U+017F without their marks; every other character as it is.
std::string WithoutAccents(const std::string& utf8) {
  static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo*ouuuuyty";
  static const char kExtendedA[] =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTt"
      "UuUuUuUuUuUuWwYyYZzZzZzs";
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const text::Utf8Char c = text::DecodeUtf8(utf8, i);
    if (c.codePoint >= 0xC0 && c.codePoint <= 0xFF && c.codePoint != 0xD7 && c.codePoint != 0xF7 && c.codePoint != 0xDF) {
      out += kLatin1[c.codePoint - 0xC0];
    } else if (c.codePoint >= 0x100 && c.codePoint <= 0x17F) {
      out += kExtendedA[c.codePoint - 0x100];
    } else {
      out.append(utf8, i, c.length);
    }
    i += c.length;
  }
  return out;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The official name and its sides at '/': "Bolzano/Bozen", "Bolzano", "Bozen".
std::vector<std::string> Forms(const std::string& name) {
  std::vector<std::string> forms = {name};
  size_t start = 0;
  for (size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    forms.push_back(name.substr(start, slash - start));
  }
  if (start > 0) forms.push_back(name.substr(start));
  return forms;
}

// Each comune typed as `typed` says: the answer is the comune holding that
// very name or side (with this one named under also when it is another),
// or, when several hold it, all of them.
void ExpectEveryComuneFound(const std::vector<Comune>& comuni, std::string (*typed)(const Comune&)) {
  std::map<std::string, std::set<size_t>> holders;  // by a name or side, lower case
  for (size_t i = 0; i < comuni.size(); ++i) {
    for (const std::string& form : Forms(comuni[i].name)) holders[Lower(form)].insert(i);
  }
  std::string input;
  for (const Comune& c : comuni) input += typed(c) + "\n";
  const queries::Answer answer = querytest::AskWithInput({"--find", "-", "--csv"}, input);
  const std::vector<Row> rows = querytest::ReadCsv(answer.out);
  ASSERT_EQ(rows.size(), comuni.size()) << answer.err;
  size_t failures = 0, several = 0, others = 0;
  for (size_t i = 0; i < comuni.size(); ++i) {
    const Row& row = rows[i];
    const auto held = holders.find(Lower(typed(comuni[i])));
    std::set<size_t> expected = {i};
    if (held != holders.end()) expected = held->second;
    bool good = row.at("input") == typed(comuni[i]);
    if (expected.size() == 1) {
      const Comune& answered = comuni[*expected.begin()];
      good = good && row.at("status") == "found" && row.at("istatCode") == answered.istat &&
             row.at("provinceCode") == answered.province;
      if (*expected.begin() != i) {
        // Paterno, a comune of Potenza, for Paternò without its accent.
        ++others;
        good = good && row.at("also").find("(" + comuni[i].province + ")") != std::string::npos;
      }
    } else {
      ++several;
      good = good && row.at("status") == "several";
      for (size_t e : expected) good = good && row.at("error").find("(" + comuni[e].province + ")") != std::string::npos;
    }
    if (!good && ++failures <= 10) {
      ADD_FAILURE() << typed(comuni[i]) << ": " << row.at("status") << " " << row.at("name") << " "
                    << row.at("istatCode") << " " << row.at("provinceCode") << " " << row.at("error");
    }
  }
  EXPECT_EQ(failures, 0u);
  // The namesakes of the list: CASTRO, LIVO, PEGLIO, SAMONE and SAN TEODORO
  // twice each, and Corvara with the German name of Corvara in Badia.
  EXPECT_EQ(several, 11u);
  EXPECT_LE(others, 1u);
}

TEST(EveryComune, FoundByItsOfficialNameWithItsIstatCodeAndProvince) {
  const std::vector<Comune> comuni = ComuniOfTheList();
  ASSERT_EQ(comuni.size(), 7896u);
  ExpectEveryComuneFound(comuni, [](const Comune& c) { return c.name; });
}

TEST(EveryComune, FoundByItsNameWithoutAccents) {
  const std::vector<Comune> comuni = ComuniOfTheList();
  ExpectEveryComuneFound(comuni, [](const Comune& c) { return WithoutAccents(c.name); });
}

}  // namespace
