#include "devices/keyboard.h"

#include "platform/bios/bios.h"
#include "platform/pc/scan_codes.h"
#include "platform/textscreen/text_screen.h"

namespace devices {

bool EnhancedKeys = true;
uint8_t PendingScanCode = 0;

void InitKeyboard() {
  EnhancedKeys = true;
  PendingScanCode = 0;
}

bool KeyAvailable() {
  if (EnhancedKeys) {
    return PendingScanCode != 0 || bios::EnhancedKeystrokeWaiting();
  }
  return textscreen::ConsoleKeyWaiting();
}

uint8_t ReadKeyCode() {
  if (EnhancedKeys) {
    if (PendingScanCode != 0) {
      uint8_t code = PendingScanCode;
      PendingScanCode = 0;
      return code;
    }
    pc::KeyStroke key = bios::ReadEnhancedKeystroke();
    if (key.character != pc::character::None) return key.character;
    PendingScanCode = key.scanCode;
    return 0;
  }
  return textscreen::ConsoleReadKey();
}

}  // namespace devices
