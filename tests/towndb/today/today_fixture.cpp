#include "tests/towndb/today/today_fixture.h"

#include <cstring>

#include "platform/checksum/crc32.h"
#include "tools/data/data_writer.h"
#include "tools/data/today_writer.h"
#include "towndb/towndb.h"

namespace todaytest {

const char kEntries[] =
    "kind,name,province,latitude,longitude,value,source,source_name,istat,lies_in\n"
    "2,ROMA,58,41.893,12.483,2617175,t,Roma,058091,058091\n"
    "2,SETTEVILLE,25,45.92,11.93,6264,t,Setteville,025075,025075\n"
    "6,QUERO VAS,25,45.921,11.931,0,t,Quero Vas,,025075\n"
    "1,BOLZANO,21,46.5,11.35,102575,t,Bolzano,021008,021008\n"
    "9,BOZEN,21,46.5,11.35,102575,t,Bozen,021008,021008\n"
    "3,LAGO DI GARDA,23,45.6,10.6,370,t,Lago di Garda,,\n"
    "6,ISOLA IN MARE,92,39.0,8.3,0,t,Isola,,\n"
    "2,CARBONIA,92,39.16,8.52,28882,t,Carbonia,111009,111009\n";

const char kComuni[] =
    "istat,name,cadastral,province,province_name,region,population,latitude,longitude,polygons\n"
    "021008,Bolzano/Bozen,A952,BZ,Bolzano/Bozen,Trentino-Alto Adige/Südtirol,102575,46.5,11.35,021008\n"
    "025075,Setteville,M437,BL,Belluno,Veneto,6264,45.92,11.93,025002 025070\n"
    "058091,Roma,H501,RM,Roma,Lazio,2617175,41.893,12.483,058091\n"
    "111009,Carbonia,B745,SU,Sud Sardegna,Sardegna,28882,39.16,8.52,111009\n";

const char kExonyms[] =
    "alias,language,istat,source\n"
    "Rome,en,058091,t\n"
    "Rome,fr,058091,t\n"
    "Rom,de,058091,t\n"
    "Bozen an der Etsch,de,021008,t\n";

Images Build(const std::string& entries, const std::string& comuni, const std::string& exonyms) {
  Images out;
  std::vector<datawriter::PlainEntry> plain;
  datawriter::DataImages images;
  if (datawriter::ReadEntries("entries.csv", entries, plain, out.faults) &&
      datawriter::BuildDataImages(plain, images, out.faults) &&
      datawriter::BuildTodayImage(plain, images, {"comuni.csv", comuni}, {"exonyms.csv", exonyms}, out.today,
                                  out.faults)) {
    out.names = images.names;
    out.points = images.points;
  }
  return out;
}

today::ByteSource MemorySource(const std::vector<uint8_t>& bytes) {
  today::ByteSource source;
  source.size = bytes.size();
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  source.read = [data, size](uint64_t offset, void* out, size_t n) {
    if (offset > size || n > size - offset) return false;
    if (n != 0) std::memcpy(out, data + offset, n);
    return true;
  };
  return source;
}

today::NamesSignature SignatureOf(const std::vector<uint8_t>& names) {
  today::NamesSignature signature;
  today::SignatureOfNamesFile(MemorySource(names), towndb::kNameRecordSize, signature);
  return signature;
}

void RefreshChecksums(std::vector<uint8_t>& file) {
  using namespace today::format;
  const uint32_t indexSize = Long(file.data() + kIndexSizeAt);
  for (size_t s = 0; s < kSectionCount; ++s) {
    const uint8_t* record = file.data() + kHeaderSize + s * kSectionRecordSize;
    const uint16_t size = Word(record + kRecordSizeAt);
    const uint16_t blockRecords = Word(record + kBlockRecordsAt);
    const uint32_t count = Long(record + kRecordCountAt);
    const uint32_t data = Long(record + kDataAt);
    size_t table = Long(record + kBlockTableAt);
    // The counts may be the damage under test: blocks past the file stay as they are.
    for (uint32_t first = 0; first < count && blockRecords != 0; first += blockRecords, table += kBlockEntrySize) {
      const uint32_t n = std::min<uint32_t>(blockRecords, count - first);
      const uint64_t from = uint64_t{data} + uint64_t{first} * size;
      const uint64_t bytes = uint64_t{n} * size;
      if (table < kHeaderSize || table + 4 > kHeaderSize + indexSize || from + bytes > file.size()) break;
      PutLong(file.data() + table, checksum::Crc32(0, file.data() + from, bytes));
    }
  }
  PutLong(file.data() + kIndexCrcAt, checksum::Crc32(0, file.data() + kHeaderSize, indexSize));
}

}  // namespace todaytest
