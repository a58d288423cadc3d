// The program's geography file: found and opened on first use, its index
// read once, its tiles read again for every map that needs them.
#include <optional>

#include "platform/dos/dos.h"
#include "geography/geography.h"

namespace geography {
namespace {

struct GeographyFile {
  std::optional<Availability> availability;  // empty until the first use
  std::string chosenPath;                    // tests: this file instead of the search
  std::string path;                          // of the file opened
  std::string fault;
  dos::BoundedFile* file = nullptr;
  ByteSource source;
  Index index;
};

GeographyFile& File() {
  static GeographyFile state;
  return state;
}

Availability Damaged(GeographyFile& g, const std::string& why) {
  g.fault = g.path + ": " + why;
  g.index.levels.clear();
  return *(g.availability = Availability::Damaged);
}

Availability Open(GeographyFile& g) {
  g.path = g.chosenPath.empty() ? dos::FindDataFile(kGeographyFileName) : g.chosenPath;
  if (g.path.empty()) {
    g.fault = std::string(kGeographyFileName) + " not found in " + dos::DataSearchPlaces();
    return *(g.availability = Availability::Missing);
  }
  std::string reason;
  g.file = dos::OpenBoundedFile(g.path, reason);
  if (g.file == nullptr) {
    g.fault = g.path + ": " + reason;
    return *(g.availability = Availability::Missing);
  }
  dos::BoundedFile* file = g.file;
  g.source.size = dos::BoundedFileSize(file);
  g.source.read = [file](uint64_t offset, void* out, size_t size) {
    return dos::ReadBoundedFile(file, offset, out, size);
  };
  std::string why;
  if (!ReadIndex(g.source, g.index, why)) return Damaged(g, why);
  g.fault.clear();
  return *(g.availability = Availability::Ready);
}

}  // namespace

Availability OpenGeography() {
  GeographyFile& g = File();
  if (g.availability) return *g.availability;
  return Open(g);
}

const std::string& GeographyFault() { return File().fault; }

bool ReadGeography(const GeoBox& box, double latitudeSecondsPerPixel, Lines& lines) {
  lines.Clear();
  GeographyFile& g = File();
  if (OpenGeography() != Availability::Ready) return false;
  std::string why;
  const size_t level = ChooseLevel(g.index, latitudeSecondsPerPixel);
  if (ReadLines(g.source, g.index, level, box, lines, why)) return true;
  lines.Clear();
  Damaged(g, why);
  return false;
}

const Index& GeographyIndex() { return File().index; }

void ResetGeography(const std::string& path) {
  GeographyFile& g = File();
  dos::CloseBoundedFile(g.file);
  g = GeographyFile{};
  g.chosenPath = path;
}

}  // namespace geography
