// The window module: a desktop window through SDL2, drawn in software into
// the window's own surface (no GPU, no renderer threads), only the part of
// the frame that changed scaled and sent to the display. The program makes
// the frames and decides what they show; this module only shows them and
// turns the window system's events into plain records (window_module.h).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frontends/window/window_keys.h"
#include "platform/frontends/window/window_layout.h"
#include "platform/frontends/window/window_module.h"
#include "platform/pc/scan_codes.h"
#include "text/utf8.h"

namespace {

struct State {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's, owned by SDL
  std::string error;
  void (*displayLost)(const char*) = nullptr;
  std::string display;
  // The frame last shown and where it landed.
  int frameWidth = window::kTextFrameWidth;
  int frameHeight = window::kTextFrameHeight;
  int aspectWide = window::kTextFrameWidth;
  int aspectHigh = window::kTextFrameHeight;
  window::Rect target;
  uint8_t buttons = 0;
  uint8_t lastScanCode = 0;
  bool ignoreMotion = false;
  int warpX = 0, warpY = 0;
};

State& S() {
  static State state;
  return state;
}

// Xlib calls this when the connection to the display is lost; it must not
// return (Xlib would end the process with its own message and code).
int DisplayGone(void*) {
  State& s = S();
  const std::string reason = "the X display " + s.display + " went away";
  if (s.displayLost != nullptr) s.displayLost(reason.c_str());
  _exit(6);
}

// SDL loads libX11 itself; the handler goes in once it is there.
void WatchTheConnection() {
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  using Handler = int (*)(void*);
  using SetHandler = Handler (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetIOErrorHandler"))) set(DisplayGone);
}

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
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      S().display = std::string(backEnd.variable) + "=" + display;
      if (std::string(backEnd.driver) == "x11") WatchTheConnection();
      return true;
    }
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

void Close() {
  State& s = S();
  if (s.window != nullptr) SDL_DestroyWindow(s.window);
  s.window = nullptr;
  s.surface = nullptr;
  SDL_Quit();
}

int Open(int frameWidth, int frameHeight, const char** error) {
  State& s = S();
  s.frameWidth = std::max(frameWidth, 1);
  s.frameHeight = std::max(frameHeight, 1);
  // Drawn in software into the window's own buffer (shared memory with the
  // X server): a GPU's renderer would add threads and tens of megabytes
  // for a screen of 640 x 400, and where there is no GPU it is a software
  // renderer anyway.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!StartRealVideo(s.error)) {
    *error = s.error.c_str();
    return 0;
  }
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
  int scale = window::WindowScale(usable.w, usable.h);
  s.window = SDL_CreateWindow("Bruvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window::kTextFrameWidth * scale,
                              window::kTextFrameHeight * scale, SDL_WINDOW_RESIZABLE);
  if (s.window == nullptr) {
    s.error = std::string("cannot create the window (") + SDL_GetError() + ")";
    *error = s.error.c_str();
    SDL_Quit();
    return 0;
  }
  // The frame the window manager puts round the window must fit as well,
  // once it is known.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(s.window, &top, &left, &bottom, &right) == 0) {
    const int framed = window::WindowScale(usable.w - left - right, usable.h - top - bottom);
    if (framed < scale) {
      scale = framed;
      SDL_SetWindowSize(s.window, window::kTextFrameWidth * scale, window::kTextFrameHeight * scale);
      SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  // The machine draws its own pointer where its driver puts it.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  s.surface = nullptr;
  return 1;
}

uint32_t* SurfaceRow(SDL_Surface* surface, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
}

// Scales the source rectangle of the frame into the surface, nearest
// pixel; returns the surface rectangle it covered.
SDL_Rect ScaleInto(SDL_Surface* surface, const uint32_t* pixels, int width, int height, const window::Rect& target,
                   int x, int y, int w, int h) {
  const int64_t left = window::FirstTargetOf(x, width, target.w);
  const int64_t right = window::FirstTargetOf(int64_t{x} + w, width, target.w);
  const int64_t top = window::FirstTargetOf(y, height, target.h);
  const int64_t bottom = window::FirstTargetOf(int64_t{y} + h, height, target.h);
  const bool native = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                      surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
  for (int64_t ty = top; ty < bottom; ++ty) {
    const int sy = static_cast<int>(std::min<int64_t>(ty * height / target.h, height - 1));
    const uint32_t* from = pixels + static_cast<ptrdiff_t>(sy) * width;
    uint32_t* to = SurfaceRow(surface, target.y + static_cast<int>(ty)) + target.x;
    for (int64_t tx = left; tx < right; ++tx) {
      const uint32_t rgb = from[std::min<int64_t>(tx * width / target.w, width - 1)];
      to[tx] = native ? rgb : SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
  }
  return SDL_Rect{target.x + static_cast<int>(left), target.y + static_cast<int>(top), static_cast<int>(right - left),
                  static_cast<int>(bottom - top)};
}

void Present(const uint32_t* pixels, int width, int height, int aspectWide, int aspectHigh, int x, int y, int w,
             int h) {
  State& s = S();
  if (s.window == nullptr || pixels == nullptr || width <= 0 || height <= 0) return;
  const bool newShape = width != s.frameWidth || height != s.frameHeight || aspectWide != s.aspectWide ||
                        aspectHigh != s.aspectHigh;
  s.frameWidth = width;
  s.frameHeight = height;
  s.aspectWide = aspectWide;
  s.aspectHigh = aspectHigh;
  bool whole = w <= 0 || h <= 0 || newShape || s.surface == nullptr;
  if (s.surface == nullptr) s.surface = SDL_GetWindowSurface(s.window);
  SDL_Surface* surface = s.surface;
  if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
  s.target = window::Letterbox(surface->w, surface->h, aspectWide, aspectHigh);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  SDL_Rect changed;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    ScaleInto(surface, pixels, width, height, s.target, 0, 0, width, height);
    changed = SDL_Rect{0, 0, surface->w, surface->h};
  } else {
    x = std::clamp(x, 0, width);
    y = std::clamp(y, 0, height);
    w = std::clamp(w, 0, width - x);
    h = std::clamp(h, 0, height - y);
    changed = ScaleInto(surface, pixels, width, height, s.target, x, y, w, h);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (changed.w > 0 && changed.h > 0) SDL_UpdateWindowSurfaceRects(s.window, &changed, 1);
}

// The frame pixel under a window position, clamped to the frame.
void FramePixel(int windowX, int windowY, int32_t& x, int32_t& y) {
  const State& s = S();
  const window::Rect t = s.target.w > 0 ? s.target : window::Rect{0, 0, s.frameWidth, s.frameHeight};
  x = static_cast<int32_t>(std::clamp<int64_t>((int64_t{windowX} - t.x) * s.frameWidth / t.w, 0, s.frameWidth - 1));
  y = static_cast<int32_t>(std::clamp<int64_t>((int64_t{windowY} - t.y) * s.frameHeight / t.h, 0, s.frameHeight - 1));
}

void WarpPointer(int x, int y) {
  State& s = S();
  if (s.window == nullptr || SDL_GetMouseFocus() != s.window || s.frameWidth <= 0 || s.frameHeight <= 0) return;
  const window::Rect t = s.target;
  // The middle of the frame pixel maps back to the same pixel.
  const int wx = t.x + static_cast<int>((2 * int64_t{x} + 1) * t.w / (2 * int64_t{s.frameWidth}));
  const int wy = t.y + static_cast<int>((2 * int64_t{y} + 1) * t.h / (2 * int64_t{s.frameHeight}));
  SDL_WarpMouseInWindow(s.window, wx, wy);
  s.ignoreMotion = true;
  s.warpX = wx;
  s.warpY = wy;
}

// Appends the records of one event; returns how many.
int Translate(const SDL_Event& event, BruvexWindowEvent* out, int room) {
  State& s = S();
  if (room <= 0) return 0;
  BruvexWindowEvent e{};
  switch (event.type) {
    case SDL_QUIT:
      e.kind = kBruvexWindowClose;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        e.kind = kBruvexWindowClose;
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
        s.surface = nullptr;  // SDL makes a new one at the new size
        e.kind = kBruvexWindowExposed;
      } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                 event.window.event == SDL_WINDOWEVENT_RESTORED) {
        e.kind = kBruvexWindowExposed;
      } else {
        return 0;
      }
      break;
    case SDL_KEYDOWN: {
      s.lastScanCode = window::PcScanCode(event.key.keysym.scancode);
      const auto key = window::DecodeKeyDown(event.key.keysym.scancode, event.key.keysym.sym, event.key.keysym.mod);
      if (!key) return 0;
      e.kind = kBruvexWindowKey;
      e.character = key->character;
      e.scanCode = key->scanCode;
      e.breakKey = key->character == pc::character::None && key->scanCode == pc::scan::Break;
      break;
    }
    case SDL_TEXTINPUT: {
      int count = 0;
      const std::string_view typed(event.text.text);
      for (size_t i = 0; i < typed.size() && count < room;) {
        const text::Utf8Char c = text::DecodeUtf8(typed, i);
        // A broken sequence types nothing.
        i += c.status == text::Utf8Status::Valid ? c.length : 1;
        if (c.status != text::Utf8Status::Valid) continue;
        BruvexWindowEvent text{};
        text.kind = kBruvexWindowText;
        text.codePoint = c.codePoint;
        text.scanCode = s.lastScanCode;
        out[count++] = text;
      }
      s.lastScanCode = 0;
      return count;
    }
    case SDL_MOUSEMOTION:
      if (s.ignoreMotion && event.motion.x == s.warpX && event.motion.y == s.warpY) {
        s.ignoreMotion = false;
        return 0;
      }
      e.kind = kBruvexWindowPointer;
      FramePixel(event.motion.x, event.motion.y, e.x, e.y);
      e.buttons = s.buttons;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint8_t bit = event.button.button == SDL_BUTTON_LEFT    ? 1
                          : event.button.button == SDL_BUTTON_RIGHT ? 2
                          : event.button.button == SDL_BUTTON_MIDDLE ? 4
                                                                     : 0;
      if (event.type == SDL_MOUSEBUTTONDOWN) s.buttons |= bit;
      else s.buttons &= static_cast<uint8_t>(~bit);
      e.kind = kBruvexWindowPointer;
      FramePixel(event.button.x, event.button.y, e.x, e.y);
      e.buttons = s.buttons;
      break;
    }
    default:
      return 0;
  }
  out[0] = e;
  return 1;
}

int Wait(int32_t timeoutMs, BruvexWindowEvent* events, int capacity) {
  if (S().window == nullptr || capacity <= 0) return 0;
  SDL_Event event;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
  if (got == 0) return 0;
  // Whatever else is waiting comes along; the program spaces button changes.
  int count = Translate(event, events, capacity);
  while (count < capacity - 4 && SDL_PollEvent(&event) != 0) count += Translate(event, events + count, capacity - count);
  return count;
}

int64_t NowMs() { return static_cast<int64_t>(SDL_GetTicks64()); }

}  // namespace

extern "C" int BruvexWindowModule(int interfaceVersion, BruvexWindowCalls* calls,
                                  void (*displayLost)(const char* reason)) {
  if (interfaceVersion != BRUVEX_WINDOW_INTERFACE || calls == nullptr) return 0;
  S().displayLost = displayLost;
  // Nothing thrown leaves the module: a failure to open is a failure.
  calls->open = [](int width, int height, const char** error) -> int {
    try {
      return Open(width, height, error);
    } catch (...) {
      *error = "the window module ran out of memory";
      return 0;
    }
  };
  calls->present = Present;
  calls->wait = Wait;
  calls->nowMs = NowMs;
  calls->warpPointer = WarpPointer;
  calls->close = Close;
  return 1;
}
