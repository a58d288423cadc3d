#include "fuzz/support/memory_data_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "tools/data/data_writer.h"
#include "towndb/towndb.h"

namespace fuzzsupport {
namespace {

struct Image {
  const uint8_t* data = nullptr;
  uint32_t given = 0;  // whole records in data
  uint32_t count = 0;
  bool set = false;
};

Image& ImageFor(uint16_t recordSize) {
  static Image names;
  static Image points;
  return recordSize == towndb::kNameRecordSize ? names : points;
}

// A data file of the image's records, repeated up to its count.
class ImageRecords final : public dos::RecordSource {
 public:
  ImageRecords(const Image& image, std::string path, uint16_t recordSize)
      : image_(image), path_(std::move(path)), recordSize_(recordSize) {}
  const std::string& Path() const override { return path_; }
  uint32_t Count() const override { return image_.count; }
  void Seek(uint32_t index) override { position_ = index; }
  void Read(void* out) override {
    if (position_ >= image_.count) dos::FatalIoError(path_, dos::kReadPastEndError);
    const size_t record = position_ % image_.given;
    std::memcpy(out, image_.data + record * recordSize_, recordSize_);
    ++position_;
  }
  uint32_t ReadMany(void* out, uint32_t maxRecords) override {
    uint32_t done = 0;
    for (; done < maxRecords && position_ < image_.count; ++done) {
      Read(static_cast<uint8_t*>(out) + static_cast<size_t>(done) * recordSize_);
    }
    return done;
  }
  bool AtEnd() const override { return position_ >= image_.count; }
  int Close() override { return 0; }

 private:
  Image image_;
  std::string path_;
  uint16_t recordSize_;
  uint32_t position_ = 0;
};

dos::RecordSource* OpenImage(const std::string& path, uint16_t recordSize) {
  const Image& image = ImageFor(recordSize);
  if (!image.set) dos::FatalIoError(path, ENOENT);
  return new ImageRecords(image, path, recordSize);
}

void SetImage(uint16_t recordSize, const uint8_t* data, size_t size, uint32_t count) {
  dos::SetRecordSourceOpener(OpenImage);
  Image& image = ImageFor(recordSize);
  image.data = data;
  image.given = static_cast<uint32_t>(size / recordSize);
  image.count = image.given == 0 ? 0 : count == 0 ? image.given : count;
  image.set = true;
}

const std::filesystem::path& ScratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("bruvex-fuzz-data-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return directory;
}

void PlaceStandIn(const char* name, bool present) {
  const std::filesystem::path path = ScratchDirectory() / name;
  std::error_code ignored;
  if (!present) {
    std::filesystem::remove(path, ignored);
  } else if (!std::filesystem::exists(path, ignored)) {
    std::ofstream{path};
  }
}

}  // namespace

void SetNamesImage(const uint8_t* data, size_t size, uint32_t count) {
  SetImage(towndb::kNameRecordSize, data, size, count);
}
void SetPointsImage(const uint8_t* data, size_t size, uint32_t count) {
  SetImage(towndb::kPointRecordSize, data, size, count);
}

void ClearDataImages() {
  ImageFor(towndb::kNameRecordSize) = Image{};
  ImageFor(towndb::kPointRecordSize) = Image{};
}

void PlaceDataFiles(bool names, bool points) {
  PlaceStandIn(towndb::kNamesFileName, names);
  PlaceStandIn(towndb::kPointsFileName, points);
  std::error_code ignored;
  if (std::filesystem::current_path(ignored) != ScratchDirectory()) std::filesystem::current_path(ScratchDirectory());
  ::setenv("PATH", "", 1);
  ::setenv("APPEND", "", 1);
}

void UseSmallData() {
  static const datawriter::DataImages images = [] {
    std::vector<datawriter::PlainEntry> entries;
    auto add = [&](uint8_t kind, const char* name, uint16_t latitude, uint16_t longitude, uint16_t value) {
      datawriter::PlainEntry e;
      e.kind = kind;
      e.name = name;
      e.province = static_cast<uint8_t>(1 + entries.size() * 7 % 103);
      e.latitude = latitude;
      e.longitude = longitude;
      e.value = value;
      entries.push_back(e);
    };
    add(2, "ROMA", 24810, 27040, 52343);
    add(2, "MILANO", 37700, 15700, 18191);
    add(2, "TORINO", 36400, 9600, 13018);
    add(2, "NAPOLI", 21300, 32800, 11727);
    add(2, "PALERMO", 10500, 30900, 15889);
    add(2, "CAGLIARI", 14800, 14300, 8544);
    add(2, "BARI", 22500, 42600, 11620);
    add(2, "VENEZIA", 37000, 26300, 41590);
    add(3, "LAGO DI GARDA", 37300, 20000, 370);
    add(3, "CAPRI", 20300, 32500, 10);
    add(4, "MONTE BIANCO", 38800, 6400, 4810);
    add(5, "PO", 36100, 19000, 652);
    add(2, "SAN GIOVANNI", 24000, 40000, 40);
    add(2, "SAN GIORGIO", 24100, 40100, 41);
    datawriter::DataImages built;
    std::vector<std::string> faults;
    if (!datawriter::BuildDataImages(entries, built, faults)) __builtin_trap();
    return built;
  }();
  SetNamesImage(images.names.data(), images.names.size(), 0);
  SetPointsImage(images.points.data(), images.points.size(), 0);
}

}  // namespace fuzzsupport
