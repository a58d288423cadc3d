// The desktop window front end, on the program's side: the virtual PC's
// screen drawn into frames, the blink, the mouse units, the pace of button
// changes. The window itself (SDL2) is the module's (window_module.h),
// reached through a table of C functions.
#include "platform/frontends/window/window_frontend.h"

#include <algorithm>
#include <deque>
#include <string>

#include "platform/dos/dos.h"
#include "platform/frontends/window/window_render.h"
#include "platform/frontends/window/window_text.h"
#include "platform/pc/virtual_pc.h"

namespace window {
namespace {

// How long a button state lasts at least before the next change is delivered.
constexpr int64_t kShortestPressMs = 60;
// The cursor and blinking text blink this long after the last input, then
// stay shown, so that a window left alone does not wake four times a
// second for ever (desktop toolkits stop their carets the same way).
constexpr int64_t kBlinkForMs = 5000;
constexpr int kEventsPerWait = 64;

bool lost = false;

void DisplayLost(const char* reason) {
  lost = true;
  dos::WriteStandardError(std::string("bruvex: ") + (reason != nullptr ? reason : "the display went away"));
  dos::Exit(dos::kSessionLost);
}

class WindowFrontEnd final : public host::FrontEnd {
 public:
  explicit WindowFrontEnd(const BruvexWindowCalls& calls) : calls_(calls) {}

  bool Start() override {
    stopped_ = false;
    pc::Machine().mouse.attached = true;
    lastInputMs_ = NowMs();
    whole_ = true;
    Present();
    return true;
  }

  void Present() override {
    if (stopped_ || lost) return;
    HonourWarp();
    const pc::VirtualPc& m = pc::Machine();
    const BlinkPhase phase = PhaseNow();
    const bool phaseChanged = phase.blinkingTextShown != shownPhase_.blinkingTextShown ||
                              phase.cursorShown != shownPhase_.cursorShown;
    if (!whole_ && !phaseChanged && m.version == shownVersion_ && m.graphics.version == shownGraphicsVersion_) return;
    Redraw(phase);
  }

  bool WaitForInput(int64_t timeoutMs) override {
    if (stopped_ || lost) return false;
    const int64_t start = NowMs();
    while (true) {
      if (DeliverQueued()) {
        host::NoteInput();
        return true;
      }
      const int64_t now = NowMs();
      int64_t wait = timeoutMs < 0 ? kBlinkStepMs * 4 : std::max<int64_t>(0, start + timeoutMs - now);
      if (Blinking(now)) {
        const int64_t nextStep = (now / kBlinkStepMs + 1) * kBlinkStepMs;
        wait = std::min(wait, nextStep - now);
      }
      if (!queued_.empty()) wait = std::min(wait, std::max<int64_t>(0, lastButtonMs_ + kShortestPressMs - now));
      BruvexWindowEvent events[kEventsPerWait];
      const int count = calls_.wait(static_cast<int32_t>(std::min<int64_t>(wait, 1 << 30)), events, kEventsPerWait);
      for (int i = 0; i < count; ++i) Take(events[i]);
      if (DeliverQueued()) {
        host::NoteInput();
        return true;
      }
      Present();  // the blink phase or the window may have changed
      if (timeoutMs >= 0 && NowMs() - start >= timeoutMs) return false;
    }
  }

  int64_t NowMs() override { return calls_.nowMs(); }

  void Stop() override {
    if (stopped_) return;
    stopped_ = true;
    if (!lost) calls_.close();
  }

  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }

 private:
  bool Blinking(int64_t now) const {
    return ScreenBlinks(pc::Machine()) && now - lastInputMs_ < kBlinkForMs;
  }

  BlinkPhase PhaseNow() const {
    const int64_t now = calls_.nowMs();
    return Blinking(now) ? PhaseAt(now) : BlinkPhase{};
  }

  // Mouse units across and down the screen now: text 640 x 200, graphics
  // their pixels.
  void Units(int& wide, int& high) const {
    const pc::GraphicsScreen& g = pc::Machine().graphics;
    if (g.active && g.width > 0 && g.height > 0) {
      wide = g.width;
      high = g.height;
    } else {
      wide = kTextUnitsWide;
      high = kTextUnitsHigh;
    }
  }

  // The pointer over a frame pixel of the frame last shown.
  void PutMouseAt(int frameX, int frameY) {
    lastFrameX_ = frameX;
    lastFrameY_ = frameY;
    int wide = 0, high = 0;
    Units(wide, high);
    const int frameWidth = std::max(presented_.width, 1);
    const int frameHeight = std::max(presented_.height, 1);
    pc::MouseHardware& mouse = pc::Machine().mouse;
    mouse.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{frameX} * wide / frameWidth, 0, wide - 1));
    mouse.y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{frameY} * high / frameHeight, 0, high - 1));
  }

  // The driver moved its pointer: bring the real one there; the hardware
  // reports that place from now on, so the move is not counted twice.
  void HonourWarp() {
    if (!host::TakePointerWarp()) return;
    const pc::VirtualPc& m = pc::Machine();
    int wide = 0, high = 0;
    Units(wide, high);
    const int x = static_cast<int>((2 * int64_t{m.pointer.x} + 1) * presented_.width / (2 * int64_t{wide}));
    const int y = static_cast<int>((2 * int64_t{m.pointer.y} + 1) * presented_.height / (2 * int64_t{high}));
    lastFrameX_ = x;
    lastFrameY_ = y;
    calls_.warpPointer(x, y);
  }

  void Take(const BruvexWindowEvent& event) {
    switch (event.kind) {
      case kBruvexWindowClose:
        dos::Exit(0);
      case kBruvexWindowExposed:
        whole_ = true;
        return;
      default:
        queued_.push_back(event);
    }
  }

  // A press and its release must not reach the machine within one poll of
  // the program, or it never sees the press (synthetic clicks and fast taps
  // have none between them): a change of the buttons waits until the one
  // before has stood a moment, and what came after it waits with it.
  bool DeliverQueued() {
    bool delivered = false;
    while (!queued_.empty()) {
      const BruvexWindowEvent event = queued_.front();
      const bool buttonChange =
          event.kind == kBruvexWindowPointer && event.buttons != pc::Machine().mouse.buttons;
      if (buttonChange && NowMs() - lastButtonMs_ < kShortestPressMs) break;
      queued_.pop_front();
      Deliver(event);
      delivered = true;
      if (buttonChange) lastButtonMs_ = NowMs();
    }
    if (delivered) lastInputMs_ = NowMs();
    return delivered;
  }

  void Deliver(const BruvexWindowEvent& event) {
    pc::VirtualPc& m = pc::Machine();
    switch (event.kind) {
      case kBruvexWindowKey:
        if (event.breakKey != 0) m.breakPressed = true;
        pc::PushKey(pc::KeyStroke{event.character, event.scanCode});
        break;
      case kBruvexWindowText:
        if (auto key = DecodeText(event.codePoint, event.scanCode)) pc::PushKey(*key);
        break;
      case kBruvexWindowPointer:
        PutMouseAt(event.x, event.y);
        m.mouse.buttons = event.buttons;
        break;
      default:
        break;
    }
  }

  void Redraw(BlinkPhase phase) {
    pc::VirtualPc& m = pc::Machine();
    const bool graphics = m.graphics.active && m.graphics.width > 0 && m.graphics.height > 0;
    shownPhase_ = phase;
    if (graphics) {
      RenderGraphics(m, frame_);
    } else {
      RenderText(m, phase, frame_);
    }
    // A mode switch changes the units under the real pointer.
    if (graphics != shownGraphics_ || frame_.width != presented_.width || frame_.height != presented_.height) {
      const int64_t x = presented_.width > 0 ? int64_t{lastFrameX_} * frame_.width / presented_.width : 0;
      const int64_t y = presented_.height > 0 ? int64_t{lastFrameY_} * frame_.height / presented_.height : 0;
      shownGraphics_ = graphics;
      whole_ = true;
      const uint8_t buttons = m.mouse.buttons;
      presented_.width = frame_.width;
      presented_.height = frame_.height;
      PutMouseAt(static_cast<int>(x), static_cast<int>(y));
      m.mouse.buttons = buttons;
    }
    shownVersion_ = m.version;
    shownGraphicsVersion_ = m.graphics.version;
    // Only what changed goes to the window: a blink is one cursor cell, a
    // key typed a few cells; a form drawn again as it stood nothing.
    const Rect changed = whole_ ? Rect{0, 0, frame_.width, frame_.height} : ChangedRect(presented_, frame_);
    if (changed.w == 0) return;
    const int aspectWide = graphics ? 4 : kTextFrameWidth;
    const int aspectHigh = graphics ? 3 : kTextFrameHeight;
    calls_.present(frame_.pixels.data(), frame_.width, frame_.height, aspectWide, aspectHigh, changed.x, changed.y,
                   whole_ ? 0 : changed.w, whole_ ? 0 : changed.h);
    std::swap(presented_, frame_);
    whole_ = false;
  }

  BruvexWindowCalls calls_;
  Frame frame_;
  Frame presented_;  // what the window shows now
  uint64_t shownVersion_ = UINT64_MAX;
  uint64_t shownGraphicsVersion_ = UINT64_MAX;
  BlinkPhase shownPhase_{};
  bool shownGraphics_ = false;
  bool whole_ = true;
  bool stopped_ = true;
  int lastFrameX_ = 0;
  int lastFrameY_ = 0;
  int64_t lastInputMs_ = 0;
  std::deque<BruvexWindowEvent> queued_;
  int64_t lastButtonMs_ = -kShortestPressMs;
};

}  // namespace

DisplayLostCall DisplayLostHandler() { return DisplayLost; }

host::FrontEnd* MakeWindowFrontEndWith(const BruvexWindowCalls& calls) { return new WindowFrontEnd(calls); }

}  // namespace window
