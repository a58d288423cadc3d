// Damaged today files: refused at the open, or a lookup that meets the
// damage says so, and nothing is read outside the file.
#include <gtest/gtest.h>

#include <functional>

#include "tests/towndb/today/today_fixture.h"
#include "towndb/today/today_reader.h"

namespace {

using namespace today::format;
using today::Result;

struct Good {
  todaytest::Images images = todaytest::Build();
  uint8_t* SectionRecord(size_t s) { return images.today.data() + kHeaderSize + s * kSectionRecordSize; }
  uint8_t* FirstRecord(size_t s) { return images.today.data() + Long(SectionRecord(s) + kDataAt); }
};

TEST(TodayDamageTest, TheOpenRefusesEveryMalformedHeaderOrIndex) {
  struct Case {
    const char* what;
    std::function<void(Good&)> damage;
    bool refreshed;  // checksums rewritten after the damage
    const char* fault;
  } cases[] = {
      {"empty", [](Good& g) { g.images.today.clear(); }, false, "shorter than its header"},
      {"cut inside the header", [](Good& g) { g.images.today.resize(20); }, false, "shorter than its header"},
      {"cut inside the records", [](Good& g) { g.images.today.resize(g.images.today.size() - 5); }, false,
       "its size is not the one its header gives"},
      {"a byte more", [](Good& g) { g.images.today.push_back(0); }, false, "its size is not the one its header gives"},
      {"wrong magic", [](Good& g) { g.images.today[3] = 'x'; }, false, "not a today file"},
      {"a later version", [](Good& g) { PutWord(g.images.today.data() + kVersionAt, 2); }, false,
       "a version this program cannot read"},
      {"too few sections", [](Good& g) { PutWord(g.images.today.data() + kSectionCountAt, 6); }, false,
       "the wrong number of sections"},
      {"paired with another names file", [](Good& g) { g.images.names[0] ^= 1; }, false,
       "built with another names file"},
      {"paired with a longer names file", [](Good& g) { g.images.names.insert(g.images.names.end(), 40, 0); }, false,
       "built with another names file"},
      {"index past the file",
       [](Good& g) { PutLong(g.images.today.data() + kIndexSizeAt, static_cast<uint32_t>(g.images.today.size())); },
       false, "its index runs past the file"},
      {"index damaged", [](Good& g) { g.SectionRecord(kComuni)[kRecordCountAt] ^= 1; }, false, "its index is damaged"},
      {"comuni past the index", [](Good& g) { PutLong(g.SectionRecord(kComuni) + kRecordCountAt, 60000); }, true,
       "a block table runs past the index"},
      {"texts past the file",
       [](Good& g) {
         PutLong(g.SectionRecord(kStrings) + kRecordCountAt, Long(g.SectionRecord(kStrings) + kRecordCountAt) + 1);
       },
       true, "the records do not end where the file does"},
      {"a count past its bound", [](Good& g) { PutLong(g.SectionRecord(kProvinces) + kRecordCountAt, 256); }, true,
       "a section holds too many records"},
      {"records of another size", [](Good& g) { PutWord(g.SectionRecord(kComuni) + kRecordSizeAt, 24); }, true,
       "a section has records of the wrong size"},
      {"records misplaced",
       [](Good& g) { PutLong(g.SectionRecord(kEntries) + kDataAt, Long(g.SectionRecord(kEntries) + kDataAt) + 4); },
       true, "a section's records are misplaced"},
      {"block table misplaced", [](Good& g) { PutLong(g.SectionRecord(kExonyms) + kBlockTableAt, 0); }, true,
       "a block table is misplaced"},
      {"fewer entries than name records",
       [](Good& g) {
         // One entry record less and the strings after it one place earlier.
         uint8_t* entries = g.SectionRecord(kEntries);
         PutLong(entries + kRecordCountAt, Long(entries + kRecordCountAt) - 1);
         for (size_t s = kExonyms; s < kSectionCount; ++s) {
           PutLong(g.SectionRecord(s) + kDataAt, Long(g.SectionRecord(s) + kDataAt) - 4);
         }
         const uint32_t at = Long(g.SectionRecord(kExonyms) + kDataAt);
         g.images.today.erase(g.images.today.begin() + at, g.images.today.begin() + at + 4);
         PutLong(g.images.today.data() + kFileSizeAt, static_cast<uint32_t>(g.images.today.size()));
       },
       true, "not one entry record per name record"},
  };
  for (const Case& c : cases) {
    Good g;
    ASSERT_TRUE(g.images.faults.empty());
    c.damage(g);
    if (c.refreshed) todaytest::RefreshChecksums(g.images.today);
    today::Reader reader;
    std::string fault;
    EXPECT_FALSE(today::OpenReader(todaytest::MemorySource(g.images.today), todaytest::SignatureOf(g.images.names),
                                   reader, fault))
        << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
  }
}

TEST(TodayDamageTest, ALookupThatMeetsDamageSaysSoAndReadsNothingBeyond) {
  struct Case {
    const char* what;
    std::function<void(Good&)> damage;
    bool refreshed;
    std::function<Result(today::Reader&)> lookup;
    const char* fault;
  } cases[] = {
      {"a comune's bytes changed", [](Good& g) { g.FirstRecord(kComuni)[kComunePopulationAt] ^= 1; }, false,
       [](today::Reader& r) {
         today::Comune c;
         return today::FindIstat(r, 21008, c);
       },
       "a block of comuni is damaged"},
      {"a text changed", [](Good& g) { g.FirstRecord(kStrings)[0] ^= 1; }, false,
       [](today::Reader& r) {
         today::Comune c;
         return today::ReadComune(r, 0, c);
       },
       "a comune's name is damaged"},
      {"a comune's name past the texts", [](Good& g) { PutLong(g.FirstRecord(kComuni) + kComuneNameAt, 0xFFFFFF00u); },
       true,
       [](today::Reader& r) {
         today::Comune c;
         return today::ReadComune(r, 0, c);
       },
       "a comune's name is damaged"},
      {"a comune's name too long", [](Good& g) { PutWord(g.FirstRecord(kComuni) + kComuneNameAt + 4, 300); }, true,
       [](today::Reader& r) {
         today::Comune c;
         return today::ReadComune(r, 0, c);
       },
       "a comune's name is damaged"},
      {"a comune's province out of range", [](Good& g) { g.FirstRecord(kComuni)[kComuneProvinceAt] = 4; }, true,
       [](today::Reader& r) {
         today::Comune c;
         return today::ReadComune(r, 0, c);
       },
       "a comune's province is out of range"},
      {"a province's region out of range", [](Good& g) { g.FirstRecord(kProvinces)[kProvinceRegionAt] = 9; }, true,
       [](today::Reader& r) {
         today::Province p;
         return today::ReadProvince(r, 0, p);
       },
       "a province's region is out of range"},
      {"an entry's comune out of range", [](Good& g) { PutWord(g.FirstRecord(kEntries) + kEntryLiesInAt, 4); }, true,
       [](today::Reader& r) {
         today::EntryComuni e;
         return today::ReadEntryComuni(r, 0, e);
       },
       "an entry's comune is out of range"},
      {"a cadastral code leading nowhere", [](Good& g) { PutWord(g.FirstRecord(kCadastral) + kCadastralComuneAt, 7); },
       true,
       [](today::Reader& r) {
         today::Comune c;
         return today::FindCadastral(r, "A952", c);
       },
       "a cadastral code leads nowhere"},
      {"a cadastral code leading elsewhere",
       [](Good& g) { PutWord(g.FirstRecord(kCadastral) + kCadastralComuneAt, 1); }, true,
       [](today::Reader& r) {
         today::Comune c;
         return today::FindCadastral(r, "A952", c);
       },
       "a cadastral code leads elsewhere"},
      {"an exonym past the names", [](Good& g) { PutWord(g.FirstRecord(kExonyms) + kExonymNameRecordAt, 8); }, true,
       [](today::Reader& r) {
         today::Exonym e;
         return today::ReadExonym(r, 0, e);
       },
       "an exonym leads past the names"},
  };
  for (const Case& c : cases) {
    Good g;
    ASSERT_TRUE(g.images.faults.empty());
    c.damage(g);
    if (c.refreshed) todaytest::RefreshChecksums(g.images.today);
    today::Reader reader;
    std::string fault;
    ASSERT_TRUE(today::OpenReader(todaytest::MemorySource(g.images.today), todaytest::SignatureOf(g.images.names),
                                  reader, fault))
        << c.what << ": " << fault;
    EXPECT_EQ(c.lookup(reader), Result::Unavailable) << c.what;
    EXPECT_EQ(reader.fault, c.fault) << c.what;
  }
}

TEST(TodayDamageTest, AReadThatFailsIsDamageNotAbsence) {
  Good g;
  const todaytest::Images& images = g.images;
  today::ByteSource failing = todaytest::MemorySource(images.today);
  bool failNow = false;
  auto read = failing.read;
  failing.read = [&failNow, read](uint64_t offset, void* out, size_t size) {
    return !failNow && read(offset, out, size);
  };
  today::Reader reader;
  std::string fault;
  ASSERT_TRUE(today::OpenReader(failing, todaytest::SignatureOf(images.names), reader, fault)) << fault;
  failNow = true;
  today::Comune comune;
  EXPECT_EQ(today::FindIstat(reader, 58091, comune), Result::Unavailable);
}

}  // namespace
