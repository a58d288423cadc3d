#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "platform/dos/dos.h"

namespace dos {

bool WriteAll(int fd, std::string_view text, WriteCall write) {
  while (!text.empty()) {
    const std::ptrdiff_t n = write != nullptr ? write(fd, text.data(), text.size()) : ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace dos
