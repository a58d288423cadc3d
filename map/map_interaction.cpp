// The interaction loop of the map by locator or coordinates: one key or
// click per pass, then a full redraw.
#include "devices/mouse.h"
#include "forms/forms.h"
#include "geo/coordinates.h"
#include "map/boundaries_layer.h"
#include "map/geography_layer.h"
#include "map/map_state.h"
#include "menu/commands/commands.h"
#include "menu/panel/panel.h"
#include "platform/graphics/graph.h"
#include "platform/pc/scan_codes.h"
#include "platform/textscreen/text_screen.h"
#include "settings/settings.h"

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

void ZoomInOnce(OpenMap& m) { m.window = ZoomIn(m.window); }
void ZoomOutOnce(OpenMap& m) { m.window = ZoomOut(m.window); }
void SwitchLabels(OpenMap& m) { m.locatorLabels = !m.locatorLabels; }
void RaiseLeastPopulation(OpenMap& m) { m.minPopStep = NextMinPopStep(m.minPopStep); }
void LowerLeastPopulation(OpenMap& m) { m.minPopStep = PreviousMinPopStep(m.minPopStep); }
void SwitchDots(OpenMap& m) { m.dotsMode = !m.dotsMode; }
void SwitchGeography(OpenMap&) { ToggleGeographyLayer(); }
void SwitchBoundaries(OpenMap&) { ToggleBoundariesLayer(); }
// Like G, N and H hold for the later maps of the run.
void SwitchDecluttering(OpenMap&) { settings::Current().DeclutterNames = !settings::Current().DeclutterNames; }
void SwitchLocalities(OpenMap&) { settings::Current().ShowLocalities = !settings::Current().ShowLocalities; }
void Pan(OpenMap& m, int east, int north) {
  m.window = ShiftWindow(m.window, east, north);
  m.centreLocator = geo::ShiftLocator(m.centreLocator, static_cast<int8_t>(east), static_cast<int8_t>(north));
}
// An arrow moves the window by one whole window.
void PanWest(OpenMap& m) { Pan(m, -GridCount(m.window), 0); }
void PanEast(OpenMap& m) { Pan(m, GridCount(m.window), 0); }
void PanNorth(OpenMap& m) { Pan(m, 0, GridCount(m.window)); }
void PanSouth(OpenMap& m) { Pan(m, 0, -GridCount(m.window)); }

using forms::CharacterKey;
using forms::ScanCodeKey;

// The map's keys: an upper-cased character, or the scan code that follows
// the character 0 of a two-part key. D and P both switch the dots, and
// every key works in every language.
struct MapKeyRow {
  forms::MenuKey key;
  MapKey command;
  void (*handler)(OpenMap&);
};
constexpr MapKeyRow kMapKeys[] = {
    {CharacterKey('Z'), MapKey::ZoomIn, ZoomInOnce},
    {CharacterKey('X'), MapKey::ZoomOut, ZoomOutOnce},
    {CharacterKey('L'), MapKey::Labels, SwitchLabels},
    {CharacterKey('+'), MapKey::MorePeople, RaiseLeastPopulation},
    {CharacterKey('-'), MapKey::FewerPeople, LowerLeastPopulation},
    {CharacterKey('D'), MapKey::Dots, SwitchDots},
    {CharacterKey('P'), MapKey::Dots, SwitchDots},
    {CharacterKey('G'), MapKey::Geography, SwitchGeography},
    {CharacterKey('B'), MapKey::Boundaries, SwitchBoundaries},
    {CharacterKey('N'), MapKey::Names, SwitchDecluttering},
    {CharacterKey('H'), MapKey::Localities, SwitchLocalities},
    {CharacterKey(pc::character::Esc), MapKey::Leave, nullptr},
    {ScanCodeKey(pc::scan::Left), MapKey::PanWest, PanWest},
    {ScanCodeKey(pc::scan::Right), MapKey::PanEast, PanEast},
    {ScanCodeKey(pc::scan::Up), MapKey::PanNorth, PanNorth},
    {ScanCodeKey(pc::scan::Down), MapKey::PanSouth, PanSouth},
};

const MapKeyRow* RowOf(forms::MenuKey::Kind kind, uint8_t code) {
  for (const MapKeyRow& row : kMapKeys) {
    if (row.key.kind == kind && row.key.code == code) return &row;
  }
  return nullptr;
}

// The wait ends on a key of the table, or on the first code of a two-part
// key, whose second code is read when the command is carried out.
bool IsAcceptedKey(uint8_t c) {
  return c == pc::character::None || RowOf(forms::MenuKey::Kind::Character, c) != nullptr;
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

MapOutcome CarryOutMapCommand(uint8_t command) {
  const MapKeyRow* row = nullptr;
  if (command == pc::character::None) {
    // The second code of a two-part key: a scan code, never a character.
    row = RowOf(forms::MenuKey::Kind::ScanCode, textscreen::ConsoleReadKey());
  } else {
    row = RowOf(forms::MenuKey::Kind::Character, command);
  }
  if (row == nullptr) return MapOutcome::Redraw;
  if (row->command == MapKey::Leave) return MapOutcome::Leave;
  row->handler(TheMap());
  return MapOutcome::Redraw;
}

void RunMapLoop() {
  for (;;) {
    DrawMap();
    uint8_t command = WaitForMapInput();
    if (ButtonDown()) command = HandleClick(command);
    if (CarryOutMapCommand(command) == MapOutcome::Leave) break;
  }
  graphics::CloseGraph();
}

}  // namespace map
