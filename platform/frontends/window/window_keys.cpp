#include "platform/frontends/window/window_keys.h"

#include "platform/text/cp437.h"

namespace window {
namespace {

constexpr uint8_t kEnhancedCursorBlock = 0xE0;

struct Physical {
  SDL_Scancode scancode;
  uint8_t pcScanCode;
};

// Keys of the main block and the keypad at their physical places.
constexpr Physical kPhysicalKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},     {SDL_SCANCODE_1, 0x02},          {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},          {SDL_SCANCODE_4, 0x05},          {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},          {SDL_SCANCODE_7, 0x08},          {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},          {SDL_SCANCODE_0, 0x0B},          {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},     {SDL_SCANCODE_BACKSPACE, 0x0E},  {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},          {SDL_SCANCODE_W, 0x11},          {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},          {SDL_SCANCODE_T, 0x14},          {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},          {SDL_SCANCODE_I, 0x17},          {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},          {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},     {SDL_SCANCODE_A, 0x1E},          {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},          {SDL_SCANCODE_F, 0x21},          {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},          {SDL_SCANCODE_J, 0x24},          {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},          {SDL_SCANCODE_SEMICOLON, 0x27},  {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},      {SDL_SCANCODE_BACKSLASH, 0x2B},  {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},          {SDL_SCANCODE_C, 0x2E},          {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},          {SDL_SCANCODE_N, 0x31},          {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},      {SDL_SCANCODE_PERIOD, 0x34},     {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_SPACE, 0x39},     {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},       {SDL_SCANCODE_KP_9, 0x49},       {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},       {SDL_SCANCODE_KP_5, 0x4C},       {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},    {SDL_SCANCODE_KP_1, 0x4F},       {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},       {SDL_SCANCODE_KP_0, 0x52},       {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_KP_ENTER, 0x1C}, {SDL_SCANCODE_KP_DIVIDE, 0x35},
};

struct CursorKey {
  SDL_Keycode key;
  uint8_t plain;
  uint8_t withControl;
};

constexpr CursorKey kCursorBlock[] = {
    {SDLK_UP, 0x48, 0x8D},     {SDLK_DOWN, 0x50, 0x91},   {SDLK_LEFT, 0x4B, 0x73},
    {SDLK_RIGHT, 0x4D, 0x74},  {SDLK_HOME, 0x47, 0x77},   {SDLK_END, 0x4F, 0x75},
    {SDLK_PAGEUP, 0x49, 0x84}, {SDLK_PAGEDOWN, 0x51, 0x76}, {SDLK_INSERT, 0x52, 0x92},
    {SDLK_DELETE, 0x53, 0x93},
};

// Keypad keys with Num Lock off act as the cursor keys of the numeric pad,
// which the BIOS gives with character 0.
constexpr SDL_Scancode kKeypadCursorKeys[] = {
    SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_6,
    SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_PERIOD,
};

pc::KeyStroke Stroke(uint8_t character, uint8_t scanCode) { return pc::KeyStroke{character, scanCode}; }

std::optional<pc::KeyStroke> FunctionKey(SDL_Keycode key, bool shift, bool control, bool alt) {
  if (key >= SDLK_F1 && key <= SDLK_F10) {
    uint8_t n = static_cast<uint8_t>(key - SDLK_F1);
    uint8_t base = alt ? 0x68 : control ? 0x5E : shift ? 0x54 : 0x3B;
    return Stroke(0, static_cast<uint8_t>(base + n));
  }
  if (key == SDLK_F11 || key == SDLK_F12) {
    uint8_t n = key == SDLK_F11 ? 0 : 1;
    uint8_t base = alt ? 0x8B : control ? 0x89 : shift ? 0x87 : 0x85;
    return Stroke(0, static_cast<uint8_t>(base + n));
  }
  return std::nullopt;
}

}  // namespace

uint8_t PcScanCode(SDL_Scancode scancode) {
  for (const Physical& p : kPhysicalKeys) {
    if (p.scancode == scancode) return p.pcScanCode;
  }
  return 0;
}

std::optional<pc::KeyStroke> DecodeKeyDown(SDL_Scancode scancode, SDL_Keycode key, uint16_t modifiers) {
  const bool shift = (modifiers & KMOD_SHIFT) != 0;
  const bool control = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool numLock = (modifiers & KMOD_NUM) != 0;

  if (key == SDLK_PAUSE || key == SDLK_CANCEL || scancode == SDL_SCANCODE_PAUSE) {
    if (control) return Stroke(0, 0);  // Ctrl-Break
    return std::nullopt;
  }
  if (auto function = FunctionKey(key, shift, control, alt)) return function;

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Stroke(13, 0x1C);
    case SDLK_TAB:
      return shift ? Stroke(0, 0x0F) : Stroke(9, 0x0F);
    case SDLK_BACKSPACE:
      return Stroke(8, 0x0E);
    case SDLK_ESCAPE:
      return Stroke(27, 0x01);
    default:
      break;
  }
  for (const CursorKey& c : kCursorBlock) {
    if (c.key == key && PcScanCode(scancode) == 0) {
      return Stroke(kEnhancedCursorBlock, control ? c.withControl : c.plain);
    }
  }
  if (!numLock) {
    for (SDL_Scancode k : kKeypadCursorKeys) {
      if (k == scancode) return Stroke(0, PcScanCode(scancode));
    }
  }
  if (control && !alt && key >= SDLK_a && key <= SDLK_z) {
    return Stroke(static_cast<uint8_t>(key - SDLK_a + 1), PcScanCode(scancode));
  }
  return std::nullopt;
}

std::optional<pc::KeyStroke> DecodeText(char32_t codePoint, uint8_t scanCode) {
  int byte = cp437::FromUnicode(codePoint);
  if (byte < 0 || byte == 0) return std::nullopt;
  return Stroke(static_cast<uint8_t>(byte), scanCode);
}

}  // namespace window
