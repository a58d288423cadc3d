// The interaction loop of the map by locator or coordinates: one key or
// click per pass, then a full redraw.
#include "devices/mouse.h"
#include "forms/forms.h"
#include "geo/coordinates.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "map/geography_layer.h"
#include "map/map_state.h"
#include "platform/graphics/graph.h"
#include "platform/pc/scan_codes.h"
#include "platform/textscreen/text_screen.h"

namespace map {
namespace {

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;
constexpr uint8_t kMiddleButton = 4;
// A click acts once, when it is over: besides the buttons the click is
// classified by, a held middle button is waited for too, or it would count
// as a new click on every pass and zoom out again and again.
constexpr uint8_t kOtherButtons = kRightButton | kMiddleButton;

enum class ClickClass : uint8_t { Left = 1, NotLeft = 2, Both = 3 };

uint8_t UpperCase(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

bool IsAcceptedKey(uint8_t c) {
  switch (c) {
    case pc::character::None:
    case pc::character::Esc:
    case '+':
    case '-':
    case 'D':
    case 'G':
    case 'L':
    case 'P':
    case 'X':
    case 'Z':
      return true;
    default:
      return false;
  }
}

bool ButtonDown() { return devices::MousePresent && devices::AnyButtonDown(); }

uint8_t WaitForMapInput() {
  uint8_t command = kNoCommand;
  if (devices::MousePresent) devices::ShowMouse();
  for (;;) {
    const bool key = textscreen::ConsoleKeyWaiting();
    if (!key && !ButtonDown()) continue;
    if (key) command = UpperCase(textscreen::ConsoleReadKey());
    // An ignored key is dropped here, without a redraw.
    if (IsAcceptedKey(command) || ButtonDown()) break;
  }
  if (devices::MousePresent) devices::HideMouse();
  return command;
}

// Nothing is done before the buttons are released.
ClickClass ClassifyClick() {
  if (devices::ButtonUp(kLeftButton)) {
    while (!devices::ButtonUp(kOtherButtons)) {
    }
    return ClickClass::NotLeft;
  }
  while (!(devices::ButtonUp(kLeftButton) || !devices::ButtonUp(kRightButton))) {
  }
  const ClickClass result = devices::ButtonUp(kRightButton) ? ClickClass::Left : ClickClass::Both;
  while (!(devices::ButtonUp(kLeftButton) && devices::ButtonUp(kOtherButtons))) {
  }
  return result;
}

void IdentifyPlace(uint16_t mx, uint16_t my) {
  const OpenMap& m = TheMap();
  const StoredPosition at = PositionOfClick(m.geometry.frame, m.window, mx, my);
  forms::WriteField(panel::TownNameField, "");
  forms::WriteField(panel::ProvinceLineField, "");
  forms::WriteField(panel::ValueField, "");
  commands::FindNearestTown(at.latitude, at.longitude, 0);
  forms::WriteField(panel::LocatorField, geo::StoredToLocator(at.latitude, at.longitude).Text());
  const geo::StoredDms dms = geo::StoredToDms(at.latitude, at.longitude);
  panel::WriteDmsFields(geo::Dms{'+', dms.latDegrees, dms.latMinutes, dms.latSeconds},
                        geo::Dms{'+', dms.lonDegrees, dms.lonMinutes, dms.lonSeconds});
}

void Recentre(CellOffset cell, uint16_t mx, uint16_t my) {
  OpenMap& m = TheMap();
  const uint8_t d = GridCount(m.window);
  m.window = ShiftWindow(m.window, cell.east, cell.north);
  m.centreLocator = geo::ShiftLocator(m.centreLocator, cell.east, cell.north);
  // The pointer stays over the place it clicked, now in the centre cell.
  const PixelPoint pointer = PointerAfterRecentre(m.geometry.frame, d, mx, my, cell);
  devices::SetMousePosition(static_cast<uint16_t>(pointer.x), static_cast<uint16_t>(pointer.y));
}

void Pan(int east, int north) {
  OpenMap& m = TheMap();
  m.window = ShiftWindow(m.window, east, north);
  m.centreLocator = geo::ShiftLocator(m.centreLocator, static_cast<int8_t>(east), static_cast<int8_t>(north));
}

}  // namespace

uint8_t HandleClick(uint8_t command) {
  const OpenMap& m = TheMap();
  const uint16_t mx = devices::MouseX();
  const uint16_t my = devices::MouseY();
  const ClickClass click = ClassifyClick();
  const MapFrame& frame = m.geometry.frame;
  const uint8_t d = GridCount(m.window);
  const CellOffset cell = CellOfClick(frame, d, mx, my);
  const bool inside = InsideFrame(frame, mx, my);

  switch (click) {
    case ClickClass::Left:
      // On CGA the help line overlaps the frame's lowest rows: both tests
      // apply, and a map click's zoom replaces the help key.
      if (OnHelpLine(m.geometry.screenHeight, m.geometry.driver, my)) command = HelpKeyAt(m.geometry.screenWidth, mx);
      if (inside) {
        if (cell.east == 0 && cell.north == 0) command = 'Z';
        else Recentre(cell, mx, my);
      }
      break;
    case ClickClass::NotLeft:
      if (inside) command = 'X';
      break;
    case ClickClass::Both:
      if (inside) {
        IdentifyPlace(mx, my);
        command = pc::character::Esc;
      }
      break;
  }
  return command;
}

uint8_t CarryOutMapCommand(uint8_t command) {
  OpenMap& m = TheMap();
  const int d = GridCount(m.window);
  switch (command) {
    case 'Z':
      m.window = ZoomIn(m.window);
      break;
    case 'X':
      m.window = ZoomOut(m.window);
      break;
    case 'L':
      m.locatorLabels = !m.locatorLabels;
      break;
    case '+':
      m.minPopStep = NextMinPopStep(m.minPopStep);
      break;
    case '-':
      m.minPopStep = PreviousMinPopStep(m.minPopStep);
      break;
    case 'D':
    case 'P':
      m.dotsMode = !m.dotsMode;
      break;
    case 'G':
      ToggleGeographyLayer();
      break;
    case pc::character::None:
      command = textscreen::ConsoleReadKey();
      if (command == pc::scan::Left) Pan(-d, 0);
      else if (command == pc::scan::Right) Pan(d, 0);
      else if (command == pc::scan::Up) Pan(0, d);
      else if (command == pc::scan::Down) Pan(0, -d);
      break;
    default:
      break;
  }
  return command;
}

void RunMapLoop() {
  for (;;) {
    DrawMap();
    uint8_t command = WaitForMapInput();
    if (ButtonDown()) command = HandleClick(command);
    command = CarryOutMapCommand(command);
    if (command == pc::character::Esc) break;
  }
  graphics::CloseGraph();
}

}  // namespace map
