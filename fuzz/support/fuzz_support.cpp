#include "fuzz/support/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "app/startup.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"

namespace fuzzsupport {

bool FuzzFrontEnd::WaitForInput(int64_t) {
  if (!pc::Machine().keyBuffer.empty()) return false;
  if (!keys_.empty()) {
    pc::PushKey(keys_.front());
    keys_.pop_front();
  } else if (fallbackLeft_ > 0) {
    --fallbackLeft_;
    pc::PushKey(fallback_);
  } else {
    throw OutOfInput{};
  }
  host::NoteInput();
  return true;
}

void FuzzFrontEnd::Script(std::deque<pc::KeyStroke> keys, pc::KeyStroke fallback, int fallbackBudget) {
  keys_ = std::move(keys);
  fallback_ = fallback;
  fallbackLeft_ = fallbackBudget;
}

namespace {

[[noreturn]] void EndRun(int code) { throw ProgramEnded{code}; }

// The program's end is the end of one input's run; the lines for standard
// error of millions of runs are not written.
[[maybe_unused]] const bool kRunsEndHere = (dos::SetExitPolicy({EndRun, false}), true);

}  // namespace

FuzzFrontEnd& FrontEnd() {
  static FuzzFrontEnd* frontEnd = [] {
    auto* f = new FuzzFrontEnd;
    host::Install(f);
    return f;
  }();
  return *frontEnd;
}

void StartMenu() {
  FrontEnd();
  app::StartMenu(app::HarnessSettings());
}

namespace {
std::vector<int>& OpenFds() {
  static std::vector<int> fds;
  return fds;
}
}  // namespace

std::string MemoryFile(std::string_view name, const uint8_t* data, size_t size) {
  int fd = ::memfd_create(std::string(name).c_str(), MFD_CLOEXEC);
  if (fd < 0) return "/nonexistent";
  (void)dos::WriteAll(fd, std::string_view(reinterpret_cast<const char*>(data), size));
  OpenFds().push_back(fd);
  return "/proc/self/fd/" + std::to_string(fd);
}

void CloseMemoryFiles() {
  for (int fd : OpenFds()) ::close(fd);
  OpenFds().clear();
}

void LeaveGraphics() {
  if (pc::Machine().graphics.active) graphics::CloseGraph();
}

void EndProgram() {
  Guarded([] { dos::Exit(0); });
  LeaveGraphics();
  CloseMemoryFiles();
}

}  // namespace fuzzsupport
