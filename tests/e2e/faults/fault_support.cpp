#include "tests/e2e/faults/fault_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "app/startup.h"
#include "tools/data/today_writer.h"
#include "towndb/today/today.h"
#include "towndb/towndb.h"

namespace faults {

ScratchDirectory::ScratchDirectory() {
  static int serial = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("bruvex-faults-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
  // Readable by an unprivileged user, for the permission test run as root.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

std::vector<datawriter::PlainEntry> Towns(int n) {
  std::vector<datawriter::PlainEntry> entries;
  for (int i = 0; i < n; ++i) {
    datawriter::PlainEntry e;
    e.kind = 2;
    char name[16];
    std::snprintf(name, sizeof name, "TOWN %04d", i);
    e.name = name;
    e.province = 58;
    e.latitude = static_cast<uint16_t>(24800 + 2 * (n - i));
    e.longitude = static_cast<uint16_t>(27000 + i);
    e.value = static_cast<uint16_t>(100 + i);
    entries.push_back(e);
  }
  return entries;
}

datawriter::DataImages Images(const std::vector<datawriter::PlainEntry>& entries) {
  datawriter::DataImages images;
  std::vector<std::string> faults;
  EXPECT_TRUE(datawriter::BuildDataImages(entries, images, faults)) << (faults.empty() ? "" : faults.front());
  return images;
}

void WriteDataFiles(const std::filesystem::path& directory, const std::vector<datawriter::PlainEntry>& entries) {
  const datawriter::DataImages images = Images(entries);
  WriteBytes(directory / towndb::kNamesFileName, images.names);
  WriteBytes(directory / towndb::kPointsFileName, images.points);
  // Italy as it is today, paired with these names: no comune, no exonym.
  std::vector<uint8_t> todayImage;
  std::vector<std::string> faults;
  EXPECT_TRUE(datawriter::BuildTodayImage(
      entries, images, {"comuni.csv", "istat,name,cadastral,province,province_name,region,population\n"},
      {"exonyms.csv", "alias,language,istat,source\n"}, todayImage, faults))
      << (faults.empty() ? "" : faults.front());
  WriteBytes(directory / today::kTodayFileName, todayImage);
}

void StartMenu() {
  settings::Settings harness = app::HarnessSettings();
  harness.CountryCode = 44;
  app::StartMenu(harness);
}

std::string BuiltDataDirectory() { return BRUVEX_DATA_BUILD_DIR; }
std::string Binary() { return BRUVEX_BINARY; }

}  // namespace faults
