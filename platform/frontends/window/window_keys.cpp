#include "platform/frontends/window/window_keys.h"

#include "platform/pc/keyboard_layout.h"
#include "platform/pc/scan_codes.h"

namespace window {
namespace {

struct Physical {
  SDL_Scancode scancode;
  uint8_t pcScanCode;
};

// Keys of the main block and the keypad at their physical places; the
// digits, letters and signs numbered along their rows.
constexpr Physical kPhysicalKeys[] = {
    {SDL_SCANCODE_ESCAPE, pc::scan::Esc},                    {SDL_SCANCODE_1, pc::scan::Digit1},
    {SDL_SCANCODE_2, 0x03},                                  {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},                                  {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},                                  {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},                                  {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},                                  {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},                             {SDL_SCANCODE_BACKSPACE, pc::scan::Backspace},
    {SDL_SCANCODE_TAB, pc::scan::Tab},                       {SDL_SCANCODE_Q, pc::scan::LetterQ},
    {SDL_SCANCODE_W, 0x11},                                  {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},                                  {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},                                  {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},                                  {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},                                  {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},                       {SDL_SCANCODE_RETURN, pc::scan::Enter},
    {SDL_SCANCODE_A, pc::scan::LetterA},                     {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},                                  {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},                                  {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},                                  {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},                                  {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},                         {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, pc::scan::Backslash},           {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},                                  {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},                                  {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},                                  {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},                              {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},                              {SDL_SCANCODE_KP_MULTIPLY, pc::scan::KeypadMultiply},
    {SDL_SCANCODE_SPACE, pc::scan::Space},                   {SDL_SCANCODE_KP_7, pc::scan::Home},
    {SDL_SCANCODE_KP_8, pc::scan::Up},                       {SDL_SCANCODE_KP_9, pc::scan::PageUp},
    {SDL_SCANCODE_KP_MINUS, pc::scan::KeypadMinus},          {SDL_SCANCODE_KP_4, pc::scan::Left},
    {SDL_SCANCODE_KP_5, pc::scan::Keypad5},                  {SDL_SCANCODE_KP_6, pc::scan::Right},
    {SDL_SCANCODE_KP_PLUS, pc::scan::KeypadPlus},            {SDL_SCANCODE_KP_1, pc::scan::End},
    {SDL_SCANCODE_KP_2, pc::scan::Down},                     {SDL_SCANCODE_KP_3, pc::scan::PageDown},
    {SDL_SCANCODE_KP_0, pc::scan::Insert},                   {SDL_SCANCODE_KP_PERIOD, pc::scan::Delete},
    {SDL_SCANCODE_NONUSBACKSLASH, pc::scan::NonUsBackslash}, {SDL_SCANCODE_KP_ENTER, pc::scan::Enter},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
};

struct CursorKey {
  SDL_Keycode key;
  uint8_t plain;
  uint8_t withControl;
};

constexpr CursorKey kCursorBlock[] = {
    {SDLK_UP, pc::scan::Up, pc::scan::CtrlUp},
    {SDLK_DOWN, pc::scan::Down, pc::scan::CtrlDown},
    {SDLK_LEFT, pc::scan::Left, pc::scan::CtrlLeft},
    {SDLK_RIGHT, pc::scan::Right, pc::scan::CtrlRight},
    {SDLK_HOME, pc::scan::Home, pc::scan::CtrlHome},
    {SDLK_END, pc::scan::End, pc::scan::CtrlEnd},
    {SDLK_PAGEUP, pc::scan::PageUp, pc::scan::CtrlPageUp},
    {SDLK_PAGEDOWN, pc::scan::PageDown, pc::scan::CtrlPageDown},
    {SDLK_INSERT, pc::scan::Insert, pc::scan::CtrlInsert},
    {SDLK_DELETE, pc::scan::Delete, pc::scan::CtrlDelete},
};

// Keypad keys with Num Lock off act as the cursor keys of the numeric pad,
// which the BIOS gives with character 0.
constexpr SDL_Scancode kKeypadCursorKeys[] = {
    SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_6,
    SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_PERIOD,
};

pc::KeyStroke Stroke(uint8_t character, uint8_t scanCode) { return pc::KeyStroke{character, scanCode}; }

std::optional<pc::KeyStroke> FunctionKey(SDL_Keycode key, bool shift, bool control, bool alt) {
  int number = 0;
  if (key >= SDLK_F1 && key <= SDLK_F10) number = static_cast<int>(key - SDLK_F1) + 1;
  if (key == SDLK_F11 || key == SDLK_F12) number = key == SDLK_F11 ? 11 : 12;
  if (number == 0) return std::nullopt;
  const pc::KeyShift form = alt ? pc::KeyShift::Alt : control ? pc::KeyShift::Control : shift ? pc::KeyShift::Shift
                                                                                              : pc::KeyShift::None;
  return Stroke(pc::character::None, pc::FunctionKeyScanCode(number, form));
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
    if (control) return Stroke(pc::character::None, pc::scan::Break);  // Ctrl-Break
    return std::nullopt;
  }
  if (auto function = FunctionKey(key, shift, control, alt)) return function;

  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Stroke(pc::character::Enter, pc::scan::Enter);
    case SDLK_TAB:
      return Stroke(shift ? pc::character::None : pc::character::Tab, pc::scan::Tab);
    case SDLK_BACKSPACE:
      return Stroke(pc::character::Backspace, pc::scan::Backspace);
    case SDLK_ESCAPE:
      return Stroke(pc::character::Esc, pc::scan::Esc);
    default:
      break;
  }
  for (const CursorKey& c : kCursorBlock) {
    if (c.key == key && PcScanCode(scancode) == 0) {
      return Stroke(pc::character::CursorBlock, control ? c.withControl : c.plain);
    }
  }
  if (!numLock) {
    for (SDL_Scancode k : kKeypadCursorKeys) {
      if (k == scancode) return Stroke(pc::character::None, PcScanCode(scancode));
    }
  }
  if (control && !alt && key >= SDLK_a && key <= SDLK_z) {
    return Stroke(static_cast<uint8_t>(key - SDLK_a + 1), PcScanCode(scancode));
  }
  return std::nullopt;
}

}  // namespace window
