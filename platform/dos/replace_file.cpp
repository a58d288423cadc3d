// A file written whole or not at all: the bytes go into a new file beside
// the target, which is renamed over the target once every byte is written
// and the file closed. A failure leaves the target as it was and no new
// file behind. Links are not followed and only a regular file is replaced:
// a snapshot named like a link, a device or a FIFO is refused, never
// written through it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"

namespace dos {
namespace {

std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Refuses what must not be replaced; true when the path may be written.
bool TargetMayBeReplaced(const std::string& path, std::string& reason) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      struct stat folder {};
      if (::stat(Folder(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
        reason = "no folder " + Folder(path);
        return false;
      }
      return true;
    }
    reason = std::strerror(errno);
    return false;
  }
  if (S_ISLNK(info.st_mode)) {
    reason = "it is a symbolic link, which is not followed";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file";
    return false;
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& reason, WriteCall write) {
  if (path.empty()) {
    reason = "no file name";
    return false;
  }
  if (!TargetMayBeReplaced(path, reason)) return false;
  static std::atomic<unsigned> counter{0};
  const std::string folder = Folder(path);
  std::string temporary;
  int fd = -1;
  // O_EXCL never opens what is already there, a link included.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "/." + BaseName(path) + "." + std::to_string(::getpid()) + "." +
                std::to_string(counter++) + ".new";
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  int error = WriteAll(fd, bytes, write) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    reason = std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace dos
