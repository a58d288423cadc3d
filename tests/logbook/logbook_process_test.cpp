// The program on the fixture, as a user runs it: the log filled byte for
// byte, the round trip, the awards counted, the picture written.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "logbook/adif/adi.h"
#include "tests/support/shell.h"

namespace {

using testsupport::ReadWholeFile;
using testsupport::ShellQuoted;

const std::string kFixtures = BRUVEX_FIXTURES;

struct Ran {
  int exitCode;
  std::string out, err;
};

Ran Bruvex(const std::string& arguments) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("logbook-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "out").string(), err = (dir / "err").string();
  const std::string command = "cd " + ShellQuoted(BRUVEX_REAL_DATA_DIR) + " && " + ShellQuoted(BRUVEX_BINARY) + " /EN " +
                              arguments + " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err);
  const int status = std::system(command.c_str());
  Ran run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(out), ReadWholeFile(err)};
  std::filesystem::remove_all(dir);
  return run;
}

std::vector<adif::Unit> UnitsOf(const std::string& text, std::vector<std::string>& keep) {
  std::vector<adif::Unit> units;
  adif::Reader reader;
  auto sink = [&](const adif::Unit& unit) {
    keep.emplace_back(unit.bytes);
    adif::Unit copy = unit;
    copy.bytes = {};
    copy.fields.clear();
    units.push_back(copy);
    return true;
  };
  adif::Feed(reader, text, sink);
  adif::Finish(reader, sink);
  return units;
}

TEST(LogbookProgram, FillsTheFixtureWithExactlyTheExpectedFields) {
  const Ran run = Bruvex("--adif " + ShellQuoted(kFixtures + "/log.adi") + " --from JN45OL");
  EXPECT_EQ(run.exitCode, 2);  // the fixture holds a malformed record
  EXPECT_EQ(run.out, ReadWholeFile(kFixtures + "/log-filled.adi"));
  EXPECT_EQ(run.err, ReadWholeFile(kFixtures + "/log-summary.txt"));
}

TEST(LogbookProgram, DryRunWritesOnlyTheSummaryAndStandardInputReadsAsAFile) {
  const Ran dry = Bruvex("--adif " + ShellQuoted(kFixtures + "/log.adi") + " --from JN45OL --dry-run");
  EXPECT_EQ(dry.exitCode, 2);
  EXPECT_EQ(dry.out, "");
  EXPECT_EQ(dry.err, ReadWholeFile(kFixtures + "/log-summary.txt"));
  const Ran piped = Bruvex("--adif - --from JN45OL < " + ShellQuoted(kFixtures + "/log.adi"));
  EXPECT_EQ(piped.out, ReadWholeFile(kFixtures + "/log-filled.adi"));
}

TEST(LogbookProgram, TheOutputParsesBackAndLessTheAddedFieldsIsTheInput) {
  const std::string input = ReadWholeFile(kFixtures + "/log.adi");
  const Ran run = Bruvex("--adif " + ShellQuoted(kFixtures + "/log.adi") + " --from JN45OL");
  std::vector<std::string> inBytes, outBytes;
  const std::vector<adif::Unit> in = UnitsOf(input, inBytes);
  const std::vector<adif::Unit> out = UnitsOf(run.out, outBytes);
  ASSERT_EQ(in.size(), out.size());
  std::string restored;
  for (size_t i = 0; i < in.size(); ++i) {
    ASSERT_EQ(in[i].kind, out[i].kind) << i;
    if (in[i].kind != adif::UnitKind::Record && in[i].kind != adif::UnitKind::Header) {
      EXPECT_EQ(outBytes[i], inBytes[i]) << i;
      restored += outBytes[i];
      continue;
    }
    // Every field of the output reads back; those the input lacks were
    // added, each with one blank after it, just before the end tag.
    std::vector<std::string> keepIn, keepOut;
    std::set<std::string> inNames;
    const bool header = in[i].kind == adif::UnitKind::Header;
    auto fieldsOf = [header](const std::string& bytes, std::vector<std::string>& keep) {
      std::vector<std::pair<std::string, std::string>> fields;
      adif::Reader reader;
      auto sink = [&](const adif::Unit& unit) {
        for (const adif::Field& field : unit.fields) fields.emplace_back(field.name, field.data);
        keep.emplace_back(unit.bytes);
        return true;
      };
      // A record alone would read as a header when text comes before it.
      adif::Feed(reader, header ? bytes : "<EOH>" + bytes, sink);
      adif::Finish(reader, sink);
      return fields;
    };
    for (const auto& [name, data] : fieldsOf(inBytes[i], keepIn)) inNames.insert(name);
    std::string bytes = outBytes[i];
    const size_t end = bytes.rfind('<');
    std::string added;
    for (const auto& [name, data] : fieldsOf(outBytes[i], keepOut)) {
      if (inNames.count(name) == 0) added += adif::FieldText(name, data) + " ";
    }
    ASSERT_GE(end, added.size()) << i;
    EXPECT_EQ(bytes.substr(end - added.size(), added.size()), added) << i;
    restored += bytes.erase(end - added.size(), added.size());
  }
  EXPECT_EQ(restored, input);
}

TEST(LogbookProgram, CountsTheAwardsOfTheFixture) {
  const Ran json = Bruvex("--awards " + ShellQuoted(kFixtures + "/log.adi") + " --json");
  EXPECT_EQ(json.exitCode, 2);  // its malformed record is named
  for (const char* expected : {"\"worked\": 5,", "\"confirmed\": 2,", "\"withoutProvince\": 4,",
                               "{\"code\": \"OT\", \"name\": \"Olbia-Tempio\", \"inForce\": false, \"worked\": true",
                               "{\"code\": \"FI\", \"name\": \"Firenze\", \"inForce\": true, \"worked\": false",
                               "\"otherBands\": true",
                               "{\"code\": \"RM\", \"call\": \"IK0AAA\", \"date\": \"2020-03-15\"",
                               "{\"istat\": \"058039\", \"name\": \"Frascati\", \"worked\": true, \"confirmed\": true}"}) {
    EXPECT_NE(json.out.find(expected), std::string::npos) << expected;
  }
  const Ran text = Bruvex("--awards " + ShellQuoted(kFixtures + "/log.adi"));
  EXPECT_NE(text.out.find("worked 5 of 107, confirmed 2"), std::string::npos);
  EXPECT_NE(text.out.find("Comuni: worked 7, confirmed 3"), std::string::npos);
  size_t start = 0;
  while (start < text.out.size()) {
    const size_t end = text.out.find('\n', start);
    size_t width = 0;
    for (size_t i = start; i < end; ++i) width += (static_cast<unsigned char>(text.out[i]) & 0xC0) != 0x80;
    EXPECT_LE(width, 80u) << text.out.substr(start, end - start);
    start = end + 1;
  }
  const Ran csv = Bruvex("--awards " + ShellQuoted(kFixtures + "/log.adi") + " --csv");
  EXPECT_NE(csv.out.find("province,MB,Monza e Brianza,yes,yes,yes,,confirmed,,,,,,,,confirmed,,,no\n"),
            std::string::npos);
}

TEST(LogbookProgram, WritesThePictureOnEveryAdapterAtFourByThree) {
  for (const char* adapter : {"/V", "/E", "/C", "/H"}) {
    const std::string png = (std::filesystem::temp_directory_path() / ("awards-" + std::to_string(::getpid()) + ".png")).string();
    const Ran run = Bruvex(std::string(adapter) + " --awards " + ShellQuoted(kFixtures + "/log.adi") + " --png " +
                           ShellQuoted(png) + " --squares");
    EXPECT_EQ(run.exitCode, 2) << adapter;  // the malformed record
    const std::string bytes = ReadWholeFile(png);
    std::filesystem::remove(png);
    ASSERT_GT(bytes.size(), 24u) << adapter;
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << adapter;
    auto number = [&](size_t at) {
      return (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
             (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
             (static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
             static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(number(20) * 4, number(16) * 3) << adapter;  // width : height = 4 : 3
  }
}

TEST(LogbookProgram, RefusesWhatIsNoLogAndWordsInTheWrongPlace) {
  EXPECT_EQ(Bruvex("--adif /nonexistent/log.adi").exitCode, 2);
  EXPECT_EQ(Bruvex("--adif /dev/zero").exitCode, 2);
  const Ran fifo = Bruvex("--adif " + ShellQuoted(kFixtures));
  EXPECT_EQ(fifo.exitCode, 2);
  EXPECT_NE(fifo.err.find("not a regular file"), std::string::npos);
  EXPECT_EQ(Bruvex("--find roma --dry-run").exitCode, 2);
  EXPECT_EQ(Bruvex("--adif x.adi --png x.png").exitCode, 2);
  EXPECT_EQ(Bruvex("--awards x.adi --squares").exitCode, 2);
  const Ran home = Bruvex("--adif " + ShellQuoted(kFixtures + "/log.adi") + " --from ZZ99");
  EXPECT_EQ(home.exitCode, 2);
  EXPECT_NE(home.err.find("'ZZ99' is not a locator"), std::string::npos);
  EXPECT_EQ(home.out, "");
  const std::string full = "cd " + ShellQuoted(BRUVEX_REAL_DATA_DIR) + " && " + ShellQuoted(BRUVEX_BINARY) +
                           " --adif " + ShellQuoted(kFixtures + "/log.adi") + " >/dev/full 2>/dev/null";
  const int status = std::system(full.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4);
}

}  // namespace
