// Files whose failures come back to the caller, for data the program can
// do without. Only regular files are read, and opening never waits: a FIFO
// or a device named like the file is refused, not opened for reading.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"

namespace dos {

struct BoundedFile {
  int fd = -1;
  uint64_t size = 0;
};

BoundedFile* OpenBoundedFile(const std::string& path, std::string& reason) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat info{};
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    ::close(fd);
    return nullptr;
  }
  auto* file = new BoundedFile;
  file->fd = fd;
  file->size = static_cast<uint64_t>(info.st_size);
  return file;
}

uint64_t BoundedFileSize(const BoundedFile* file) { return file->size; }

bool ReadBoundedFile(BoundedFile* file, uint64_t offset, void* out, size_t size) {
  if (offset > file->size || size > file->size - offset) return false;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(file->fd, static_cast<uint8_t*>(out) + done, size - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, or the file shrank
    done += static_cast<size_t>(n);
  }
  return true;
}

void CloseBoundedFile(BoundedFile* file) {
  if (file == nullptr) return;
  ::close(file->fd);
  delete file;
}

}  // namespace dos
