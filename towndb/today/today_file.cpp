// The program's today file: found and opened on first use, checked against
// the names file, then read a block at a time for every lookup.
#include <optional>

#include "platform/dos/dos.h"
#include "towndb/today/today_reader.h"
#include "towndb/towndb.h"

namespace today {
namespace {

struct TodayFile {
  std::optional<Availability> availability;  // empty until the first use
  std::string chosenPath;                    // tests: these files instead of the search
  std::string chosenNamesPath;
  std::string path;
  std::string fault;
  dos::BoundedFile* file = nullptr;
  Reader reader;
};

TodayFile& File() {
  static TodayFile state;
  return state;
}

Availability Set(TodayFile& t, Availability availability, const std::string& fault) {
  t.fault = fault;
  return *(t.availability = availability);
}

ByteSource SourceOf(dos::BoundedFile* file) {
  ByteSource source;
  source.size = dos::BoundedFileSize(file);
  source.read = [file](uint64_t offset, void* out, size_t size) {
    return dos::ReadBoundedFile(file, offset, out, size);
  };
  return source;
}

bool NamesSignatureAt(const std::string& path, NamesSignature& signature, std::string& fault) {
  std::string reason;
  dos::BoundedFile* names = dos::OpenBoundedFile(path, reason);
  if (names == nullptr) {
    fault = path + ": " + reason;
    return false;
  }
  const bool read = SignatureOfNamesFile(SourceOf(names), towndb::kNameRecordSize, signature);
  dos::CloseBoundedFile(names);
  if (!read) fault = path + ": cannot be read";
  return read;
}

Availability Open(TodayFile& t) {
  t.path = t.chosenPath.empty() ? dos::FindDataFile(kTodayFileName) : t.chosenPath;
  if (t.path.empty()) {
    return Set(t, Availability::Missing, std::string(kTodayFileName) + " not found in " + dos::DataSearchPlaces());
  }
  const std::string namesPath =
      t.chosenNamesPath.empty() ? dos::FindDataFile(towndb::kNamesFileName) : t.chosenNamesPath;
  NamesSignature names;
  std::string why;
  if (namesPath.empty()) return Set(t, Availability::Missing, std::string(towndb::kNamesFileName) + " not found");
  if (!NamesSignatureAt(namesPath, names, why)) return Set(t, Availability::Missing, why);
  std::string reason;
  t.file = dos::OpenBoundedFile(t.path, reason);
  if (t.file == nullptr) return Set(t, Availability::Missing, t.path + ": " + reason);
  if (!OpenReader(SourceOf(t.file), names, t.reader, why)) return Set(t, Availability::Damaged, t.path + ": " + why);
  return Set(t, Availability::Ready, "");
}

// The reader when the file is ready.
Reader* Ready() {
  TodayFile& t = File();
  if (OpenToday() != Availability::Ready) return nullptr;
  return &t.reader;
}

// A damaged block makes the whole file damaged from then on.
Result Checked(Result result) {
  TodayFile& t = File();
  if (result == Result::Unavailable && t.availability == Availability::Ready) {
    Set(t, Availability::Damaged, t.path + ": " + t.reader.fault);
  }
  return result;
}

}  // namespace

Availability OpenToday() {
  TodayFile& t = File();
  if (t.availability) return *t.availability;
  return Open(t);
}

const std::string& TodayFault() { return File().fault; }

void ResetToday(const std::string& path, const std::string& namesPath) {
  TodayFile& t = File();
  dos::CloseBoundedFile(t.file);
  t = TodayFile{};
  t.chosenPath = path;
  t.chosenNamesPath = namesPath;
}

uint16_t ProvinceCount() {
  Reader* r = Ready();
  return r == nullptr ? 0 : static_cast<uint16_t>(CountOf(*r, format::kProvinces));
}

uint16_t ComuneCount() {
  Reader* r = Ready();
  return r == nullptr ? 0 : static_cast<uint16_t>(CountOf(*r, format::kComuni));
}

uint16_t ExonymCount() {
  Reader* r = Ready();
  return r == nullptr ? 0 : static_cast<uint16_t>(CountOf(*r, format::kExonyms));
}

Result ProvinceAt(uint16_t index, Province& province) {
  Reader* r = Ready();
  return r == nullptr ? Result::Unavailable : Checked(ReadProvince(*r, index, province));
}

Result ComuneAt(uint16_t index, Comune& comune) {
  Reader* r = Ready();
  return r == nullptr ? Result::Unavailable : Checked(ReadComune(*r, index, comune));
}

Result FindComuneByIstat(uint32_t istat, Comune& comune) {
  Reader* r = Ready();
  return r == nullptr ? Result::Unavailable : Checked(FindIstat(*r, istat, comune));
}

Result FindComuneByCadastral(std::string_view code, Comune& comune) {
  Reader* r = Ready();
  return r == nullptr ? Result::Unavailable : Checked(FindCadastral(*r, code, comune));
}

Result ComuniOfEntry(uint16_t nameRecord, EntryComuni& comuni) {
  Reader* r = Ready();
  return r == nullptr ? Result::Unavailable : Checked(ReadEntryComuni(*r, nameRecord, comuni));
}

Result ExonymAt(uint16_t index, Exonym& exonym) {
  Reader* r = Ready();
  return r == nullptr ? Result::Unavailable : Checked(ReadExonym(*r, index, exonym));
}

Result FindExonyms(std::string_view text, std::vector<Exonym>& exonyms) {
  Reader* r = Ready();
  if (r == nullptr) return Result::Unavailable;
  return Checked(FindExonymsByKey(*r, ExonymKey(text), exonyms));
}

}  // namespace today
