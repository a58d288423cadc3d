#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/dos/dos.h"

namespace dos {

// Sequential reads come from this many bytes read at once; a read right
// after a seek fetches just its record, so bisections stay cheap.
constexpr size_t kBufferBytes = 16384;
constexpr uint32_t kFirstRefillBytes = 4096;

namespace {

class DiskRecordFile final : public RecordSource {
 public:
  const std::string& Path() const override { return path; }
  uint32_t Count() const override { return count; }
  void Seek(uint32_t index) override;
  void Read(void* out) override;
  uint32_t ReadMany(void* out, uint32_t maxRecords) override;
  bool AtEnd() const override { return position >= count; }
  int Close() override;
  bool Buffered() const;  // the record at the position is in the buffer

  int fd = -1;
  std::string path;
  uint16_t recordSize = 1;
  uint32_t count = 0;
  uint32_t position = 0;
  bool sought = true;
  // Filled by reads before it is read: not cleared first.
  std::unique_ptr<uint8_t[]> buffer;
  size_t bufferBytes = 0;
  uint32_t bufferFirst = 0;
  uint32_t bufferCount = 0;
};

// Reads exactly size bytes at offset; a short read is a read past the end.
void ReadAt(DiskRecordFile* file, void* out, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(file->fd, static_cast<uint8_t*>(out) + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FatalIoError(file->path, errno);
    if (n == 0) FatalIoError(file->path, kReadPastEndError);
    done += static_cast<size_t>(n);
  }
}

void FillBuffer(DiskRecordFile* file) {
  // A run that has just begun may be a bisection's second probe: its first
  // refill is one page, and each next one twice the last, up to the buffer.
  uint32_t wanted = std::min<uint32_t>(static_cast<uint32_t>(file->bufferBytes / file->recordSize),
                                       file->count - file->position);
  wanted = std::min<uint32_t>(wanted, std::max<uint32_t>(kFirstRefillBytes / file->recordSize, file->bufferCount * 2));
  size_t bytes = static_cast<size_t>(wanted) * file->recordSize;
  ReadAt(file, file->buffer.get(), bytes, static_cast<off_t>(file->position) * file->recordSize);
  file->bufferFirst = file->position;
  file->bufferCount = wanted;
}

RecordSource* OpenDiskRecordFile(const std::string& path, uint16_t recordSize) {
  // Non-blocking, so that a FIFO put in place of the file after the search
  // cannot hold the open; what is opened must then prove a regular file.
  // Without an access time to update, each read costs the kernel less; only
  // the file's owner may ask for that, anyone else opens it as usual.
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(path.c_str(), kFlags | O_NOATIME);
  if (fd < 0 && errno == EPERM) fd = ::open(path.c_str(), kFlags);
  if (fd < 0) FatalIoError(path, errno);
  struct stat info{};
  if (::fstat(fd, &info) != 0) FatalIoError(path, errno);
  if (S_ISDIR(info.st_mode)) FatalIoError(path, EISDIR);
  if (!S_ISREG(info.st_mode)) FatalIoError(path, EINVAL, "not a regular file");
  auto* file = new DiskRecordFile;
  file->fd = fd;
  file->path = path;
  file->recordSize = recordSize == 0 ? 1 : recordSize;
  uint64_t records = static_cast<uint64_t>(info.st_size) / file->recordSize;
  file->count = static_cast<uint32_t>(std::min<uint64_t>(records, UINT32_MAX));
  size_t perBuffer = std::max<size_t>(1, kBufferBytes / file->recordSize);
  file->bufferBytes = perBuffer * file->recordSize;
  file->buffer = std::make_unique_for_overwrite<uint8_t[]>(file->bufferBytes);
  return file;
}

void DiskRecordFile::Seek(uint32_t index) {
  position = index;
  sought = true;
  // Nothing read before a seek is used after it: every search reads its
  // records from the file, so a file that changed is seen as it now is.
  bufferCount = 0;
}

bool DiskRecordFile::Buffered() const { return position >= bufferFirst && position - bufferFirst < bufferCount; }

void DiskRecordFile::Read(void* out) {
  if (position >= count) FatalIoError(path, kReadPastEndError);
  if (!Buffered()) {
    if (sought) {
      ReadAt(this, out, recordSize, static_cast<off_t>(position) * recordSize);
      ++position;
      sought = false;
      return;
    }
    FillBuffer(this);
  }
  std::memcpy(out, buffer.get() + static_cast<size_t>(position - bufferFirst) * recordSize, recordSize);
  ++position;
  sought = false;
}

uint32_t DiskRecordFile::ReadMany(void* out, uint32_t maxRecords) {
  const uint32_t left = position < count ? count - position : 0;
  uint32_t wanted = std::min(maxRecords, left);
  if (wanted == 0) return 0;
  if (Buffered()) {
    wanted = std::min(wanted, bufferFirst + bufferCount - position);
    std::memcpy(out, buffer.get() + static_cast<size_t>(position - bufferFirst) * recordSize,
                static_cast<size_t>(wanted) * recordSize);
  } else {
    ReadAt(this, out, static_cast<size_t>(wanted) * recordSize, static_cast<off_t>(position) * recordSize);
  }
  position += wanted;
  sought = false;
  return wanted;
}

int DiskRecordFile::Close() {
  const int descriptor = fd;
  fd = -1;
  return descriptor >= 0 && ::close(descriptor) != 0 ? errno : 0;
}

RecordSourceOpener& Opener() {
  static RecordSourceOpener opener = nullptr;
  return opener;
}

}  // namespace

void SetRecordSourceOpener(RecordSourceOpener opener) { Opener() = opener; }

RecordSource* OpenRecordFile(const std::string& path, uint16_t recordSize) {
  return Opener() != nullptr ? Opener()(path, recordSize) : OpenDiskRecordFile(path, recordSize);
}

uint32_t RecordCount(const RecordSource* file) { return file->Count(); }
void SeekRecord(RecordSource* file, uint32_t index) { file->Seek(index); }
void ReadRecord(RecordSource* file, void* out) { file->Read(out); }
uint32_t ReadRecords(RecordSource* file, void* out, uint32_t maxRecords) { return file->ReadMany(out, maxRecords); }
bool AtEnd(const RecordSource* file) { return file->AtEnd(); }

void CloseRecordFile(RecordSource* file) {
  if (file == nullptr) return;
  const std::string path = file->Path();
  const int error = file->Close();
  delete file;
  if (error != 0) FatalIoError(path, error);
}

}  // namespace dos
