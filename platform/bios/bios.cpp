#include "platform/bios/bios.h"

#include "platform/host/host.h"
#include "platform/pc/scan_codes.h"

namespace bios {
namespace {

// Keys of the enhanced keyboard that the standard functions do not report:
// F11, F12 and their shift, control and alt forms.
bool EnhancedOnly(const pc::KeyStroke& key) {
  return key.character == pc::character::None && key.scanCode >= pc::scan::F11 && key.scanCode <= pc::scan::AltF12;
}

// The standard functions drop enhanced-only keys from the front of the buffer.
void DropEnhancedOnlyKeys() {
  auto& buffer = pc::Machine().keyBuffer;
  while (!buffer.empty() && EnhancedOnly(buffer.front())) buffer.pop_front();
}

pc::KeyStroke AsStandard(pc::KeyStroke key) {
  if (key.character == pc::character::CursorBlock && key.scanCode != 0) key.character = pc::character::None;
  return key;
}

pc::KeyStroke TakeFront() {
  auto& buffer = pc::Machine().keyBuffer;
  pc::KeyStroke key = buffer.front();
  buffer.pop_front();
  host::NoteInput();
  return key;
}

}  // namespace

bool KeystrokeWaiting() {
  host::Idle();
  DropEnhancedOnlyKeys();
  return !pc::Machine().keyBuffer.empty();
}

pc::KeyStroke ReadKeystroke() {
  while (!KeystrokeWaiting()) {
  }
  return AsStandard(TakeFront());
}

bool EnhancedKeystrokeWaiting() {
  host::Idle();
  return !pc::Machine().keyBuffer.empty();
}

pc::KeyStroke ReadEnhancedKeystroke() {
  while (!EnhancedKeystrokeWaiting()) {
  }
  return TakeFront();
}

uint8_t VideoMode() { return pc::Machine().biosData[pc::kBiosVideoModeOffset]; }

void SetCursorShape(uint8_t firstLine, uint8_t lastLine) {
  pc::VirtualPc& m = pc::Machine();
  m.cursorStartLine = firstLine;
  m.cursorEndLine = lastLine;
  pc::Touch();
}

uint8_t ReadBiosByte(uint16_t offset) { return pc::Machine().biosData[offset & 0xFF]; }

void WriteBiosByte(uint16_t offset, uint8_t value) { pc::Machine().biosData[offset & 0xFF] = value; }

}  // namespace bios
