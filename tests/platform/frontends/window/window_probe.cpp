// A small program for the window smoke test: opens the window front end
// (loading its module as the program does),
// shows a text screen with the mouse pointer and prints every keystroke
// and left click it receives. Esc ends it through the exit handlers.
#include <cstdio>
#include <string>

#include "devices/mouse.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"
#include "platform/frontends/window/window.h"
#include "platform/pc/virtual_pc.h"

namespace {

void WriteRow(int row, const std::string& text, uint8_t attribute) {
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(pc::kTextColumns); ++i) {
    pc::Machine().text[row][i] = pc::TextCell{static_cast<uint8_t>(text[i]), attribute};
  }
  pc::Touch();
}

}  // namespace

int main() {
  std::string error;
  host::FrontEnd* window = window::MakeWindowFrontEnd(error);
  if (window == nullptr) {
    std::printf("%s\n", error.c_str());
    return 77;
  }
  if (!window->Start()) return 78;
  host::Install(window);
  for (auto& row : pc::Machine().text) row.fill(pc::TextCell{' ', 0x1F});
  WriteRow(0, "Window probe: keys and clicks", 0x1E);
  WriteRow(24, "Esc ends", 0x70);
  devices::InitMouse();
  devices::ShowMouse();
  std::printf("ready\n");
  std::fflush(stdout);
  int line = 2;
  while (true) {
    if (bios::EnhancedKeystrokeWaiting()) {
      pc::KeyStroke key = bios::ReadEnhancedKeystroke();
      char text[32];
      std::snprintf(text, sizeof text, "key %02X %02X", key.character, key.scanCode);
      std::printf("%s\n", text);
      std::fflush(stdout);
      WriteRow(line, text, 0x1F);
      line = line < 22 ? line + 1 : 2;
      if (key.character == 27) dos::Exit(0);
    }
    if (devices::AnyButtonDown()) {
      unsigned x = devices::MouseX(), y = devices::MouseY();
      while (!devices::ButtonUp(7)) {
      }
      std::printf("click %u %u\n", x, y);
      std::fflush(stdout);
    }
  }
}
