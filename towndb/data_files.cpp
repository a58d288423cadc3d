#include "platform/dos/dos.h"
#include "towndb/towndb.h"

namespace towndb {
namespace {

// Both files stay open from start-up to shutdown; every failed read ends
// the program inside the DOS service.
struct DataFiles {
  dos::RecordSource* names = nullptr;
  dos::RecordSource* points = nullptr;
  std::string namesPath;
  std::string pointsPath;
  uint32_t nameCount = 0;
  uint32_t pointCount = 0;
};

DataFiles& Files() {
  static DataFiles files;
  return files;
}

}  // namespace

void OpenNamesFile(const std::string& path) {
  DataFiles& f = Files();
  f.names = dos::OpenRecordFile(path, kNameRecordSize);
  f.namesPath = path;
  f.nameCount = dos::RecordCount(f.names);
}

void OpenPointsFile(const std::string& path) {
  DataFiles& f = Files();
  f.points = dos::OpenRecordFile(path, kPointRecordSize);
  f.pointsPath = path;
  f.pointCount = dos::RecordCount(f.points);
}

void CloseNamesFile() {
  DataFiles& f = Files();
  dos::RecordSource* file = f.names;
  f.names = nullptr;
  f.nameCount = 0;
  dos::CloseRecordFile(file);
}

void ClosePointsFile() {
  DataFiles& f = Files();
  dos::RecordSource* file = f.points;
  f.points = nullptr;
  f.pointCount = 0;
  dos::CloseRecordFile(file);
}

uint32_t NameCount() { return Files().nameCount; }
uint32_t PointCount() { return Files().pointCount; }

namespace {

// A file outside the bounds is damaged: a short one would be read past its
// end, a long one would send the 16-bit bisections round for ever.
void RequireUsableCount(const std::string& path, uint32_t count) {
  if (count < kFewestRecords) dos::FatalIoError(path, dos::kReadPastEndError, "holds fewer than two records");
  if (count > kMostRecords) {
    dos::FatalIoError(path, dos::kReadPastEndError, "holds more than " + std::to_string(kMostRecords) + " records");
  }
}

}  // namespace

void RequireUsableRecordCounts() {
  const DataFiles& f = Files();
  if (f.names != nullptr) RequireUsableCount(f.namesPath, f.nameCount);
  if (f.points != nullptr) RequireUsableCount(f.pointsPath, f.pointCount);
}

void SeekNameRecord(uint32_t index) { dos::SeekRecord(Files().names, index); }

NameRecord ReadNextNameRecord() {
  uint8_t raw[kNameRecordSize];
  dos::ReadRecord(Files().names, raw);
  return UnscrambleNameRecord(raw);
}

uint32_t ReadNextPlainNameRecords(uint8_t* plain, uint32_t maxRecords) {
  const uint32_t count = dos::ReadRecords(Files().names, plain, maxRecords);
  UnscrambleNameBlock(plain, count);
  return count;
}

NameRecord ReadNameRecord(uint32_t index) {
  SeekNameRecord(index);
  return ReadNextNameRecord();
}

void SeekPointRecord(uint32_t index) { dos::SeekRecord(Files().points, index); }

PointRecord ReadNextPointRecord() {
  uint8_t raw[kPointRecordSize];
  dos::ReadRecord(Files().points, raw);
  return UnscramblePointRecord(raw);
}

uint32_t ReadNextStoredPoints(uint8_t* raw, uint32_t maxRecords) {
  return dos::ReadRecords(Files().points, raw, maxRecords);
}

PointRecord ReadPointRecord(uint32_t index) {
  SeekPointRecord(index);
  return ReadNextPointRecord();
}

bool EndOfPoints() { return dos::AtEnd(Files().points); }

uint16_t FindFirstAtLatitude(uint16_t target) {
  uint16_t lo = 0;
  uint16_t hi = static_cast<uint16_t>(PointCount() - 1);
  while (static_cast<uint16_t>(hi - lo) >= 2) {
    uint16_t mid = static_cast<uint16_t>(static_cast<uint16_t>(lo + hi) / 2);
    if (ReadPointRecord(mid).latitude < target) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  if (ReadPointRecord(lo).latitude >= target) return lo;
  return static_cast<uint16_t>(lo + 1);
}

}  // namespace towndb
