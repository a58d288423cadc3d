#include "devices/mouse.h"
#include "forms/forms.h"
#include "menu/menu.h"
#include "menu/panel/panel.h"

namespace menu {
namespace {

constexpr uint16_t kFirstMenuRow = 18;  // screen line 19, counted from 0
constexpr uint16_t kHalfWidth = 39;

void ShowMousePointerOverMenu() {
  devices::SetMouseWindow(16, 144, 616, 184);
  devices::SetTextCursor(0x00FF, 0x6000);
  devices::ShowMouse();
}

void Dispatch(forms::MenuCommand command) {
  for (const forms::MenuRow& row : MenuTable()) {
    if (row.command == command && row.handler != nullptr) {
      row.handler();
      return;
    }
  }
}

}  // namespace

forms::MenuCommand CommandOfClick(uint16_t clickColumn, uint16_t clickRow) {
  // In 16-bit unsigned arithmetic kept in 8 bits, as the program has
  // always counted: a row above the menu comes out far beyond its cells.
  const auto row = static_cast<uint16_t>(clickRow - kFirstMenuRow);
  const auto cell = static_cast<uint8_t>(2 * row + clickColumn / kHalfWidth + 1);
  for (const forms::MenuRow& entry : MenuTable()) {
    if (entry.menuCell != 0 && entry.menuCell == cell) return entry.command;
  }
  return forms::MenuCommand::Click;
}

forms::MenuCommand RunOneCommand() {
  if (devices::MousePresent) ShowMousePointerOverMenu();
  const forms::FormAnswer answer = forms::RunForm(MenuTable());
  forms::WriteField(panel::MessageField, "");
  if (devices::MousePresent) devices::HideMouse();
  forms::MenuCommand command = answer.command;
  if (command == forms::MenuCommand::Click) command = CommandOfClick(answer.clickColumn, answer.clickRow);
  Dispatch(command);
  return command;
}

void RunCommandLoop() {
  while (RunOneCommand() != forms::MenuCommand::Quit) {
  }
}

}  // namespace menu
