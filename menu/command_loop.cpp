#include "devices/mouse.h"
#include "forms/colour_commands.h"
#include "forms/command_codes.h"
#include "forms/forms.h"
#include "menu/commands/commands.h"
#include "menu/menu.h"
#include "menu/panel/panel.h"
#include "map/map_view.h"

namespace menu {
namespace {

// The command of each menu cell a click may hit, rows 19 to 24, left half
// then right half.
constexpr uint8_t kMenuCommands[12] = {
    forms::command::LookUpTown,           forms::command::ListTowns,
    forms::command::NearestToLocator,     forms::command::NearestToCoordinates,
    forms::command::NextTextColour,       forms::command::NextBackgroundColour,
    forms::command::DotMap,               forms::command::ToggleEntrySet,
    forms::command::MapAroundCoordinates, forms::command::MapAroundLocator,
    forms::command::Quit,                 forms::command::ToggleEntrySet,
};

void ShowMousePointerOverMenu() {
  devices::SetMouseWindow(16, 144, 616, 184);
  devices::SetTextCursor(0x00FF, 0x6000);
  devices::ShowMouse();
}

void MapClickToCommand() {
  uint16_t row = static_cast<uint16_t>(forms::ClickRow - 18);
  uint8_t menuItem = static_cast<uint8_t>(2 * row + forms::ClickColumn / 39 + 1);
  if (menuItem >= 1 && menuItem <= 12) forms::CommandCode = kMenuCommands[menuItem - 1];
}

void Dispatch(uint8_t code) {
  switch (code) {
    case forms::command::LookUpTown:
      commands::LookupByName();
      break;
    case forms::command::ListTowns:
      commands::ListByFragment();
      break;
    case forms::command::NearestToLocator:
      commands::NearestFromLocator();
      break;
    case forms::command::NearestToCoordinates:
      commands::NearestFromCoordinates();
      break;
    case forms::command::NextTextColour:
      forms::CycleTextColour();
      break;
    case forms::command::NextBackgroundColour:
      forms::CycleBackgroundColour();
      break;
    case forms::command::DotMap:
      map::ShowMap(map::kDotMap);
      break;
    case forms::command::ToggleEntrySet:
      panel::ToggleEntrySet();
      break;
    case forms::command::MapAroundCoordinates:
      map::ShowMap(map::kMapByCoordinates);
      break;
    case forms::command::MapAroundLocator:
      map::ShowMap(map::kMapByLocator);
      break;
    default:
      break;
  }
}

}  // namespace

void RunCommandLoop() {
  do {
    if (devices::MousePresent) ShowMousePointerOverMenu();
    forms::RunForm();
    forms::WriteField(panel::MessageField, "");
    if (devices::MousePresent) devices::HideMouse();
    if (forms::CommandCode == forms::command::Click) MapClickToCommand();
    Dispatch(forms::CommandCode);
  } while (forms::CommandCode != forms::command::Quit);
}

}  // namespace menu
