#include "platform/frontends/boot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/frontends/headless/headless.h"
#include "platform/frontends/plain/plain.h"
#include "platform/frontends/terminal/terminal.h"
#include "platform/frontends/window/window.h"
#include "platform/pc/virtual_pc.h"
#include "text/printable.h"

namespace frontends {
namespace {

// The message may echo a word of a script or a path: it goes out as
// printable text.
void SayLine(const std::string& line) { (void)dos::WriteAll(STDERR_FILENO, text::PrintableText(line) + "\n"); }

[[noreturn]] void Usage(const std::string& message) {
  SayLine("bruvex: " + message);
  std::exit(2);
}

// Scripts longer than this in all are not what a person wrote (or
// /dev/zero): the limit holds for the whole session, every --keys and
// --script together, so that many of them cannot add up to more.
constexpr size_t kLongestScripts = size_t{1} << 20;

std::string TooLong(const std::string& script, size_t room) {
  if (room == kLongestScripts) return script + " is larger than 1 MiB";
  return "the scripts are larger than 1 MiB in all (" + script + " passes it)";
}

// Reads a script file, or a pipe (--script <(...)), of at most room bytes
// (what the session's scripts have left of kLongestScripts); false with the
// reason otherwise. A FIFO named on the command line is read as asked,
// waiting for its writer; Ctrl-C still works here.
bool ReadScriptFile(const std::string& path, size_t room, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error = "cannot read the script " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) error = "cannot read the script " + path + ": " + std::strerror(errno);
  if (ok && S_ISDIR(info.st_mode)) {
    error = "the script " + path + " is a directory";
    ok = false;
  }
  if (ok && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > room) ok = false;
  char buffer[65536];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read the script " + path + ": " + std::strerror(errno);
      ok = false;
    } else if (got == 0) {
      break;
    } else if (static_cast<size_t>(got) > room - text.size()) {
      ok = false;
    } else {
      text.append(buffer, static_cast<size_t>(got));
    }
  }
  if (!ok && error.empty()) error = TooLong("the script " + path, room);
  ::close(fd);
  return ok;
}

// The line saying why the menu cannot run on this terminal; empty when it can.
std::string CursorAddressingRefusal() {
  const char* term = std::getenv("TERM");
  if (terminal::AddressesTheCursor(term)) return "";
  char line[320];
  std::snprintf(line, sizeof line, terminal::kNoCursorAddressing, term != nullptr ? term : "");
  return line;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

void Boot(const BootChoice& given, const std::vector<std::string>& dosWords) {
  BootChoice::FrontEnd choice = given.frontEnd;
  headless::HeadlessOptions headless;
  headless.snapshotEachWait = given.snapshotEachWait;
  headless.graphics = given.graphics;
  headless.snapAspect = given.snapAspect;
  const terminal::TerminalOptions& terminal = given.terminal;
  size_t scriptBytes = 0;
  for (const BootChoice::Script& script : given.scripts) {
    std::string text;
    std::string error;
    const size_t room = kLongestScripts - scriptBytes;
    if (!script.isFile) {
      if (script.text.size() > room) Usage(TooLong("the script of --keys", room));
      text = script.text;
    } else if (!ReadScriptFile(script.text, room, text, error)) {
      Usage(error);
    }
    scriptBytes += text.size();
    headless.script += text + "\n";
  }
  if (!given.scripts.empty() && choice == BootChoice::FrontEnd::Default) choice = BootChoice::FrontEnd::Headless;

  pc::ResetMachine();
  host::FrontEnd* chosen = nullptr;
  switch (choice) {
    case BootChoice::FrontEnd::Headless: {
      std::string error;
      chosen = headless::MakeHeadlessFrontEnd(headless, error);
      if (chosen == nullptr) Usage("script: " + error);
      break;
    }
    case BootChoice::FrontEnd::Terminal:
      if (const std::string refusal = CursorAddressingRefusal(); !refusal.empty()) {
        SayLine(refusal);
        std::exit(2);
      }
      chosen = terminal::MakeTerminalFrontEnd(terminal);
      if (chosen == nullptr) Usage("--terminal needs standard input and output on a terminal");
      break;
    case BootChoice::FrontEnd::Window: {
      if (!window::WindowFrontEndBuilt()) Usage("this bruvex was built without the window front end");
      // Without a display the window library would try other video back ends
      // and may wait for ever.
      if (!HasDisplay()) Usage("--window needs a display: DISPLAY or WAYLAND_DISPLAY is not set");
      std::string error;
      chosen = window::MakeWindowFrontEnd(error);
      if (chosen == nullptr) Usage(error);
      break;
    }
    case BootChoice::FrontEnd::Default: {
      const bool onTerminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
      if (onTerminal) {
        // Start-up and /? still come out as plain lines; the menu gives
        // the reason and exit code 2.
        if (std::string refusal = CursorAddressingRefusal(); !refusal.empty()) {
          chosen = plain::MakePlainFrontEnd(nullptr, std::move(refusal));
          break;
        }
        chosen = terminal::MakeTerminalFrontEnd(terminal);
      }
      if (chosen != nullptr) break;
      // Start-up needs no terminal: the option list and the start-up
      // failures come out as plain lines (bruvex /? | less). The menu goes
      // to the desktop window when there is a display.
      plain::TakeOver window;
      if (HasDisplay() && window::WindowFrontEndBuilt()) window = [](std::string& error) { return window::MakeWindowFrontEnd(error); };
      chosen = plain::MakePlainFrontEnd(window);
      break;
    }
  }
  if (!chosen->Start()) Usage("the front end could not start");
  host::Install(chosen);
  dos::SetCommandLine(dosWords);
}

}  // namespace frontends
