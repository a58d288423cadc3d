#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/frontends/terminal/final_screen.h"
#include "platform/frontends/terminal/key_decoder.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/frontends/terminal/terminal.h"
#include "platform/frontends/terminal/terminal_session.h"
#include "platform/pc/virtual_pc.h"

namespace frontend {
namespace {

constexpr char kGraphicsReason[] =
    "this terminal cannot show graphics; run bruvex --window on a desktop";

terminal::ColourMode ColourModeFromEnvironment() {
  const char* colourTerm = std::getenv("COLORTERM");
  if (colourTerm != nullptr &&
      (std::strcmp(colourTerm, "truecolor") == 0 || std::strcmp(colourTerm, "24bit") == 0)) {
    return terminal::ColourMode::TrueColour;
  }
  return terminal::ColourMode::Ansi16;
}

terminal::KeyDecoder::Flavour FlavourFromEnvironment() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strcmp(term, "linux") == 0
             ? terminal::KeyDecoder::Flavour::LinuxConsole
             : terminal::KeyDecoder::Flavour::Xterm;
}

void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

class TerminalFrontEnd final : public FrontEnd {
 public:
  explicit TerminalFrontEnd(const TerminalOptions& options)
      : options_(options), renderer_(ColourModeFromEnvironment()), decoder_(FlavourFromEnvironment()) {}

  bool Start() override {
    if (started_) return true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    if (!terminal::EnterSession(wakeWrite_)) {
      CloseWakePipe();
      return false;
    }
    started_ = true;
    // Mouse reports are switched on, so the driver finds a mouse at reset.
    pc::Machine().mouse.attached = true;
    ReadTerminalSize();
    repaint_ = true;
    return true;
  }

  void Present() override {
    if (!started_) return;
    HonourWarp();
    const pc::VirtualPc& machine = pc::Machine();
    if (!repaint_ && machine.version == shownVersion_ && machine.graphics.version == shownGraphics_) return;
    repaint_ = false;
    shownVersion_ = machine.version;
    shownGraphics_ = machine.graphics.version;
    out_.clear();
    if (columns_ < pc::kTextColumns || rows_ < pc::kTextRows) {
      renderer_.RenderNotice(SizeNotice(), out_);
    } else if (machine.graphics.active) {
      // Graphics would be drawn here once a terminal can show them.
      renderer_.RenderNotice("The map is drawn in graphics, which this terminal cannot show.\n"
                             "Run bruvex --window on a desktop to see it.",
                             out_);
    } else {
      renderer_.Render(terminal::ViewOfMachine(machine), out_);
    }
    if (!out_.empty()) WriteAll(STDOUT_FILENO, out_);
  }

  bool WaitForInput(int64_t timeoutMs) override {
    if (!started_) return false;
    std::vector<terminal::InputEvent> events;
    const int64_t start = NowMs();
    int64_t wait = timeoutMs;  // negative: no limit
    const int64_t deadline = decoder_.Deadline();
    if (deadline >= 0) {
      // A lone Esc is only known as such once its time-out has passed.
      const int64_t untilDeadline = std::max<int64_t>(0, deadline - start);
      wait = wait < 0 ? untilDeadline : std::min(wait, untilDeadline);
    }

    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    const int timeout = wait < 0 ? -1 : static_cast<int>(std::min<int64_t>(wait, 1 << 30));
    const int ready = ::poll(fds, 2, timeout);
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) HandleWakeUps();
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadInput(events);
    decoder_.Flush(NowMs(), events);
    for (const terminal::InputEvent& event : events) Deliver(event);
    return !events.empty();
  }

  int64_t NowMs() override {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }

  void Stop() override {
    if (!started_) return;
    started_ = false;
    terminal::LeaveSession();
    CloseWakePipe();
    // What the program left on the screen stays readable, as after a DOS
    // program ends.
    WriteAll(STDOUT_FILENO, terminal::FinalScreenText(pc::Machine()));
  }

  GraphicsSupport Graphics() const override { return GraphicsSupport::None; }
  const char* GraphicsUnavailableReason() const override { return kGraphicsReason; }

 private:
  void CloseWakePipe() {
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
  }

  void ReadTerminalSize() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      columns_ = size.ws_col;
      rows_ = size.ws_row;
    }
    renderer_.SetTerminalSize(columns_, rows_);
  }

  std::string SizeNotice() const {
    const std::string size = std::to_string(columns_) + " x " + std::to_string(rows_);
    if (columns_ >= 64) return "Bruvex needs a terminal of at least 80 x 25 (this one is " + size + ")";
    return "Bruvex needs a terminal\nof at least 80 x 25\n(this one is " + size + ")";
  }

  void HandleWakeUps() {
    char buffer[64];
    ssize_t got;
    while ((got = ::read(wakeRead_, buffer, sizeof buffer)) > 0) {
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == 'w') ReadTerminalSize();
        renderer_.Invalidate();
        repaint_ = true;
      }
    }
  }

  void ReadInput(std::vector<terminal::InputEvent>& events) {
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
      decoder_.Feed(std::string_view(buffer, static_cast<size_t>(got)), NowMs(), events);
      return;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // The terminal has gone: end as a hang-up would.
    ::raise(SIGHUP);
    terminal::LeaveSession();
    std::_Exit(129);
  }

  // A terminal cannot move the real pointer: the hardware position simply
  // becomes the one asked for, and the next report moves on from there.
  static void HonourWarp() {
    pc::VirtualPc& machine = pc::Machine();
    if (!machine.pointer.warpRequested) return;
    machine.pointer.warpRequested = false;
    machine.mouse.x = machine.pointer.x;
    machine.mouse.y = machine.pointer.y;
  }

  void Deliver(const terminal::InputEvent& event) {
    pc::VirtualPc& machine = pc::Machine();
    if (event.kind == terminal::InputEvent::Kind::Key) {
      pc::PushKey(event.key);
    } else {
      HonourWarp();
      const int column = std::clamp(event.mouse.column - renderer_.OriginColumn(), 0, pc::kTextColumns - 1);
      const int row = std::clamp(event.mouse.row - renderer_.OriginRow(), 0, pc::kTextRows - 1);
      const pc::GraphicsScreen& graphics = machine.graphics;
      machine.mouse.attached = true;
      if (graphics.active && graphics.width > 0 && graphics.height > 0) {
        machine.mouse.x = (2 * column + 1) * graphics.width / (2 * pc::kTextColumns);
        machine.mouse.y = (2 * row + 1) * graphics.height / (2 * pc::kTextRows);
      } else {
        machine.mouse.x = column * 8 + 4;
        machine.mouse.y = row * 8 + 4;
      }
      machine.mouse.buttons = event.mouse.buttons;
    }
    NoteInput();
  }

  TerminalOptions options_;  // the sixel choice, for when graphics can be shown
  terminal::ScreenRenderer renderer_;
  terminal::KeyDecoder decoder_;
  bool started_ = false;
  bool repaint_ = true;
  uint64_t shownVersion_ = 0;
  uint64_t shownGraphics_ = 0;
  int columns_ = pc::kTextColumns;
  int rows_ = pc::kTextRows;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::string out_;
};

}  // namespace

FrontEnd* MakeTerminalFrontEnd(const TerminalOptions& options) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
  // One terminal per process: the signal handlers restore it.
  static TerminalFrontEnd frontEnd(options);
  return &frontEnd;
}

}  // namespace frontend
