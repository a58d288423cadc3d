#include "app/settings.h"
#include "app/startup.h"
#include "devices/mouse.h"
#include "forms/colour_commands.h"
#include "forms/forms.h"
#include "geo/panel.h"
#include "map/map_view.h"
#include "towndb/search/searches.h"

namespace app {
namespace {

// Command codes of the input loop.
constexpr uint8_t kEscCode = 3;
constexpr uint8_t kClickCode = 33;

// The command of each menu cell a click may hit, rows 19 to 24, left half
// then right half.
constexpr uint8_t kMenuCommands[12] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 11};

void ShowMousePointerOverMenu() {
  mouse::SetMouseWindow(16, 144, 616, 184);
  mouse::SetTextCursor(0x00FF, 0x6000);
  mouse::ShowMouse();
}

void MapClickToCommand() {
  uint16_t row = static_cast<uint16_t>(forms::ClickRow - 18);
  uint8_t menuItem = static_cast<uint8_t>(2 * row + forms::ClickColumn / 39 + 1);
  if (menuItem >= 1 && menuItem <= 12) forms::CommandCode = kMenuCommands[menuItem - 1];
}

void Dispatch(uint8_t code) {
  switch (code) {
    case 4:
      search::LookupByName();
      break;
    case 5:
      search::ListByFragment();
      break;
    case 6:
      search::NearestFromLocator();
      break;
    case 7:
      search::NearestFromCoordinates();
      break;
    case 8:
      forms::CycleTextColour();
      break;
    case 9:
      forms::CycleBackgroundColour();
      break;
    case 10:
      map::ShowMap(map::kDotMap);
      break;
    case 11:
      panel::ToggleEntrySet();
      break;
    case 12:
      map::ShowMap(map::kMapByCoordinates);
      break;
    case 13:
      map::ShowMap(map::kMapByLocator);
      break;
    default:
      break;
  }
}

}  // namespace

void RunCommandLoop() {
  do {
    if (mouse::MousePresent) ShowMousePointerOverMenu();
    forms::RunForm();
    forms::WriteField(panel::MessageField, "");
    if (mouse::MousePresent) mouse::HideMouse();
    if (forms::CommandCode == kClickCode) MapClickToCommand();
    Dispatch(forms::CommandCode);
  } while (forms::CommandCode != kEscCode);
}

}  // namespace app
