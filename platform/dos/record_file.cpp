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

struct RecordFile {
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

namespace {

// Reads exactly size bytes at offset; a short read is a read past the end.
void ReadAt(RecordFile* file, void* out, size_t size, off_t offset) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(file->fd, static_cast<uint8_t*>(out) + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) FatalIoError(file->path, errno);
    if (n == 0) FatalIoError(file->path, kReadPastEndError);
    done += static_cast<size_t>(n);
  }
}

void FillBuffer(RecordFile* file) {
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

}  // namespace

RecordFile* OpenRecordFile(const std::string& path, uint16_t recordSize) {
  // Non-blocking, so that a FIFO put in place of the file after the search
  // cannot hold the open; what is opened must then prove a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) FatalIoError(path, errno);
  struct stat info{};
  if (::fstat(fd, &info) != 0) FatalIoError(path, errno);
  if (S_ISDIR(info.st_mode)) FatalIoError(path, EISDIR);
  if (!S_ISREG(info.st_mode)) FatalIoError(path, EINVAL, "not a regular file");
  auto* file = new RecordFile;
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

uint32_t RecordCount(const RecordFile* file) { return file->count; }

void SeekRecord(RecordFile* file, uint32_t index) {
  file->position = index;
  file->sought = true;
  // Nothing read before a seek is used after it: every search reads its
  // records from the file, so a file that changed is seen as it now is.
  file->bufferCount = 0;
}

void ReadRecord(RecordFile* file, void* out) {
  if (file->position >= file->count) FatalIoError(file->path, kReadPastEndError);
  bool buffered = file->position >= file->bufferFirst && file->position - file->bufferFirst < file->bufferCount;
  if (!buffered) {
    if (file->sought) {
      ReadAt(file, out, file->recordSize, static_cast<off_t>(file->position) * file->recordSize);
      ++file->position;
      file->sought = false;
      return;
    }
    FillBuffer(file);
  }
  std::memcpy(out, file->buffer.get() + static_cast<size_t>(file->position - file->bufferFirst) * file->recordSize,
              file->recordSize);
  ++file->position;
  file->sought = false;
}

uint32_t ReadRecords(RecordFile* file, void* out, uint32_t maxRecords) {
  const uint32_t left = file->position < file->count ? file->count - file->position : 0;
  uint32_t wanted = std::min(maxRecords, left);
  if (wanted == 0) return 0;
  const bool buffered = file->position >= file->bufferFirst && file->position - file->bufferFirst < file->bufferCount;
  if (buffered) {
    wanted = std::min(wanted, file->bufferFirst + file->bufferCount - file->position);
    std::memcpy(out, file->buffer.get() + static_cast<size_t>(file->position - file->bufferFirst) * file->recordSize,
                static_cast<size_t>(wanted) * file->recordSize);
  } else {
    ReadAt(file, out, static_cast<size_t>(wanted) * file->recordSize,
           static_cast<off_t>(file->position) * file->recordSize);
  }
  file->position += wanted;
  file->sought = false;
  return wanted;
}

bool AtEnd(const RecordFile* file) { return file->position >= file->count; }

void CloseRecordFile(RecordFile* file) {
  if (file == nullptr) return;
  if (file->fd >= 0 && ::close(file->fd) != 0) {
    std::string path = file->path;
    delete file;
    FatalIoError(path, errno);
  }
  delete file;
}

}  // namespace dos
