// Stands in for the DOS exit services in the fuzz build. The program's exit
// ends the process, which would end the fuzzer at the first input that
// reaches an I/O error report; here it becomes an exception that the target
// catches, so those inputs are run to their (documented) end and the next
// input follows in the same process. Defining every symbol of the DOS exit
// unit keeps the linker from taking that unit out of the platform library.
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "platform/dos/dos.h"

namespace dos {
namespace {
std::vector<ExitHandler>& Handlers() {
  static std::vector<ExitHandler> handlers;
  return handlers;
}
}  // namespace

void WriteStandardError(std::string_view) {}

void ReportWriteFailure(std::string_view, int) {}

void ReportFailedFile(std::string_view, int) {}

bool WriteAllOrReport(int fd, std::string_view text, std::string_view) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void InstallExitHandler(ExitHandler handler) { Handlers().push_back(handler); }

void Exit(int code) {
  std::vector<ExitHandler> handlers;
  handlers.swap(Handlers());
  while (!handlers.empty()) {
    ExitHandler handler = handlers.back();
    handlers.pop_back();
    handler();
  }
  throw fuzzsupport::ProgramEnded{code};
}

void FatalIoError(std::string_view, int errorNumber, std::string_view) { Exit(errorNumber); }

}  // namespace dos
