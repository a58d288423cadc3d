// Record files held wholly in memory, standing in for the DOS record files
// in the benchmark of the map's drawing alone: every read is a copy.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/dos/dos.h"

namespace dos {

struct RecordFile {
  std::vector<uint8_t> bytes;
  uint16_t recordSize = 1;
  uint32_t count = 0;
  uint32_t position = 0;
};

RecordFile* OpenRecordFile(const std::string& path, uint16_t recordSize) {
  auto* file = new RecordFile;
  std::ifstream in(path, std::ios::binary);
  file->bytes.assign(std::istreambuf_iterator<char>(in), {});
  file->recordSize = recordSize == 0 ? 1 : recordSize;
  file->count = static_cast<uint32_t>(file->bytes.size() / file->recordSize);
  return file;
}

uint32_t RecordCount(const RecordFile* file) { return file->count; }
void SeekRecord(RecordFile* file, uint32_t index) { file->position = index; }

void ReadRecord(RecordFile* file, void* out) {
  if (file->position >= file->count) FatalIoError("memory", kReadPastEndError);
  std::memcpy(out, file->bytes.data() + static_cast<size_t>(file->position) * file->recordSize, file->recordSize);
  ++file->position;
}

uint32_t ReadRecords(RecordFile* file, void* out, uint32_t maxRecords) {
  const uint32_t count = std::min(maxRecords, file->position < file->count ? file->count - file->position : 0);
  std::memcpy(out, file->bytes.data() + static_cast<size_t>(file->position) * file->recordSize,
              static_cast<size_t>(count) * file->recordSize);
  file->position += count;
  return count;
}

bool AtEnd(const RecordFile* file) { return file->position >= file->count; }
void CloseRecordFile(RecordFile* file) { delete file; }

}  // namespace dos
