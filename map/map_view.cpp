// Entering the map: the checks of the typed input, the graphics start with
// its failure screen, the window and frame, and the mouse opening.
#include "map/map_view.h"

#include <string>

#include "devices/mouse.h"
#include "forms/forms.h"
#include "geo/coordinates.h"
#include "map/map_state.h"
#include "menu/panel/panel.h"
#include "platform/graphics/graph.h"
#include "platform/pc/scan_codes.h"
#include "platform/textscreen/text_screen.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "text/strings.h"

namespace map {
namespace {

constexpr size_t kLocatorLength = 6;
// The first paragraph of the failure screen below the driver's own words.
constexpr settings::MessageId kGraphicsFailureLines[] = {
    settings::MessageId::GraphicsStartFailed, settings::MessageId::GraphicsNeedAnAdapter,
    settings::MessageId::OrVgaAndAllFiles, settings::MessageId::InOneDirectory};

void ChooseAdapter(const std::string& name, int& driver, int& mode) {
  driver = graphics::kDetect;
  mode = 0;
  if (name == "CGA") {
    driver = graphics::kCga;
    mode = graphics::kCgaHi;
  } else if (name == "EGA") {
    driver = graphics::kEga;
    mode = graphics::kEgaHi;
  } else if (name == "VGA") {
    driver = graphics::kVga;
    mode = graphics::kVgaHi;
  } else if (name == "HERCULES") {
    driver = graphics::kHercMono;
    mode = graphics::kHercMonoHi;
  }
}

void WriteLine(const std::string& text) {
  textscreen::WriteText(text);
  textscreen::EndLine();
}

void ShowGraphicsFailure(int result) {
  textscreen::SetForeground(15);
  textscreen::SetBackground(0);
  textscreen::ClearWindow();
  textscreen::EndLine();
  WriteLine(graphics::GraphErrorMsg(result));
  textscreen::EndLine();
  for (settings::MessageId id : kGraphicsFailureLines) WriteLine(settings::MessageText(id));
  textscreen::EndLine();
  WriteLine(settings::MessageText(settings::MessageId::TryTheAdapterOption));
  WriteLine(settings::MessageText(settings::MessageId::AdapterLetters));
  textscreen::EndLine();
  textscreen::WriteText(settings::MessageText(settings::MessageId::HitAKey));
  if (textscreen::ConsoleReadKey() == pc::character::None) textscreen::ConsoleReadKey();
}

void OpenMouse(uint16_t width, uint16_t height) {
  if (!devices::MousePresent) return;
  // A Hercules card in graphics still reports the text mode to the driver.
  devices::EnableHerculesTweak();
  devices::ResetMouse();
  devices::SetMouseWindow(0, 0, width, height);
  devices::SetMousePosition(width / 2, height / 2);
}

}  // namespace

OpenMap& TheMap() {
  static OpenMap state;
  return state;
}

void OpenMapAt(uint8_t mode, const geo::Locator& centre, uint16_t typedLatitude, uint16_t typedLongitude,
               uint16_t screenWidth, uint16_t screenHeight, int driver) {
  OpenMap& m = TheMap();
  m = OpenMap{};
  m.mode = mode;
  m.centreLocator = centre;
  m.typedLatitude = typedLatitude;
  m.typedLongitude = typedLongitude;
  if (mode == kDotMap) {
    m.window = kCountryWindow;
    m.aspectLatitude = kCountryAspectLatitude;
  } else {
    const geo::LocatorCentre c = geo::LocatorToCoordinates(centre);
    m.window = WindowAround(c.storedLatitude, c.storedLongitude);
    m.aspectLatitude = c.storedLatitude;
  }
  m.geometry = ComputeGeometry(screenWidth, screenHeight, driver, m.aspectLatitude);
}

void ShowMap(uint8_t mapMode) {
  if (mapMode != kMapByLocator && mapMode != kMapByCoordinates && mapMode != kDotMap) return;
  geo::Locator centre = geo::MakeLocator("");
  geo::StoredPoint typed{0, 0};
  if (mapMode == kMapByLocator) {
    std::string text = text::UpperCaseCopy(forms::ReadField(panel::LocatorField)).substr(0, kLocatorLength);
    text.resize(kLocatorLength, ' ');
    centre = geo::MakeLocator(text);
    forms::WriteField(panel::LocatorField, text);
    if (!geo::IsValidLocator(text)) {
      panel::ClearPanel();
      forms::WriteField(panel::LocatorField, text);
      forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::WrongLocator));
      return;
    }
  } else if (mapMode == kMapByCoordinates) {
    const panel::DmsFields f = panel::ReadDmsFields();
    if (!f.ok) {
      forms::WriteField(panel::MessageField, settings::MessageText(settings::MessageId::WrongCoordinates));
      return;
    }
    // Italy lies north and east whatever the hemisphere fields say.
    centre = geo::DmsToLocator(geo::Dms{'+', f.latDegrees, f.latMinutes, f.latSeconds},
                               geo::Dms{'+', f.lonDegrees, f.lonMinutes, f.lonSeconds});
    typed = geo::DmsToStored(f.latDegrees, f.latMinutes, f.latSeconds, f.lonDegrees, f.lonMinutes, f.lonSeconds);
  }

  int driver = graphics::kDetect;
  int mode = 0;
  ChooseAdapter(settings::Current().AdapterName, driver, mode);
  graphics::InitGraph(driver, mode, "");
  const int result = graphics::GraphResult();
  if (result != graphics::kGrOk) {
    ShowGraphicsFailure(result);
    return;
  }
  const auto width = static_cast<uint16_t>(graphics::GetMaxX() + 1);
  const auto height = static_cast<uint16_t>(graphics::GetMaxY() + 1);
  OpenMapAt(mapMode, centre, typed.latitude, typed.longitude, width, height, driver);
  OpenMouse(width, height);

  if (mapMode == kDotMap) {
    DrawMap();
    WaitToCloseDotMap();
  } else {
    RunMapLoop();
  }
}

}  // namespace map
