// The program's area file: found and opened on first use, its index read
// once, its tiles read as the lookups need them.
#include <optional>

#include "geography/areas/areas.h"
#include "platform/dos/dos.h"

namespace areas {
namespace {

struct AreaFile {
  std::optional<Availability> availability;  // empty until the first use
  std::string chosenPath;                    // tests: this file instead of the search
  std::string path;
  std::string fault;
  dos::BoundedFile* file = nullptr;
  AreaReader reader;
};

AreaFile& File() {
  static AreaFile state;
  return state;
}

Availability Open(AreaFile& a) {
  a.path = a.chosenPath.empty() ? dos::FindDataFile(kAreaFileName) : a.chosenPath;
  if (a.path.empty()) {
    a.fault = std::string(kAreaFileName) + " not found in " + dos::DataSearchPlaces();
    return *(a.availability = Availability::Missing);
  }
  std::string reason;
  a.file = dos::OpenBoundedFile(a.path, reason);
  if (a.file == nullptr) {
    a.fault = a.path + ": " + reason;
    return *(a.availability = Availability::Missing);
  }
  dos::BoundedFile* file = a.file;
  a.reader.source.size = dos::BoundedFileSize(file);
  a.reader.source.read = [file](uint64_t offset, void* out, size_t size) {
    return dos::ReadBoundedFile(file, offset, out, size);
  };
  std::string why;
  if (!ReadAreaIndex(a.reader.source, a.reader.index, why)) {
    MarkAreasDamaged(why);
    return Availability::Damaged;
  }
  a.fault.clear();
  return *(a.availability = Availability::Ready);
}

}  // namespace

Availability OpenAreas() {
  AreaFile& a = File();
  if (a.availability) return *a.availability;
  return Open(a);
}

const std::string& AreaFault() { return File().fault; }

AreaReader* Areas() { return OpenAreas() == Availability::Ready ? &File().reader : nullptr; }

void MarkAreasDamaged(const std::string& why) {
  AreaFile& a = File();
  a.fault = a.path + ": " + why;
  a.reader.index = AreaIndex{};
  a.reader.cache.clear();
  a.reader.slots.clear();
  a.availability = Availability::Damaged;
}

void ResetAreas(const std::string& path) {
  AreaFile& a = File();
  dos::CloseBoundedFile(a.file);
  a = AreaFile{};
  a.chosenPath = path;
}

}  // namespace areas
