// One complete redraw of the map, from the data files every time.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map/boundaries_layer.h"
#include "map/geography_layer.h"
#include "map/label_placement.h"
#include "map/map_state.h"
#include "map/map_view.h"
#include "menu/panel/panel.h"
#include "platform/graphics/graph.h"
#include "settings/messages.h"
#include "settings/settings.h"
#include "text/numbers.h"
#include "towndb/towndb.h"

namespace map {
namespace {

constexpr char kHeaderText[] = "BRUVEX v1.5  Km:";
constexpr char kCreditText[] = "Bruvex map";
constexpr char kDegreeSign[] = "\xF8";  // code page 437
constexpr size_t kHeaderCapacity = 40;

bool IsCga(const OpenMap& m) { return m.geometry.driver == graphics::kCga; }

// What this redraw has written, while the names are decluttered.
struct Labels {
  bool declutter = false;
  LabelSpace space;
  std::vector<LabelCandidate> candidates;  // kept to reuse their memory from one redraw to the next
};

Labels& TheLabels() {
  static Labels labels;
  return labels;
}

std::optional<LabelBox> BoxOfText(int x, int y, std::string_view text) {
  const graphics::InkBox ink = graphics::TextInkBox(text);
  if (ink.empty) return std::nullopt;
  return LabelBox{x + ink.left, y + ink.top, x + ink.right, y + ink.bottom};
}

// Writes a text of the map's own (title, header, help line, coordinate
// and locator labels); while the names are decluttered, no name covers it.
void Write(int x, int y, std::string_view text) {
  graphics::OutTextXY(x, y, text);
  Labels& labels = TheLabels();
  if (!labels.declutter) return;
  if (const std::optional<LabelBox> box = BoxOfText(x, y, text)) Take(labels.space, *box);
}

void DrawFrame(const OpenMap& m) {
  const MapFrame& f = m.geometry.frame;
  graphics::Rectangle(f.left - 1, f.top - 1, f.left + f.width + 1, f.top + f.height + 1);
}

void DrawTitle(const OpenMap& m) {
  graphics::SetTextStyle(graphics::kTriplexFont, graphics::kHorizDir, IsCga(m) ? 1 : 4);
  const std::string title = m.centreLocator.Text();
  Write((m.geometry.screenWidth - graphics::TextWidth(title)) / 2, 1, title);
}

void DrawHelpLine(const OpenMap& m) {
  const std::string help = settings::MessageText(settings::MessageId::MapKeys);
  const int w = m.geometry.screenWidth;
  if (IsCga(m)) {
    graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
    Write((w - graphics::TextWidth(help)) / 2, 191, help);
    return;
  }
  const MapFrame& f = m.geometry.frame;
  const int room = (m.geometry.screenHeight - f.top - f.height) / 2;
  int size = 5;
  for (; size > 1; --size) {
    graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, size);
    if (graphics::TextHeight("H") < room) break;
  }
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, size);
  Write((w - graphics::TextWidth(help)) / 2, m.geometry.screenHeight - 2 * graphics::TextHeight("H"), help);
}

void DrawHeaderLine(const OpenMap& m) {
  const MapFrame& f = m.geometry.frame;
  const int yb = IsCga(m) ? 3 : 20;
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  Write(f.left, yb + 6, kHeaderText);

  // The bar starts one pixel after the 128 pixels of the header text.
  const int start = f.left + 129;
  const int n = ScaleBarLength(m.geometry, m.window);
  graphics::Line(start, yb + 4, start, yb + 14);
  graphics::Line(start, yb + 9, start + n, yb + 9);
  graphics::Line(start + n, yb + 4, start + n, yb + 14);
  if (TheLabels().declutter) Take(TheLabels().space, {start, yb + 4, start + n, yb + 14});

  std::string credit = kCreditText;
  if (m.minPopStep != 0) credit += " - MinPop=" + std::to_string(50u * m.minPopStep);
  if (credit.size() > kHeaderCapacity) credit.resize(kHeaderCapacity);
  Write(f.left + f.width - graphics::TextWidth(credit), yb + 6, credit);
}

void DrawGrid(const OpenMap& m, uint8_t d) {
  const MapFrame& f = m.geometry.frame;
  graphics::SetColor(GridColour(m));
  graphics::SetLineStyle(graphics::kDottedLn, 0, 1);
  for (uint8_t e = 1; e < d; ++e) {
    const int x = f.left + VerticalGridOffset(m.geometry, e, d);
    graphics::Line(x, f.top - 1, x, f.top + f.height + 1);
    const int y = f.top + HorizontalGridOffset(m.geometry, e, d);
    graphics::Line(f.left - 1, y, f.left + f.width + 1, y);
  }
  graphics::SetLineStyle(graphics::kSolidLn, 0, 1);
  graphics::SetColor(settings::Current().TextColour);
}

void DrawCoordinateLabels(const OpenMap& m, uint8_t d) {
  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  graphics::SetUserCharSize(2, 3, 1, 1);
  for (uint8_t e = 0; e <= d; ++e) {
    if (!LabelledGridLine(e, d, m.geometry.driver)) continue;
    const auto lat = static_cast<uint16_t>(m.window.latLow + kSubsquareLat * e);
    const auto lon = static_cast<uint16_t>(m.window.lonLow + kSubsquareLon * e);
    const geo::StoredDms dms = geo::StoredToDms(lat, lon);

    const PixelPoint below = LongitudeLabelPosition(m.geometry, e, d);
    Write(below.x, below.y, text::TwoDigits(dms.lonDegrees) + kDegreeSign + text::TwoDigits(dms.lonMinutes) + "'");

    const PixelPoint right = LatitudeLabelPosition(m.geometry, e, d);
    Write(right.x, right.y, text::TwoDigits(dms.latDegrees) + kDegreeSign);
    Write(right.x, right.y + 8, text::TwoDigits(dms.latMinutes) + "'");
    Write(right.x, right.y + 16, text::TwoDigits(dms.latSeconds) + "''");
  }
}

void DrawLocatorLabels(const OpenMap& m, uint8_t d) {
  graphics::SetUserCharSize(1, 1, 1, 1);
  const int h = d / 2;
  for (int g = -h; g <= h; ++g) {
    for (int k = -h; k <= h; ++k) {
      const geo::Locator cell = geo::ShiftLocator(m.centreLocator, static_cast<int8_t>(g), static_cast<int8_t>(k));
      const PixelPoint p = LocatorLabelPosition(m.geometry, g, k, d);
      Write(p.x, p.y, cell.Text());
    }
  }
}

void DrawCross(const OpenMap& m, uint8_t d) {
  const PixelPoint p = Project(m.geometry, m.window, m.typedLatitude, m.typedLongitude);
  const CrossSize c = CrossOf(d, m.geometry.screenHeight);
  graphics::Line(p.x, p.y - c.arm, p.x, p.y + c.arm);
  graphics::Line(p.x - c.arm, p.y, p.x + c.arm, p.y);
  graphics::Line(p.x - c.diagonal, p.y - c.diagonal, p.x + c.diagonal, p.y + c.diagonal);
  graphics::Line(p.x - c.diagonal, p.y + c.diagonal, p.x + c.diagonal, p.y - c.diagonal);
}

void DrawMarker(const OpenMap& m, const towndb::PointRecord& p, PixelPoint at, uint8_t d) {
  const uint16_t h = m.geometry.screenHeight;
  switch (p.kind) {
    case 1:
    case 2:
    case 9:
      if (m.dotsMode) {
        graphics::Rectangle(at.x - 1, at.y - 1, at.x + 1, at.y + 1);
      } else {
        const int half = PopulationHalfHeight(p.value, d, h);
        const int wide = PopulationHalfWidth(half, m.geometry);
        graphics::Rectangle(at.x - wide, at.y - half, at.x + wide, at.y + half);
      }
      break;
    case 3:
      graphics::Circle(at.x, at.y, AreaRadius(p.value, d, h));
      break;
    case 4: {
      const int s = TriangleSize(d, h);
      graphics::MoveTo(at.x, at.y - s);
      graphics::LineTo(at.x - 2 * s, at.y + 3 * s);
      graphics::LineTo(at.x + 2 * s, at.y + 3 * s);
      graphics::LineTo(at.x, at.y - s);
      break;
    }
    default:
      break;
  }
}

// The names in order of importance, each where it keeps clear of the
// texts already written; a name that would not is left out.
void DrawDeclutteredNames(Labels& labels) {
  std::sort(labels.candidates.begin(), labels.candidates.end(), MoreImportant);
  for (const LabelCandidate& c : labels.candidates) {
    std::string name = towndb::ReadNameRecord(c.nameIndex).Name();
    name.erase(name.find_last_not_of(' ') + 1);  // the blanks that pad it draw nothing
    const std::optional<LabelBox> box = BoxOfText(c.at.x, c.at.y, name);
    if (!box || !IsFree(labels.space, *box)) continue;
    graphics::OutTextXY(c.at.x, c.at.y, name);
    Take(labels.space, *box);
  }
}

// The points file is sorted by latitude and positioned at the first record
// of the window's southern edge; the scan ends at the first record north of
// the window. Decluttered, the markers are drawn as the scan meets them and
// the names after them all.
void DrawTowns(const OpenMap& m, uint8_t d, uint32_t index) {
  Labels& labels = TheLabels();
  labels.candidates.clear();
  const bool localities = settings::Current().ShowLocalities;
  const uint32_t count = towndb::PointCount();
  uint32_t order = 0;
  while (index < count) {
    const towndb::PointRecord p = towndb::ReadNextPointRecord();
    ++index;
    if (p.latitude >= m.window.latHigh) break;
    if (!InsideWindow(m.window, p.latitude, p.longitude)) continue;
    if (!PassesFilters(p.kind, p.value, m.minPopStep, settings::Current().EntrySet)) continue;
    if (!localities && IsLocality(p.kind)) continue;
    const PixelPoint at = Project(m.geometry, m.window, p.latitude, p.longitude);
    DrawMarker(m, p, at, d);
    const PixelPoint label = NameLabelPosition(at, d);
    if (labels.declutter) {
      labels.candidates.push_back({ImportanceOf(p.kind, p.value, order++), label, p.nameIndex});
      continue;
    }
    // A positioned read of the names file; the points file keeps its place.
    const towndb::NameRecord name = towndb::ReadNameRecord(p.nameIndex);
    graphics::OutTextXY(label.x, label.y, name.Name());
  }
  if (labels.declutter) DrawDeclutteredNames(labels);
}

}  // namespace

void DrawMap() {
  const OpenMap& m = TheMap();
  graphics::SetColor(settings::Current().TextColour);
  graphics::SetBkColor(settings::Current().BackgroundColour);
  graphics::ClearDevice();
  DrawFrame(m);
  DrawGeographyLayer(m);
  DrawBoundariesLayer(m);
  Labels& labels = TheLabels();
  labels.declutter = m.mode != kDotMap && settings::Current().DeclutterNames;
  if (labels.declutter) ClearSpace(labels.space, m.geometry.frame, m.geometry.screenWidth, m.geometry.screenHeight);
  if (m.mode == kDotMap) {
    DrawDots();
    return;
  }
  const uint8_t d = GridCount(m.window);
  if (d <= 3) DrawTitle(m);
  DrawHelpLine(m);
  DrawHeaderLine(m);
  if (d > 1 && d < 11) DrawGrid(m, d);
  DrawCoordinateLabels(m, d);
  if (m.locatorLabels && d > 1 && d < 7) DrawLocatorLabels(m, d);

  graphics::SetTextStyle(graphics::kSmallFont, graphics::kHorizDir, 4);
  if (d > 5) graphics::SetUserCharSize(2, 3, 2, 3);
  // The bisection needs at least one record.
  const bool anyRecord = towndb::PointCount() != 0;
  const uint32_t first = anyRecord ? towndb::FindFirstAtLatitude(m.window.latLow) : 0;
  if (anyRecord) towndb::SeekPointRecord(first);
  if (m.mode == kMapByCoordinates && InsideWindow(m.window, m.typedLatitude, m.typedLongitude)) DrawCross(m, d);
  DrawTowns(m, d, first);
}

}  // namespace map
