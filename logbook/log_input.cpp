#include "logbook/log_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "settings/logbook_texts.h"

namespace logbook {

std::string ReadLog(const std::string& path, bool standardInput, const adif::UnitSink& sink) {
  const std::string name = standardInput ? "-" : path;
  int descriptor = STDIN_FILENO;
  if (!standardInput) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return settings::LogPhrase(settings::LogSay::CannotReadLog, name, std::strerror(errno));
    struct stat info{};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
      ::close(descriptor);
      return settings::LogPhrase(settings::LogSay::CannotReadLog, name,
                                 settings::LogPhrase(settings::LogSay::NotARegularFile));
    }
  }
  adif::Reader reader;
  static char block[1 << 16];
  std::string failure;
  while (!reader.stopped) {
    const ssize_t n = ::read(descriptor, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = settings::LogPhrase(settings::LogSay::CannotReadLog, name, std::strerror(errno));
      break;
    }
    if (n == 0) {
      adif::Finish(reader, sink);
      break;
    }
    adif::Feed(reader, std::string_view(block, static_cast<size_t>(n)), sink);
  }
  if (!standardInput) ::close(descriptor);
  return failure;
}

}  // namespace logbook
