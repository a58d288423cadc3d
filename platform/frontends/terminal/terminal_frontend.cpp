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
#include <deque>
#include <new>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/frontends/terminal/final_screen.h"
#include "platform/frontends/terminal/key_decoder.h"
#include "platform/frontends/terminal/screen_renderer.h"
#include "platform/frontends/terminal/sixel_picture.h"
#include "platform/frontends/terminal/terminal_capabilities.h"
#include "platform/frontends/terminal/terminal.h"
#include "platform/frontends/terminal/terminal_session.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/virtual_pc.h"

namespace terminal {
namespace {

// The failure screen shows these after "graphics hardware not detected: ".
constexpr char kNoSixelReason[] = "needs a sixel terminal or bruvex --window";
constexpr char kSixelOffReason[] = "sixel is off (--no-sixel); or bruvex --window";
constexpr char kNoEncoderReason[] = "built without libsixel; try bruvex --window";

// How long start-up waits for the terminal to describe itself. Over a slow
// link a later answer still counts: replies are recognised at any time.
constexpr int64_t kCapabilityTimeoutMs = 200;

// Exit code when the map's image cannot be held: the terminal asked for
// more than this machine gives.
constexpr int kNoMemoryForImage = 2;

// The shortest time one state of the buttons is shown to the program.
constexpr int64_t kShortestPressMs = 60;

// The smallest terminal that shows the screen: 80 x 25, or 80 x 24 through
// a viewport of 24 of its 25 rows.
constexpr int kFewestRows = pc::kTextRows - 1;

// Pixel mouse reports replace the cell reports while graphics are shown.
constexpr char kPixelMouseOn[] = "\x1b[?1016h";
constexpr char kPixelMouseOff[] = "\x1b[?1016l\x1b[?1006h";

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

// A terminal that went away takes what was left to write with it.
void WriteAll(int fd, std::string_view bytes) { (void)dos::WriteAll(fd, bytes); }

class TerminalFrontEnd final : public host::FrontEnd {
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
    // The driver finds a mouse at reset; the terminal reports it only once
    // the program has reset the driver (never with /NM).
    pc::Machine().mouse.attached = true;
    ReadTerminalSize();
    if (options_.sixel != TerminalOptions::Sixel::Off) AskCapabilities();
    repaint_ = true;
    return true;
  }

  void Present() override {
    if (!started_) return;
    TakeMouseWhenWanted();
    // A terminal cannot move the real pointer.
    host::TakePointerWarp();
    const pc::VirtualPc& machine = pc::Machine();
    if (machine.graphics.active && ShowsSixel()) {
      PresentImage();
      return;
    }
    if (imageShown_) LeaveImage();
    if (!repaint_ && machine.version == shownVersion_ && machine.graphics.version == shownGraphics_) return;
    repaint_ = false;
    shownVersion_ = machine.version;
    shownGraphics_ = machine.graphics.version;
    out_.clear();
    if (TooSmall()) {
      renderer_.RenderNotice(SizeNotice(), out_);
    } else if (machine.graphics.active) {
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
    if (!queued_.empty() && DeliverQueued()) return true;
    std::vector<terminal::InputEvent> events;
    const int64_t start = NowMs();
    int64_t wait = timeoutMs;  // negative: no limit
    if (!queued_.empty()) {
      const int64_t untilDue = std::max<int64_t>(0, lastButtonMs_ + kShortestPressMs - start);
      wait = wait < 0 ? untilDue : std::min(wait, untilDue);
    }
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
    queued_.insert(queued_.end(), events.begin(), events.end());
    return DeliverQueued();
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
    // program ends; not when the user quit a screen never shown, nor on a
    // terminal that is gone.
    if (!quitUnseen_ && !gone_) {
      dos::WriteAllOrReport(STDOUT_FILENO, terminal::FinalScreenText(pc::Machine()), "standard output");
    }
  }

  host::GraphicsSupport Graphics() const override {
    return ShowsSixel() ? host::GraphicsSupport::All : host::GraphicsSupport::None;
  }
  const char* GraphicsUnavailableReason() const override {
    if (ShowsSixel()) return "";
    if (!terminal::SixelEncoderBuilt()) return kNoEncoderReason;
    return options_.sixel == TerminalOptions::Sixel::Off ? kSixelOffReason : kNoSixelReason;
  }

 private:
  bool ShowsSixel() const {
    if (!terminal::SixelEncoderBuilt()) return false;
    switch (options_.sixel) {
      case TerminalOptions::Sixel::On: return true;
      case TerminalOptions::Sixel::Off: return false;
      case TerminalOptions::Sixel::Auto: break;
    }
    return capabilities_.sixel;
  }

  // Sends the queries and waits briefly for the answers. Keys typed in the
  // meantime are decoded and kept like any others.
  void AskCapabilities() {
    WriteAll(STDOUT_FILENO, terminal::kCapabilityQueries);
    const int64_t deadline = NowMs() + kCapabilityTimeoutMs;
    std::vector<terminal::InputEvent> events;
    while (!capabilities_.answered) {
      const int64_t left = deadline - NowMs();
      if (left <= 0) break;
      pollfd fd = {STDIN_FILENO, POLLIN, 0};
      const int ready = ::poll(&fd, 1, static_cast<int>(left));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || (fd.revents & POLLIN) == 0) break;
      char buffer[1024];
      const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got <= 0) break;
      events.clear();
      decoder_.Feed(std::string_view(buffer, static_cast<size_t>(got)), NowMs(), events);
      queued_.insert(queued_.end(), events.begin(), events.end());
    }
    cell_ = terminal::CellGeometryOf(capabilities_, columns_, rows_, windowXPixels_, windowYPixels_);
  }

  void PresentImage() {
    const pc::VirtualPc& machine = pc::Machine();
    const pc::GraphicsScreen& graphics = machine.graphics;
    if (!imageShown_) repaint_ = true;
    if (!repaint_ && graphics.version == shownGraphics_) return;
    out_.clear();
    if (repaint_) {
      image_ = terminal::PlaceImage(columns_, rows_, cell_, capabilities_.maxImageWidth,
                                    capabilities_.maxImageHeight);
      out_ += "\x1b[?25l\x1b[0m\x1b[2J";
      if (capabilities_.pixelMouse) out_ += kPixelMouseOn;
      decoder_.SetPixelMouse(capabilities_.pixelMouse);
    }
    imageShown_ = true;
    repaint_ = false;
    shownVersion_ = machine.version;
    shownGraphics_ = graphics.version;
    out_ += "\x1b[" + std::to_string(image_.row + 1) + ";" + std::to_string(image_.column + 1) + "H";
    // However large, the image is bounded (kLargestImageSide); a machine
    // that still cannot hold it ends the program with the terminal restored.
    try {
      const std::vector<uint8_t> frame = terminal::ScaleFrame(graphics, image_.width, image_.height);
      terminal::EncodeSixel(frame, image_.width, image_.height, graphics.palette, graphics.colours, out_);
    } catch (const std::bad_alloc&) {
      out_.clear();
      out_.shrink_to_fit();
      dos::WriteStandardError("bruvex: not enough memory for a map image of " + std::to_string(image_.width) +
                              " x " + std::to_string(image_.height) + " pixels");
      dos::Exit(kNoMemoryForImage);
    }
    WriteAll(STDOUT_FILENO, out_);
  }

  // Back to text: the image goes, and the text screen is drawn afresh.
  void LeaveImage() {
    imageShown_ = false;
    if (capabilities_.pixelMouse) WriteAll(STDOUT_FILENO, kPixelMouseOff);
    decoder_.SetPixelMouse(false);
    renderer_.Invalidate();
    repaint_ = true;
  }

  void OnReply(const terminal::TerminalReply& reply) {
    const int oldWidth = capabilities_.maxImageWidth;
    const int oldHeight = capabilities_.maxImageHeight;
    const bool hadPixelMouse = capabilities_.pixelMouse;
    terminal::NoteReply(reply, columns_, rows_, capabilities_);
    cell_ = terminal::CellGeometryOf(capabilities_, columns_, rows_, windowXPixels_, windowYPixels_);
    if (capabilities_.maxImageWidth != oldWidth || capabilities_.maxImageHeight != oldHeight) repaint_ = true;
    // The answer to the pointer query may come after an image went out.
    if (capabilities_.pixelMouse && !hadPixelMouse && imageShown_) {
      WriteAll(STDOUT_FILENO, kPixelMouseOn);
      decoder_.SetPixelMouse(true);
    }
  }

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
      windowXPixels_ = size.ws_xpixel;
      windowYPixels_ = size.ws_ypixel;
    }
    renderer_.SetTerminalSize(columns_, rows_);
    cell_ = terminal::CellGeometryOf(capabilities_, columns_, rows_, windowXPixels_, windowYPixels_);
  }

  bool TooSmall() const { return columns_ < pc::kTextColumns || rows_ < kFewestRows; }

  std::string SizeNotice() const {
    const std::string size = std::to_string(columns_) + " x " + std::to_string(rows_);
    if (columns_ >= 64) return "Bruvex needs a terminal of at least 80 x 24 (this one is " + size + ")\nEsc quits";
    return "Bruvex needs a terminal\nof at least 80 x 24\n(this one is " + size + ")\nEsc quits";
  }

  // Mouse reports go on when the program resets its mouse driver; with
  // /NM it never does, and the terminal keeps its own selection.
  void TakeMouseWhenWanted() {
    if (mouseOn_ || !pc::Machine().mouse.wanted) return;
    mouseOn_ = true;
    terminal::SetMouseReporting(true);
    // Pixel reports only serve the images.
    if (options_.sixel != TerminalOptions::Sixel::Off) WriteAll(STDOUT_FILENO, terminal::kPointerQuery);
  }

  // While the terminal is too small the program cannot be seen: input
  // would act blind, so none reaches it, and Esc ends it (exit code 0).
  bool TakenByTheNotice(const terminal::InputEvent& event) {
    if (!TooSmall()) return false;
    if (event.kind == terminal::InputEvent::Kind::Key && event.key.character == pc::character::Esc) {
      quitUnseen_ = true;
      dos::Exit(0);
    }
    return true;
  }

  void HandleWakeUps() {
    char buffer[64];
    ssize_t got;
    while ((got = ::read(wakeRead_, buffer, sizeof buffer)) > 0) {
      for (ssize_t i = 0; i < got; ++i) {
        // Resized, or resumed: the size may have changed while stopped.
        ReadTerminalSize();
        if (buffer[i] == 'w') {
          // The largest image may have grown with the window.
          if (capabilities_.maxImageWidth > 0) WriteAll(STDOUT_FILENO, terminal::kGraphicsGeometryQuery);
        }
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
    // The terminal has gone without a hang-up signal (a pseudo-terminal
    // whose other side closed): one line, and the exit code says so.
    gone_ = true;
    dos::WriteStandardError("bruvex: the terminal went away");
    dos::Exit(dos::kSessionLost);
  }

  // Reports that arrive together (a quick click, both buttons pressed at
  // once, a burst over a slow link) would change the buttons several times
  // before the program's polling loops have looked: a change of the buttons
  // is held back until the previous one has stood for a short while, and
  // whatever came after it waits with it.
  bool DeliverQueued() {
    bool delivered = false;
    while (!queued_.empty()) {
      const terminal::InputEvent event = queued_.front();
      const bool buttonChange =
          event.kind == terminal::InputEvent::Kind::Mouse && event.mouse.buttons != pc::Machine().mouse.buttons;
      if (buttonChange && NowMs() - lastButtonMs_ < kShortestPressMs) break;
      queued_.pop_front();
      delivered = Deliver(event) || delivered;
      if (buttonChange) lastButtonMs_ = NowMs();
    }
    return delivered;
  }

  // False for what is not input: the terminal's replies.
  bool Deliver(const terminal::InputEvent& event) {
    pc::VirtualPc& machine = pc::Machine();
    if (event.kind == terminal::InputEvent::Kind::Reply) {
      OnReply(event.reply);
      return false;
    }
    if (TakenByTheNotice(event)) return false;
    if (event.kind == terminal::InputEvent::Kind::Key) {
      pc::PushKey(event.key);
    } else if (imageShown_ && machine.graphics.active) {
      host::TakePointerWarp();
      const pc::GraphicsScreen& graphics = machine.graphics;
      const terminal::FramePoint at =
          event.mouse.inPixels
              ? terminal::FramePointAtPixel(image_, event.mouse.column, event.mouse.row, graphics.width,
                                            graphics.height)
              : terminal::FramePointAtCell(image_, cell_, event.mouse.column, event.mouse.row,
                                           graphics.width, graphics.height);
      machine.mouse.attached = true;
      machine.mouse.x = at.x;
      machine.mouse.y = at.y;
      machine.mouse.buttons = event.mouse.buttons;
    } else if (event.mouse.inPixels) {
      // A pixel report still on its way from the graphics: its buttons count.
      machine.mouse.buttons = event.mouse.buttons;
    } else {
      host::TakePointerWarp();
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
    host::NoteInput();
    return true;
  }

  TerminalOptions options_;
  terminal::TerminalCapabilities capabilities_;
  terminal::CellGeometry cell_ = terminal::kFallbackCell;
  terminal::ImagePlacement image_;
  bool imageShown_ = false;
  int windowXPixels_ = 0;
  int windowYPixels_ = 0;
  terminal::ScreenRenderer renderer_;
  terminal::KeyDecoder decoder_;
  bool started_ = false;
  bool mouseOn_ = false;
  bool quitUnseen_ = false;
  bool gone_ = false;
  bool repaint_ = true;
  uint64_t shownVersion_ = 0;
  uint64_t shownGraphics_ = 0;
  int columns_ = pc::kTextColumns;
  int rows_ = pc::kTextRows;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::string out_;
  std::deque<terminal::InputEvent> queued_;
  int64_t lastButtonMs_ = -kShortestPressMs;
};

}  // namespace

bool AddressesTheCursor(const char* term) {
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

host::FrontEnd* MakeTerminalFrontEnd(const TerminalOptions& options) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return nullptr;
  // One terminal per process: the signal handlers restore it.
  static TerminalFrontEnd frontEnd(options);
  return &frontEnd;
}

}  // namespace terminal
