// The desktop window: the virtual PC's screen scaled into an SDL window,
// keys and mouse fed back into the machine. Built as a module of its own
// (bruvex-window.so) that the program loads only when a window is wanted.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/dos/dos.h"
#include "platform/frontends/window/window_module.h"
#include "platform/frontends/window/window_keys.h"
#include "platform/frontends/window/window_render.h"
#include "platform/pc/scan_codes.h"
#include "platform/pc/virtual_pc.h"

namespace window {
namespace {

// Text mode keeps the 640 x 400 cell grid's shape so glyphs scale evenly;
// graphics keep the monitor's 4:3 whatever the pixel count.
// How long a button state lasts at least before the next change is delivered.
constexpr int64_t kShortestPressMs = 60;

struct Layout {
  SDL_Rect target{0, 0, 0, 0};  // where the screen lands, in window coordinates
  int unitsWide = 0;            // mouse units across the screen
  int unitsHigh = 0;
};

class WindowFrontEnd final : public host::FrontEnd {
 public:
  bool Start() override {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    int scale = window::WindowScale(usable.w, usable.h);
    window_ = SDL_CreateWindow("Bruvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               window::kTextFrameWidth * scale, window::kTextFrameHeight * scale,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return false;
    // The frame the window manager puts round the window must fit as well,
    // once it is known.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
      const int framed = window::WindowScale(usable.w - left - right, usable.h - top - bottom);
      if (framed < scale) {
        scale = framed;
        SDL_SetWindowSize(window_, window::kTextFrameWidth * scale, window::kTextFrameHeight * scale);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      Stop();
      return false;
    }
    // The machine draws its own pointer where its driver puts it.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    pc::Machine().mouse.attached = true;
    stopped_ = false;
    Redraw();
    return true;
  }

  void Present() override {
    if (stopped_) return;
    HonourWarp();
    const pc::VirtualPc& m = pc::Machine();
    bool blinks = window::ScreenBlinks(m);
    window::BlinkPhase phase = blinks ? window::PhaseAt(NowMs()) : window::BlinkPhase{};
    bool phaseChanged = phase.blinkingTextShown != shownPhase_.blinkingTextShown ||
                        phase.cursorShown != shownPhase_.cursorShown;
    if (m.version != shownVersion_ || m.graphics.version != shownGraphicsVersion_ || phaseChanged || dirty_) {
      Redraw();
    }
  }

  bool WaitForInput(int64_t timeoutMs) override {
    if (stopped_) return false;
    const int64_t start = NowMs();
    bool delivered = false;
    while (true) {
      int64_t now = NowMs();
      int64_t wait = timeoutMs < 0 ? window::kBlinkStepMs * 4 : std::max<int64_t>(0, start + timeoutMs - now);
      if (window::ScreenBlinks(pc::Machine())) {
        int64_t nextStep = (now / window::kBlinkStepMs + 1) * window::kBlinkStepMs;
        wait = std::min(wait, nextStep - now);
      }
      if (!held_.empty()) wait = std::min(wait, std::max<int64_t>(0, lastButtonMs_ + kShortestPressMs - now));
      SDL_Event event;
      if (ReleaseHeld(delivered)) {
        // Held events went first; newer ones wait behind them.
      } else if (SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0) {
        bool buttons = Take(event, delivered);
        while (!buttons && SDL_PollEvent(&event) != 0) buttons = Take(event, delivered);
      }
      if (delivered) {
        host::NoteInput();
        return true;
      }
      Present();  // the blink phase or the window may have changed
      if (timeoutMs >= 0 && NowMs() - start >= timeoutMs) return false;
    }
  }

  int64_t NowMs() override { return static_cast<int64_t>(SDL_GetTicks64()); }

  void Stop() override {
    if (stopped_) return;
    stopped_ = true;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
  }

  host::GraphicsSupport Graphics() const override { return host::GraphicsSupport::All; }

 private:
  Layout CurrentLayout() const {
    const pc::VirtualPc& m = pc::Machine();
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    Layout layout;
    int aspectWide = window::kTextFrameWidth, aspectHigh = window::kTextFrameHeight;
    layout.unitsWide = window::kTextUnitsWide;
    layout.unitsHigh = window::kTextUnitsHigh;
    if (m.graphics.active && m.graphics.width > 0 && m.graphics.height > 0) {
      aspectWide = 4;
      aspectHigh = 3;
      layout.unitsWide = m.graphics.width;
      layout.unitsHigh = m.graphics.height;
    }
    int width = windowWidth;
    int height = static_cast<int>(int64_t{windowWidth} * aspectHigh / aspectWide);
    if (height > windowHeight) {
      height = windowHeight;
      width = static_cast<int>(int64_t{windowHeight} * aspectWide / aspectHigh);
    }
    layout.target = SDL_Rect{(windowWidth - width) / 2, (windowHeight - height) / 2, std::max(width, 1),
                             std::max(height, 1)};
    return layout;
  }

  // Screen units under a window position, clamped to the screen.
  void PutMouseAt(int windowX, int windowY) {
    lastWindowX_ = windowX;
    lastWindowY_ = windowY;
    Layout layout = CurrentLayout();
    int64_t x = int64_t{windowX - layout.target.x} * layout.unitsWide / layout.target.w;
    int64_t y = int64_t{windowY - layout.target.y} * layout.unitsHigh / layout.target.h;
    pc::MouseHardware& mouse = pc::Machine().mouse;
    mouse.x = static_cast<int32_t>(std::clamp<int64_t>(x, 0, layout.unitsWide - 1));
    mouse.y = static_cast<int32_t>(std::clamp<int64_t>(y, 0, layout.unitsHigh - 1));
  }

  // The driver moved its pointer: bring the real one there and report the
  // hardware at that place, so the move is not counted twice.
  void HonourWarp() {
    if (!host::TakePointerWarp()) return;
    const pc::VirtualPc& m = pc::Machine();
    Layout layout = CurrentLayout();
    // The middle of the unit maps back to the same unit.
    int x = layout.target.x + static_cast<int>((2 * int64_t{m.pointer.x} + 1) * layout.target.w / (2 * layout.unitsWide));
    int y = layout.target.y + static_cast<int>((2 * int64_t{m.pointer.y} + 1) * layout.target.h / (2 * layout.unitsHigh));
    lastWindowX_ = x;
    lastWindowY_ = y;
    // Only pull the real pointer while it is over this window.
    if (SDL_GetMouseFocus() == window_) {
      SDL_WarpMouseInWindow(window_, x, y);
      ignoreMotionTo_ = true;
      warpX_ = x;
      warpY_ = y;
    }
  }

  static bool IsButton(const SDL_Event& event) {
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
  }

  // A button change stops the batch, and the next one is held back for a
  // moment: a press and its release must not reach the machine within one
  // poll of the program, or it never sees the press (synthetic clicks and
  // fast taps have none between them). True when the batch must stop.
  bool Take(const SDL_Event& event, bool& delivered) {
    if (!held_.empty() || (IsButton(event) && NowMs() - lastButtonMs_ < kShortestPressMs)) {
      held_.push_back(event);
      return true;
    }
    bool input = HandleOne(event);
    delivered |= input;
    if (input && IsButton(event)) {
      lastButtonMs_ = NowMs();
      return true;
    }
    return false;
  }

  // Delivers held events once their moment has come; true when any went.
  bool ReleaseHeld(bool& delivered) {
    if (held_.empty() || NowMs() - lastButtonMs_ < kShortestPressMs) return false;
    std::deque<SDL_Event> events;
    events.swap(held_);
    while (!events.empty()) {
      SDL_Event event = events.front();
      events.pop_front();
      if (Take(event, delivered)) {
        for (const SDL_Event& rest : events) held_.push_back(rest);
        break;
      }
    }
    return true;
  }

  // True when the event was input for the machine.
  bool HandleOne(const SDL_Event& event) {
    pc::MouseHardware& mouse = pc::Machine().mouse;
    switch (event.type) {
      case SDL_QUIT:
        dos::Exit(0);
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) dos::Exit(0);
        dirty_ = true;
        return false;
      case SDL_KEYDOWN: {
        lastScanCode_ = window::PcScanCode(event.key.keysym.scancode);
        if (auto key = window::DecodeKeyDown(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod)) {
          if (key->character == pc::character::None && key->scanCode == pc::scan::Break) {
            pc::Machine().breakPressed = true;
          }
          pc::PushKey(*key);
        }
        return true;
      }
      case SDL_TEXTINPUT:
        DeliverText(event.text.text);
        return true;
      case SDL_MOUSEMOTION:
        if (ignoreMotionTo_ && event.motion.x == warpX_ && event.motion.y == warpY_) {
          ignoreMotionTo_ = false;
          return false;
        }
        PutMouseAt(event.motion.x, event.motion.y);
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        uint8_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                      : event.button.button == SDL_BUTTON_RIGHT ? 2
                      : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                 : 0;
        PutMouseAt(event.button.x, event.button.y);
        if (event.type == SDL_MOUSEBUTTONDOWN) mouse.buttons |= bit;
        else mouse.buttons &= static_cast<uint8_t>(~bit);
        return true;
      }
      default:
        return false;
    }
  }

  void DeliverText(const char* utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
      char32_t cp = *p;
      int extra = cp < 0x80 ? 0 : cp < 0xE0 ? 1 : cp < 0xF0 ? 2 : 3;
      cp &= extra == 0 ? 0x7F : extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07;
      ++p;
      for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
      if (auto key = window::DecodeText(cp, lastScanCode_)) pc::PushKey(*key);
    }
    lastScanCode_ = 0;
  }

  void Redraw() {
    pc::VirtualPc& m = pc::Machine();
    // A mode switch changes the units under the real pointer.
    bool graphics = m.graphics.active;
    if (graphics != shownGraphics_ || m.graphics.width != shownWidth_ || m.graphics.height != shownHeight_) {
      shownGraphics_ = graphics;
      shownWidth_ = m.graphics.width;
      shownHeight_ = m.graphics.height;
      int32_t buttons = m.mouse.buttons;
      PutMouseAt(lastWindowX_, lastWindowY_);
      m.mouse.buttons = static_cast<uint8_t>(buttons);
    }
    shownPhase_ = window::ScreenBlinks(m) ? window::PhaseAt(NowMs()) : window::BlinkPhase{};
    if (graphics && m.graphics.width > 0 && m.graphics.height > 0) {
      window::RenderGraphics(m, frame_);
    } else {
      window::RenderText(m, shownPhase_, frame_);
    }
    // A change of the machine that shows nothing new (a cursor put back where
    // it was, a form drawn again as it stood) presents nothing.
    const bool sameSize = frame_.width == presented_.width && frame_.height == presented_.height;
    if (!dirty_ && texture_ != nullptr && sameSize && frame_.pixels == presented_.pixels) {
      shownVersion_ = m.version;
      shownGraphicsVersion_ = m.graphics.version;
      return;
    }
    presented_ = frame_;
    if (texture_ == nullptr || textureWidth_ != frame_.width || textureHeight_ != frame_.height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame_.width,
                                   frame_.height);
      textureWidth_ = frame_.width;
      textureHeight_ = frame_.height;
    }
    if (texture_ == nullptr) return;
    SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * static_cast<int>(sizeof(uint32_t)));
    // Window coordinates and renderer pixels differ on high-density screens.
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    SDL_Rect target = CurrentLayout().target;
    if (windowWidth > 0 && windowHeight > 0) {
      target = SDL_Rect{target.x * outputWidth / windowWidth, target.y * outputHeight / windowHeight,
                        target.w * outputWidth / windowWidth, target.h * outputHeight / windowHeight};
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    SDL_RenderPresent(renderer_);
    shownVersion_ = m.version;
    shownGraphicsVersion_ = m.graphics.version;
    dirty_ = false;
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  window::Frame frame_;
  window::Frame presented_;  // what the window shows now
  uint64_t shownVersion_ = UINT64_MAX;
  uint64_t shownGraphicsVersion_ = UINT64_MAX;
  window::BlinkPhase shownPhase_{};
  bool shownGraphics_ = false;
  uint16_t shownWidth_ = 0;
  uint16_t shownHeight_ = 0;
  bool dirty_ = true;
  bool stopped_ = true;
  uint8_t lastScanCode_ = 0;
  int lastWindowX_ = 0;
  int lastWindowY_ = 0;
  bool ignoreMotionTo_ = false;
  int warpX_ = 0;
  int warpY_ = 0;
  std::deque<SDL_Event> held_;
  int64_t lastButtonMs_ = -kShortestPressMs;
};

}  // namespace
}  // namespace window

namespace {

// Only the back ends that show a window to a person. Left to itself SDL
// goes on to its offscreen driver when no display answers, and the program
// would run for ever where nobody sees it.
bool StartRealVideo(std::string& reason) {
  struct BackEnd {
    const char* driver;
    const char* variable;
    const char* name;
  };
  constexpr BackEnd kBackEnds[] = {{"x11", "DISPLAY", "X11"}, {"wayland", "WAYLAND_DISPLAY", "Wayland"}};
  reason.clear();
  for (const BackEnd& backEnd : kBackEnds) {
    const char* display = SDL_getenv(backEnd.variable);
    if (display == nullptr || *display == '\0') continue;
    // Overrides SDL_VIDEODRIVER too: a driver named there that is not a
    // display would open nothing anyone sees.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, backEnd.driver, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    if (!reason.empty()) reason += "; ";
    reason += std::string("no ") + backEnd.name + " display at " + backEnd.variable + "=" + display;
    const char* why = SDL_GetError();
    if (why != nullptr && *why != '\0' && std::string(why).find(" not available") == std::string::npos) {
      reason += std::string(" (") + why + ")";
    }
  }
  if (reason.empty()) reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return false;
}

}  // namespace

extern "C" host::FrontEnd* BruvexWindowFrontEnd(const char** error) {
  static std::string reason;
  if (!StartRealVideo(reason)) {
    *error = reason.c_str();
    return nullptr;
  }
  static window::WindowFrontEnd frontEnd;
  return &frontEnd;
}
