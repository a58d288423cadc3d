// Registration, entering and leaving graphics, results and their texts.
#include <string>

#include "platform/dos/dos.h"
#include "platform/host/host.h"
#include "platform/graphics/graph.h"
#include "platform/graphics/kernel_state.h"
#include "platform/graphics/palette.h"

namespace graphics {

namespace detail {

KernelState& Kernel() {
  static KernelState state;
  return state;
}

void ResetKernel() {
  const bool installed = Kernel().exitHandlerInstalled;
  Kernel() = KernelState{};
  Kernel().exitHandlerInstalled = installed;
}

bool GraphicsActive() { return pc::Machine().graphics.active; }

void FramebufferChanged() {
  ++pc::Machine().graphics.version;
  pc::Touch();
}

}  // namespace detail

namespace {

using detail::Kernel;

struct ModeInfo {
  uint16_t width;
  uint16_t height;
  uint8_t colours;
  uint8_t biosMode;
  BuiltInDriver file;
};

// Only the modes of the four adapters the maps are drawn on.
bool LookUpMode(int driver, int mode, ModeInfo& info) {
  switch (driver) {
    case kCga:
      if (mode != kCgaHi) return false;
      info = {640, 200, 2, 0x06, BuiltInDriver::Cga};
      return true;
    case kEga:
      if (mode != kEgaHi) return false;
      info = {640, 350, 16, 0x10, BuiltInDriver::EgaVga};
      return true;
    case kVga:
      if (mode != kVgaHi) return false;
      info = {640, 480, 16, 0x12, BuiltInDriver::EgaVga};
      return true;
    case kHercMono:
      if (mode != kHercMonoHi) return false;
      // The BIOS keeps reporting the monochrome text mode while a
      // Hercules card shows graphics.
      info = {720, 348, 2, pc::kMonoTextMode, BuiltInDriver::Herc};
      return true;
    default:
      return false;
  }
}

bool IsKnownDriver(int driver) {
  return driver == kCga || driver == kEga || driver == kVga || driver == kHercMono;
}

bool FrontEndShowsGraphics() {
  const host::FrontEnd* current = host::Current();
  return current != nullptr && current->Graphics() == host::GraphicsSupport::All;
}

void LeaveGraphicsAtExit() { CloseGraph(); }

void SaveTextMode() {
  const pc::VirtualPc& m = pc::Machine();
  detail::SavedTextMode& saved = Kernel().savedText;
  saved.cells = m.text;
  saved.cursorColumn = m.cursorColumn;
  saved.cursorRow = m.cursorRow;
  saved.cursorStartLine = m.cursorStartLine;
  saved.cursorEndLine = m.cursorEndLine;
  saved.blinkEnabled = m.blinkEnabled;
  saved.videoMode = m.biosData[pc::kBiosVideoModeOffset];
}

void RestoreTextMode() {
  pc::VirtualPc& m = pc::Machine();
  const detail::SavedTextMode& saved = Kernel().savedText;
  m.text = saved.cells;
  m.cursorColumn = saved.cursorColumn;
  m.cursorRow = saved.cursorRow;
  m.cursorStartLine = saved.cursorStartLine;
  m.cursorEndLine = saved.cursorEndLine;
  m.blinkEnabled = saved.blinkEnabled;
  m.biosData[pc::kBiosVideoModeOffset] = saved.videoMode;
}

void ResetDrawingState() {
  detail::KernelState& k = Kernel();
  k.colour = detail::PixelValue(15);
  k.linePattern = 0xFFFF;
  k.lineThickness = 1;
  k.currentX = k.currentY = 0;
  k.text = detail::TextSettings{};
}

int Fail(int& driver, int code) {
  Kernel().result = code;
  driver = code;
  return code;
}

}  // namespace

int RegisterBGIdriver(BuiltInDriver driver) {
  const auto index = static_cast<size_t>(driver);
  if (index >= Kernel().driverRegistered.size()) return Kernel().result = kGrInvalidDriver;
  Kernel().driverRegistered[index] = true;
  return static_cast<int>(index);
}

int RegisterBGIfont(BuiltInFont font) {
  const auto index = static_cast<size_t>(font);
  if (index >= Kernel().fontRegistered.size()) return Kernel().result = kGrInvalidFont;
  Kernel().fontRegistered[index] = true;
  return font == BuiltInFont::Trip ? kTriplexFont : kSmallFont;
}

void InitGraph(int& driver, int& mode, std::string_view /*path: everything is held in memory*/) {
  detail::KernelState& k = Kernel();
  k.result = kGrOk;
  if (driver == kDetect) {
    if (!FrontEndShowsGraphics()) {
      Fail(driver, kGrNotDetected);
      return;
    }
    driver = kVga;
    mode = kVgaHi;
  }
  if (!IsKnownDriver(driver)) {
    Fail(driver, kGrInvalidDriver);
    return;
  }
  ModeInfo info{};
  if (!LookUpMode(driver, mode, info)) {
    Fail(driver, kGrInvalidMode);
    return;
  }
  if (!k.driverRegistered[static_cast<size_t>(info.file)]) {
    Fail(driver, kGrFileNotFound);
    return;
  }
  if (!FrontEndShowsGraphics()) {
    Fail(driver, kGrNotDetected);
    return;
  }

  pc::VirtualPc& m = pc::Machine();
  if (!m.graphics.active) SaveTextMode();
  if (!k.exitHandlerInstalled) {
    dos::InstallExitHandler(&LeaveGraphicsAtExit);
    k.exitHandlerInstalled = true;
  }
  k.driver = driver;
  k.mode = mode;
  pc::GraphicsScreen& screen = m.graphics;
  screen.active = true;
  screen.width = info.width;
  screen.height = info.height;
  screen.colours = info.colours;
  screen.pixels.assign(static_cast<size_t>(info.width) * info.height, 0);
  if (info.colours == 16) {
    screen.palette = kStandardPalette;
  } else {
    screen.palette.fill(kStandardPalette[15]);
    screen.palette[0] = kStandardPalette[0];
  }
  m.biosData[pc::kBiosVideoModeOffset] = info.biosMode;
  ResetDrawingState();
  detail::FramebufferChanged();
}

void CloseGraph() {
  pc::VirtualPc& m = pc::Machine();
  if (!m.graphics.active) return;
  m.graphics.active = false;
  m.graphics.pixels.clear();
  m.graphics.width = m.graphics.height = 0;
  RestoreTextMode();
  detail::FramebufferChanged();
}

int GraphResult() {
  const int result = Kernel().result;
  Kernel().result = kGrOk;
  return result;
}

const char* GraphErrorMsg(int code) {
  switch (code) {
    case kGrOk: return "no error";
    case kGrNoInitGraph: return "graphics not initialized";
    case kGrNotDetected: {
      static std::string text;
      text = "graphics hardware not detected";
      const host::FrontEnd* current = host::Current();
      const char* reason = current != nullptr ? current->GraphicsUnavailableReason() : "no display";
      if (reason != nullptr && *reason != '\0') text.append(": ").append(reason);
      return text.c_str();
    }
    case kGrFileNotFound: return "graphics driver not registered";
    case kGrInvalidDriver: return "invalid graphics driver";
    case kGrFontNotFound: return "font not registered";
    case kGrInvalidMode: return "invalid graphics mode for the driver";
    case kGrError: return "graphics error";
    case kGrInvalidFont: return "invalid font";
    default: return "unknown graphics error";
  }
}

int GetMaxX() { return pc::Machine().graphics.width - 1; }
int GetMaxY() { return pc::Machine().graphics.height - 1; }

}  // namespace graphics
