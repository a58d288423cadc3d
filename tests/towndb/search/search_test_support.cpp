#include "tests/towndb/search/search_test_support.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>

#include "app/startup.h"
#include "forms/forms.h"
#include "menu/panel/panel.h"
#include "platform/pc/virtual_pc.h"
#include "platform/textscreen/text_screen.h"
#include "text/strings.h"
#include "towndb/scramble_keys.h"
#include "towndb/towndb.h"

namespace searchtest {
namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
void PutWord(uint8_t* bytes, uint16_t value) {
  bytes[0] = static_cast<uint8_t>(value & 0xFF);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

void StartMenu(uint16_t countryCode) {
  settings::Settings harness = app::HarnessSettings();
  harness.CountryCode = countryCode;
  app::StartMenu(harness);
  ASSERT_TRUE(forms::FormLoaded);
}

datawriter::PlainEntry Entry(uint8_t kind, const std::string& name, uint16_t latitude, uint16_t longitude,
                             uint16_t value, uint8_t province) {
  datawriter::PlainEntry entry;
  entry.kind = kind;
  entry.name = name;
  entry.province = province;
  entry.latitude = latitude;
  entry.longitude = longitude;
  entry.value = value;
  return entry;
}

PlainPoint GetPoint(const std::vector<uint8_t>& points, size_t j) {
  uint8_t bytes[towndb::kPointRecordSize];
  std::memcpy(bytes, points.data() + j * towndb::kPointRecordSize, sizeof bytes);
  towndb::ApplyPointMasks(bytes);
  return PlainPoint{Word(bytes), Word(bytes + 2), Word(bytes + 4), bytes[6], Word(bytes + 7)};
}

void SetPoint(std::vector<uint8_t>& points, size_t j, const PlainPoint& point) {
  uint8_t bytes[towndb::kPointRecordSize];
  PutWord(bytes, point.latitude);
  PutWord(bytes + 2, point.longitude);
  PutWord(bytes + 4, point.nameIndex);
  bytes[6] = point.kind;
  PutWord(bytes + 7, point.value);
  towndb::ApplyPointMasks(bytes);
  std::memcpy(points.data() + j * towndb::kPointRecordSize, bytes, sizeof bytes);
}

FixtureFiles::FixtureFiles(const std::vector<datawriter::PlainEntry>& entries,
                           const std::function<void(datawriter::DataImages&)>& tamper) {
  static std::atomic<unsigned> serial{0};
  directory_ = std::filesystem::temp_directory_path() /
               ("bruvex-search-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  std::filesystem::create_directories(directory_);
  datawriter::DataImages images;
  std::vector<std::string> faults;
  EXPECT_TRUE(datawriter::BuildDataImages(entries, images, faults)) << (faults.empty() ? "" : faults.front());
  if (tamper) tamper(images);
  WriteFile(directory_ / towndb::kNamesFileName, images.names);
  WriteFile(directory_ / towndb::kPointsFileName, images.points);
  towndb::OpenNamesFile((directory_ / towndb::kNamesFileName).string());
  towndb::OpenPointsFile((directory_ / towndb::kPointsFileName).string());
}

FixtureFiles::~FixtureFiles() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

RealDataFiles::RealDataFiles() {
  const std::filesystem::path directory(BRUVEX_REAL_DATA_DIR);
  towndb::OpenNamesFile((directory / towndb::kNamesFileName).string());
  towndb::OpenPointsFile((directory / towndb::kPointsFileName).string());
}

RealDataFiles::~RealDataFiles() {
  towndb::CloseNamesFile();
  towndb::ClosePointsFile();
}

void RunCommand(void (*command)()) {
  forms::WriteField(panel::MessageField, "");
  command();
}

void Type(uint8_t field, std::string_view text) { forms::WriteField(field, text); }
std::string Field(uint8_t field) { return forms::ReadField(field); }
std::string Trimmed(uint8_t field) { return text::TrimSpaces(forms::ReadField(field)); }

void PushLine(std::string_view text) {
  for (char c : text) pc::PushKey({static_cast<uint8_t>(c), 0});
  pc::PushKey({13, 0x1C});
}

size_t KeysLeft() { return pc::Machine().keyBuffer.size(); }
void ClearKeys() { pc::Machine().keyBuffer.clear(); }

std::string ScreenText(int row, int fromColumn, int toColumn) {
  std::string text;
  for (int column = fromColumn; column <= toColumn; ++column) {
    text.push_back(static_cast<char>(pc::Machine().text[row - 1][column - 1].character));
  }
  return text;
}

std::string Name35(std::string_view name) {
  std::string filled(name.substr(0, towndb::kNameCapacity));
  filled.resize(towndb::kNameCapacity, ' ');
  return filled;
}

}  // namespace searchtest
