#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logbook/adif/adi.h"

namespace {

struct Seen {
  adif::UnitKind kind;
  std::string bytes;
  uint64_t offset, number;
  std::vector<std::pair<std::string, std::string>> fields;
  adif::Fault fault;
  uint64_t faultOffset;
  bool continued;
};

// The units of text fed in pieces of chunk bytes.
std::vector<Seen> Units(const std::string& text, size_t chunk) {
  std::vector<Seen> seen;
  adif::Reader reader;
  auto sink = [&](const adif::Unit& unit) {
    Seen s{unit.kind, std::string(unit.bytes), unit.offset, unit.number, {}, unit.fault, unit.faultOffset, unit.continued};
    for (const adif::Field& field : unit.fields) s.fields.emplace_back(field.name, field.data);
    seen.push_back(s);
    return true;
  };
  for (size_t at = 0; at < text.size(); at += chunk) adif::Feed(reader, std::string_view(text).substr(at, chunk), sink);
  adif::Finish(reader, sink);
  return seen;
}

std::string Joined(const std::vector<Seen>& units) {
  std::string all;
  for (const Seen& unit : units) all += unit.bytes;
  return all;
}

const std::string kLog =
    "Exported\n<ADIF_VER:5>3.1.6 <programid:4>Test\n<EOH>\n"
    "<CALL:6>IK0AAA <NAME:4:S>Ciao <QSO_DATE:8>20200101 <EOR>\n"
    "<call:4>I1AB<comment:13>Forl\xC3\xAC citt\xC3\xA0<eor>"
    "\n<CALL:6>IK0BAD <QSO_DATE:x>1 <EOR>\n"
    "<CALL:3>IK1 <EOR>\r\n";

TEST(AdiReader, CutsALogIntoItsHeaderRecordsMalformedRecordsAndTrailerWhateverTheChunks) {
  const std::vector<Seen> whole = Units(kLog, kLog.size());
  ASSERT_EQ(whole.size(), 6u);
  EXPECT_EQ(whole[0].kind, adif::UnitKind::Header);
  EXPECT_EQ(whole[0].fields.size(), 2u);
  EXPECT_EQ(whole[1].kind, adif::UnitKind::Record);
  EXPECT_EQ(whole[1].number, 1u);
  EXPECT_EQ(whole[1].fields[1], (std::pair<std::string, std::string>{"NAME", "Ciao"}));
  EXPECT_EQ(whole[2].fields[1].second, "Forl\xC3\xAC citt\xC3\xA0");  // the length counts bytes
  EXPECT_EQ(whole[3].kind, adif::UnitKind::Malformed);
  EXPECT_EQ(whole[3].number, 3u);
  EXPECT_EQ(whole[3].fault, adif::Fault::BadLength);
  EXPECT_EQ(whole[3].faultOffset, kLog.find("<QSO_DATE:x>"));
  EXPECT_EQ(whole[4].kind, adif::UnitKind::Record);
  EXPECT_EQ(whole[4].number, 4u);
  EXPECT_EQ(whole[5].kind, adif::UnitKind::Trailer);
  EXPECT_EQ(whole[5].bytes, "\r\n");
  EXPECT_EQ(Joined(whole), kLog);
  for (size_t chunk : {1u, 2u, 3u, 7u, 64u}) {
    const std::vector<Seen> pieces = Units(kLog, chunk);
    ASSERT_EQ(pieces.size(), whole.size()) << chunk;
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].bytes, whole[i].bytes) << chunk << " " << i;
      EXPECT_EQ(pieces[i].offset, whole[i].offset) << chunk << " " << i;
      EXPECT_EQ(pieces[i].fields, whole[i].fields) << chunk << " " << i;
    }
  }
}

TEST(AdiReader, NamesEachFaultAndResumesAfterTheRecordsEnd) {
  struct Case {
    const char* log;
    adif::Fault fault;
    const char* afterwards;  // the call of the record read after it, if any
  };
  const Case cases[] = {
      {"<CALL:6>IK0AAA <EOR><CALL>X <EOR><CALL:2>I1<EOR>", adif::Fault::BadLength, "I1"},
      {"<CALL:6>IK0AAA <EOR><CALL:999999999999>X <EOR><CALL:2>I1<EOR>", adif::Fault::BadLength, "I1"},
      {"<CALL:6>IK0AAA <EOR><CALL:40>X <EOR><CALL:2>I1<EOR>", adif::Fault::PastTheEnd, "I1"},
      {"<CALL:6>IK0AAA <EOR><CALL:6 IK0X <EOR><CALL:2>I1<EOR>", adif::Fault::Unterminated, "I1"},
      {"<CALL:6>IK0AAA <EOR><CALL:90>IK0", adif::Fault::PastTheEnd, nullptr},
      {"<CALL:6>IK0AAA <EOR><CALL:3>IK0", adif::Fault::Unterminated, nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<Seen> units = Units(c.log, 5);
    EXPECT_EQ(Joined(units), c.log) << c.log;
    ASSERT_GE(units.size(), 2u) << c.log;
    EXPECT_EQ(units[0].kind, adif::UnitKind::Record) << c.log;
    EXPECT_EQ(units[1].kind, adif::UnitKind::Malformed) << c.log;
    EXPECT_EQ(units[1].fault, c.fault) << c.log;
    EXPECT_EQ(units[1].faultOffset, 20u) << c.log;
    if (c.afterwards != nullptr) {
      ASSERT_EQ(units.size(), 3u) << c.log;
      EXPECT_EQ(units[2].fields.front().second, c.afterwards) << c.log;
    } else {
      EXPECT_EQ(units.size(), 2u) << c.log;
    }
  }
}

TEST(AdiReader, CopiesARecordTooLongToHoldThroughWithoutHoldingIt) {
  std::string log = "<CALL:2>I1<EOR><COMMENT:5>";
  log += std::string(3 * adif::kLongestRecord, 'x');
  log += "<EOR><CALL:2>I2<EOR>";
  size_t held = 0;
  adif::Reader reader;
  std::vector<Seen> units;
  auto sink = [&](const adif::Unit& unit) {
    units.push_back(Seen{unit.kind, std::string(unit.bytes), unit.offset, unit.number, {}, unit.fault, 0, unit.continued});
    return true;
  };
  for (size_t at = 0; at < log.size(); at += 65536) {
    adif::Feed(reader, std::string_view(log).substr(at, 65536), sink);
    held = std::max(held, reader.pending.size());
  }
  adif::Finish(reader, sink);
  EXPECT_EQ(Joined(units), log);
  EXPECT_LE(held, adif::kLongestRecord + 2 * 65536);
  ASSERT_GE(units.size(), 4u);
  EXPECT_EQ(units[1].kind, adif::UnitKind::Malformed);
  EXPECT_EQ(units[1].fault, adif::Fault::TooLong);
  EXPECT_FALSE(units[1].continued);
  EXPECT_TRUE(units[2].continued);
  EXPECT_EQ(units[2].number, units[1].number);
  EXPECT_EQ(units.back().kind, adif::UnitKind::Record);
  EXPECT_EQ(units.back().number, 3u);
}

TEST(AdiReader, AHeaderMayBeginWithATagAndALogMayHaveNone) {
  const std::vector<Seen> tagged = Units("<ADIF_VER:5>3.1.6<EOH><CALL:2>I1<EOR>", 4);
  ASSERT_EQ(tagged.size(), 2u);
  EXPECT_EQ(tagged[0].kind, adif::UnitKind::Header);
  EXPECT_EQ(tagged[1].kind, adif::UnitKind::Record);
  const std::vector<Seen> bare = Units("<CALL:2>I1<EOR>", 4);
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].kind, adif::UnitKind::Record);
  EXPECT_EQ(bare[0].number, 1u);
  // The header's free text may hold a '<' that opens no tag.
  const std::vector<Seen> odd = Units("Log <of> I1 < 3\n<EOH><CALL:2>I1<EOR>", 3);
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[0].kind, adif::UnitKind::Header);
}

}  // namespace
