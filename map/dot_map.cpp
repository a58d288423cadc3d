// The dot map of the whole country: one pixel per record of the points
// file, drawn once.
#include "settings/settings.h"
#include "devices/mouse.h"
#include "map/map_state.h"
#include "platform/graphics/graph.h"
#include "platform/pc/scan_codes.h"
#include "platform/textscreen/text_screen.h"
#include "towndb/towndb.h"

namespace map {

void DrawDots() {
  const OpenMap& m = TheMap();
  const uint32_t count = towndb::PointCount();
  if (count == 0) return;
  towndb::SeekPointRecord(0);
  for (uint32_t i = 0; i < count; ++i) {
    const towndb::PointRecord p = towndb::ReadNextPointRecord();
    const PixelPoint at = Project(m.geometry, m.window, p.latitude, p.longitude);
    graphics::PutPixel(at.x, at.y, settings::Current().TextColour);
  }
}

void WaitToCloseDotMap() {
  bool key = false;
  bool button = false;
  while (!key && !button) {
    key = textscreen::ConsoleKeyWaiting();
    button = !key && devices::MousePresent && devices::AnyButtonDown();
  }
  if (key && textscreen::ConsoleReadKey() == pc::character::None) textscreen::ConsoleReadKey();
  // The middle button too: the menu must not see a button still held.
  if (button) {
    while (!(devices::ButtonUp(1) && devices::ButtonUp(2) && devices::ButtonUp(4))) {
    }
  }
  graphics::CloseGraph();
}

}  // namespace map
