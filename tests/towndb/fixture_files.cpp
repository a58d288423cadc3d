#include "tests/towndb/fixture_files.h"

#include <unistd.h>

#include <fstream>
#include <gtest/gtest.h>

#include "towndb/towndb.h"

namespace towndbtest {

datawriter::PlainEntry Entry(uint8_t kind, const std::string& cp437Name, uint16_t latitude, uint16_t longitude,
                             uint16_t value, uint8_t province) {
  datawriter::PlainEntry e;
  e.kind = kind;
  e.name = cp437Name;
  e.latitude = latitude;
  e.longitude = longitude;
  e.value = value;
  e.province = province;
  return e;
}

TempDirectory::TempDirectory() {
  static int serial = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("bruvex-towndb-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempDirectory::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

OpenDataFiles::OpenDataFiles(const std::vector<datawriter::PlainEntry>& entries) {
  datawriter::DataImages images;
  std::vector<std::string> faults;
  EXPECT_TRUE(datawriter::BuildDataImages(entries, images, faults));
  Open(images.names, images.points);
}

OpenDataFiles::OpenDataFiles(const std::vector<uint8_t>& names, const std::vector<uint8_t>& points) {
  Open(names, points);
}

void OpenDataFiles::Open(const std::vector<uint8_t>& names, const std::vector<uint8_t>& points) {
  directory_.Write(towndb::kNamesFileName, names);
  directory_.Write(towndb::kPointsFileName, points);
  towndb::OpenNamesFile(directory_.File(towndb::kNamesFileName));
  towndb::OpenPointsFile(directory_.File(towndb::kPointsFileName));
}

OpenDataFiles::~OpenDataFiles() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

}  // namespace towndbtest
