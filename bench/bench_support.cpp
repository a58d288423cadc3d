#include "bench/bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "app/startup.h"
#include "tools/data/data_writer.h"
#include "tools/data/today_writer.h"
#include "towndb/search/searches.h"
#include "towndb/today/today.h"

namespace bench {

std::string RealDataDirectory() { return BRUVEX_REAL_DATA_DIR; }
std::string ProgramBinary() { return BRUVEX_BINARY; }
std::string TrivialOpenBinary() { return BRUVEX_TRIVIAL_OPEN; }
std::string RealNames() { return RealDataDirectory() + "/" + towndb::kNamesFileName; }
std::string RealPoints() { return RealDataDirectory() + "/" + towndb::kPointsFileName; }

bool BenchFrontEnd::WaitForInput(int64_t) {
  if (!pc::Machine().keyBuffer.empty()) return false;
  const pc::KeyStroke key = next < keys.size() ? keys[next++] : pc::KeyStroke{27, 0x01};
  if (key.character == kNoKey.character && key.scanCode == kNoKey.scanCode) return false;
  pc::PushKey(key);
  host::NoteInput();
  return true;
}

BenchFrontEnd& FrontEnd() {
  static BenchFrontEnd* frontEnd = [] {
    auto* f = new BenchFrontEnd;
    host::Install(f);
    return f;
  }();
  return *frontEnd;
}

void StartMenu() {
  FrontEnd();
  settings::Settings harness = app::HarnessSettings();
  harness.CountryCode = 44;
  app::StartMenu(harness);
}

OpenFiles::OpenFiles(const std::string& names, const std::string& points) {
  towndb::OpenNamesFile(names);
  towndb::OpenPointsFile(points);
}

OpenFiles::~OpenFiles() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

std::filesystem::path GeneratedData(uint32_t n) {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("bruvex-bench-" + std::to_string(::getpid())) / std::to_string(n);
  if (std::filesystem::exists(directory / towndb::kPointsFileName)) return directory;
  std::filesystem::create_directories(directory);
  // Names in order, positions on an even grid over the country's box, so
  // that a window of fixed size holds a share of the entries proportional
  // to n.
  std::vector<datawriter::PlainEntry> entries;
  const uint32_t side = std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(std::sqrt(n))));
  for (uint32_t i = 0; i < n; ++i) {
    datawriter::PlainEntry e;
    e.kind = 2;
    char name[16];
    std::snprintf(name, sizeof name, "GEN %06u", i);
    e.name = name;
    e.province = static_cast<uint8_t>(1 + i % 103);
    e.latitude = static_cast<uint16_t>(2000 + (i / side) * 40000 / side);
    e.longitude = static_cast<uint16_t>(2000 + (i % side) * 60000 / side);
    e.value = static_cast<uint16_t>(i % 4000);
    entries.push_back(e);
  }
  datawriter::DataImages images;
  std::vector<std::string> faults;
  datawriter::BuildDataImages(entries, images, faults);
  std::ofstream(directory / towndb::kNamesFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(images.names.data()), static_cast<std::streamsize>(images.names.size()));
  std::ofstream(directory / towndb::kPointsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(images.points.data()), static_cast<std::streamsize>(images.points.size()));
  // bruvex.ita paired with the names, for the queries: the entries in no comune.
  std::vector<uint8_t> todayImage;
  datawriter::BuildTodayImage(entries, images, {"comuni.csv", "istat,name,cadastral,province,province_name,region,population\n"},
                              {"exonyms.csv", "alias,language,istat,source\n"}, todayImage, faults);
  std::ofstream(directory / today::kTodayFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(todayImage.data()), static_cast<std::streamsize>(todayImage.size()));
  return directory;
}

namespace {

std::vector<uint8_t> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::vector<towndb::NameRecord> AllNames(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWhole(path);
  std::vector<towndb::NameRecord> out;
  for (size_t at = 0; at + towndb::kNameRecordSize <= bytes.size(); at += towndb::kNameRecordSize) {
    out.push_back(towndb::UnscrambleNameRecord(bytes.data() + at));
  }
  return out;
}

std::vector<towndb::PointRecord> AllPoints(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadWhole(path);
  std::vector<towndb::PointRecord> out;
  for (size_t at = 0; at + towndb::kPointRecordSize <= bytes.size(); at += towndb::kPointRecordSize) {
    out.push_back(towndb::UnscramblePointRecord(bytes.data() + at));
  }
  return out;
}

std::vector<std::string> SampleNames(const std::vector<towndb::NameRecord>& names, size_t count) {
  std::vector<std::string> out;
  for (size_t i = 0; i < count; ++i) out.push_back(names[(2 * i + 1) * names.size() / (2 * count)].Name());
  return out;
}

std::vector<towndb::PointRecord> SampleTowns(const std::vector<towndb::PointRecord>& points, size_t count) {
  std::vector<towndb::PointRecord> towns;
  for (const towndb::PointRecord& p : points) {
    if (p.kind >= 1 && p.kind <= 3) towns.push_back(p);
  }
  std::vector<towndb::PointRecord> out;
  for (size_t i = 0; i < count && !towns.empty(); ++i) out.push_back(towns[(2 * i + 1) * towns.size() / (2 * count)]);
  return out;
}

RawFiles::RawFiles(const std::string& namesPath, const std::string& pointsPath) {
  names = ::open(namesPath.c_str(), O_RDONLY | O_CLOEXEC);
  points = ::open(pointsPath.c_str(), O_RDONLY | O_CLOEXEC);
  nameCount = static_cast<uint32_t>(::lseek(names, 0, SEEK_END) / towndb::kNameRecordSize);
  pointCount = static_cast<uint32_t>(::lseek(points, 0, SEEK_END) / towndb::kPointRecordSize);
}

RawFiles::~RawFiles() {
  ::close(names);
  ::close(points);
}

namespace {

towndb::NameRecord PreadName(int fd, uint32_t index) {
  uint8_t raw[towndb::kNameRecordSize];
  if (::pread(fd, raw, sizeof raw, static_cast<off_t>(index) * sizeof raw) != sizeof raw) std::memset(raw, 0, sizeof raw);
  return towndb::UnscrambleNameRecord(raw);
}

towndb::PointRecord PreadPoint(int fd, uint32_t index) {
  uint8_t raw[towndb::kPointRecordSize];
  if (::pread(fd, raw, sizeof raw, static_cast<off_t>(index) * sizeof raw) != sizeof raw) std::memset(raw, 0, sizeof raw);
  return towndb::UnscramblePointRecord(raw);
}

uint16_t FloorFirstAtLatitude(const RawFiles& files, uint16_t target) {
  uint16_t lo = 0;
  uint16_t hi = static_cast<uint16_t>(files.pointCount - 1);
  while (static_cast<uint16_t>(hi - lo) >= 2) {
    const uint16_t mid = static_cast<uint16_t>(static_cast<uint16_t>(lo + hi) / 2);
    if (PreadPoint(files.points, mid).latitude < target) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return PreadPoint(files.points, lo).latitude >= target ? lo : static_cast<uint16_t>(lo + 1);
}

// Reads the points from index on in 16 KiB blocks, handing each to visit
// until it returns false.
template <typename Visit>
void ReadBand(const RawFiles& files, uint32_t index, Visit visit) {
  constexpr size_t kPerBlock = 16384 / towndb::kPointRecordSize;
  uint8_t block[kPerBlock * towndb::kPointRecordSize];
  while (index < files.pointCount) {
    const size_t wanted = std::min<size_t>(kPerBlock, files.pointCount - index);
    const ssize_t got = ::pread(files.points, block, wanted * towndb::kPointRecordSize,
                                static_cast<off_t>(index) * towndb::kPointRecordSize);
    if (got <= 0) return;
    const size_t records = static_cast<size_t>(got) / towndb::kPointRecordSize;
    for (size_t r = 0; r < records; ++r) {
      if (!visit(towndb::UnscramblePointRecord(block + r * towndb::kPointRecordSize))) return;
    }
    index += static_cast<uint32_t>(records);
  }
}

}  // namespace

uint32_t FloorLookup(const RawFiles& files, const std::string& key) {
  if (files.nameCount == 0) return 0;
  uint16_t lo = 0;
  uint16_t hi = static_cast<uint16_t>(files.nameCount - 1);
  towndb::NameRecord record;
  bool found = false;
  do {
    if (static_cast<uint16_t>(hi - lo) < 2) {
      record = PreadName(files.names, lo);
      found = std::memcmp(record.name, key.data(), towndb::kNameCapacity) == 0;
      if (!found && lo + 1u < files.nameCount) {
        record = PreadName(files.names, lo + 1u);
        found = std::memcmp(record.name, key.data(), towndb::kNameCapacity) == 0;
      }
      lo = hi;
    } else {
      const uint16_t mid = static_cast<uint16_t>(static_cast<uint16_t>(lo + hi) / 2);
      record = PreadName(files.names, mid);
      const int order = std::memcmp(record.name, key.data(), towndb::kNameCapacity);
      if (order == 0) {
        found = true;
      } else if (order < 0) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
  } while (!found && lo != hi);
  if (!found) return 0;
  return PreadPoint(files.points, record.pointIndex).value + 1u;
}

uint32_t FloorListing(const RawFiles& files, const std::string& fragment) {
  constexpr size_t kPerBlock = 16384 / towndb::kNameRecordSize;
  uint8_t block[kPerBlock * towndb::kNameRecordSize];
  uint32_t matches = 0;
  uint32_t index = 0;
  while (index < files.nameCount) {
    const size_t wanted = std::min<size_t>(kPerBlock, files.nameCount - index);
    const ssize_t got = ::pread(files.names, block, wanted * towndb::kNameRecordSize,
                                static_cast<off_t>(index) * towndb::kNameRecordSize);
    if (got <= 0) break;
    const size_t records = static_cast<size_t>(got) / towndb::kNameRecordSize;
    // The least a listing can do: unscramble the block in place and look
    // for the fragment in each name's bytes.
    towndb::UnscrambleNameBlock(block, static_cast<uint32_t>(records));
    for (size_t r = 0; r < records; ++r) {
      const std::string_view name(reinterpret_cast<const char*>(block + r * towndb::kNameRecordSize + towndb::kNameOffset),
                                  towndb::kNameCapacity);
      if (name.find(fragment) != std::string_view::npos) ++matches;
    }
    index += static_cast<uint32_t>(records);
  }
  return matches;
}

uint32_t FloorNearest(const RawFiles& files, uint16_t latitude, uint16_t longitude, uint8_t radius) {
  const uint16_t halfHeight = static_cast<uint16_t>(75 + 150 * radius);
  const uint16_t halfWidth = static_cast<uint16_t>(150 + 300 * radius);
  const uint16_t latLo = static_cast<uint16_t>(latitude - halfHeight);
  const uint16_t latHi = static_cast<uint16_t>(latitude + halfHeight);
  const uint16_t lonLo = static_cast<uint16_t>(longitude - halfWidth);
  const uint16_t lonHi = static_cast<uint16_t>(longitude + halfWidth);
  const float scale = search::LongitudeScale(latitude);
  float bestDistance = 1000000.0f;
  uint32_t best = 65535;
  ReadBand(files, FloorFirstAtLatitude(files, latLo), [&](const towndb::PointRecord& p) {
    if (p.latitude >= latHi) return false;
    if (p.kind < 1 || p.kind > 3 || p.latitude < latLo || p.longitude < lonLo || p.longitude >= lonHi) return true;
    const int32_t dLat = static_cast<int32_t>(latitude) - p.latitude;
    const int32_t dLon = static_cast<int32_t>(longitude) - p.longitude;
    const uint32_t north = static_cast<uint32_t>(dLat) * static_cast<uint32_t>(dLat);
    const double east = dLon * static_cast<double>(scale);
    const float distance = static_cast<float>(static_cast<double>(north) + east * east);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = p.nameIndex;
    }
    return true;
  });
  if (best != 65535) best = PreadName(files.names, best).province;
  return best;
}

uint32_t FloorBand(const RawFiles& files, uint16_t latLow, uint16_t latHigh, uint16_t lonLow, uint16_t lonHigh) {
  uint32_t inside = 0;
  ReadBand(files, FloorFirstAtLatitude(files, latLow), [&](const towndb::PointRecord& p) {
    if (p.latitude >= latHigh) return false;
    if (p.longitude >= lonLow && p.longitude < lonHigh) ++inside;
    return true;
  });
  return inside;
}

}  // namespace bench
