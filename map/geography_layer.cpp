// Drawing the geography layer: the water filled row by row, then the lines
// of the file that meet the window, projected like the towns, clipped to
// the frame, with their line pattern running on from one segment to the
// next.
#include "map/geography_layer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "settings/messages.h"
#include "settings/settings.h"
#include "map/boundaries_layer.h"
#include "map/layer_lines.h"
#include "map/map_view.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "geography/geography.h"
#include "geography/geography_format.h"
#include "geography/water.h"

namespace map {
namespace {

constexpr int kNoticeY = 1;

// Shores solid (the water beside them tells which side is which), rivers
// on two colours one pixel in four, borders a long dash and a dot; on two
// colours the borders of the provinces a longer dash and those of the
// comuni a short one. None is the grid's two on, two off.
constexpr uint16_t kSolid = kSolidPattern;
constexpr uint16_t kOneInFour = 0x8888;
constexpr uint16_t kDashDot = 0xFF18;
constexpr uint16_t kLongDash = 0xFFF0;
constexpr uint16_t kShortDash = 0xF0F0;

struct LayerState {
  bool noticePending = true;  // a notice is due on the next map that cannot show the layer
  bool reported = false;      // the line on standard error is written once a run
  bool drawn = false;         // the layer is on this redraw's map
  geography::Lines lines;     // kept to reuse their memory from one redraw to the next
  std::vector<std::vector<double>> water;
};

LayerState& State() {
  static LayerState state;
  return state;
}

// As the towns are projected, but signed (lines run on beyond the window)
// and in fixed point with 32 bits of fraction: a multiplication a point
// instead of a division, rounding halves up.
struct Projection {
  int left, bottom;  // the pixel of the window's south-west corner
  int64_t xScale, yScale;  // pixels per second, times 2^32
  int32_t lonLow, latLow;
  static constexpr int64_t kHalf = int64_t{1} << 31;
  Projection(int left, int bottom, int width, int height, int32_t lonLow, int32_t lonSpan, int32_t latLow,
             int32_t latSpan)
      : left(left),
        bottom(bottom),
        xScale(std::llround(std::ldexp(static_cast<double>(width) / lonSpan, 32))),
        yScale(std::llround(std::ldexp(static_cast<double>(height) / latSpan, 32))),
        lonLow(lonLow),
        latLow(latLow) {}
  int X(const geography::GeoPoint& p) const {
    return left + static_cast<int>((int64_t{p.longitude - lonLow} * xScale + kHalf) >> 32);
  }
  int Y(const geography::GeoPoint& p) const {
    return bottom - static_cast<int>((int64_t{p.latitude - latLow} * yScale + kHalf) >> 32);
  }
};

bool WindowWrapped(const MapWindow& w) { return w.lonHigh < w.lonLow || w.latHigh < w.latLow; }

void ShowNotice(const OpenMap& m, geography::Availability availability) {
  LayerState& s = State();
  if (!s.reported) {
    dos::WriteStandardError("bruvex: the maps are drawn without geography: " + geography::GeographyFault());
    s.reported = true;
  }
  if (!s.noticePending) return;
  s.noticePending = false;
  const settings::MessageId id =
      availability == geography::Availability::Missing ? settings::MessageId::NoGeographyFile
                                                           : settings::MessageId::GeographyFileDamaged;
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  graphics::OutTextXY(m.geometry.frame.left, kNoticeY, settings::MessageText(id));
}

}  // namespace

LayerStyle StyleOfLayer(int driver, int textColour, int backgroundColour) {
  LayerStyle style;
  if (driver == graphics::kCga || driver == graphics::kHercMono) {
    style.colours = {1, 1, 1, 1, 1, 1, 1};
    style.shorePattern = kSolid;
    style.riverPattern = kOneInFour;
    style.borderPattern = kDashDot;
    style.provinceBorderPattern = kLongDash;
    style.comuneBorderPattern = kShortDash;
    style.ditherWater = true;
    return style;
  }
  style.colours = ColoursOfLayers(textColour, backgroundColour);
  style.shorePattern = kSolid;
  style.riverPattern = kSolid;
  style.borderPattern = kDashDot;
  return style;
}

// One dot in sixteen: every fourth pixel of every other row, in rows that
// alternate, so that no two dots touch and no line of the map looks alike.
bool WaterDotAt(int x, int y) { return y % 2 == 0 && x % 8 == (y / 2 % 2) * 4; }

namespace {

// The water's rows: every pixel row of the frame, at the latitude of its
// middle; a pixel is water when its middle is.
void FillWater(const OpenMap& m, const geography::Index& index, size_t level, const LayerStyle& style) {
  LayerState& s = State();
  const MapFrame& f = m.geometry.frame;
  const MapWindow& w = m.window;
  const int top = f.top, left = f.left;
  const int base = m.geometry.screenHeight - top - 1;  // the row of latLow
  const int lowest = std::min(top + f.height, base), highest = std::max(top, base - f.height);
  if (lowest < highest) return;
  const double latStep = double(w.latHigh - w.latLow) / f.height;
  const double lonPerPixel = double(w.lonHigh - w.lonLow) / f.width;
  const geography::Parallels rows{w.latLow + (base - lowest) * latStep, latStep, lowest - highest + 1,
                                  double(w.lonLow), w.lonHigh + lonPerPixel / 2};
  if (!geography::WaterOnParallels(index, level, s.lines, rows, s.water)) return;
  const int right = left + f.width;
  const double pixelsPerSecond = 1 / lonPerPixel;
  // The first column whose middle lies east of the longitude: ceil(left +
  // (lon - lonLow) / lonPerPixel), a multiplication a span end, and the
  // division itself only where the product lies so near a whole column
  // that the two might round apart.
  const auto ceiling = [](double at, double& fraction) {
    int whole = static_cast<int>(at);
    whole -= whole > at;
    fraction = at - whole;
    return fraction > 0 ? whole + 1 : whole;
  };
  const auto column = [&](double lon) {
    double fraction = 0;
    int at = ceiling(left + (lon - w.lonLow) * pixelsPerSecond, fraction);
    if (fraction < 1e-6 || fraction > 1 - 1e-6) at = ceiling(left + (lon - w.lonLow) / lonPerPixel, fraction);
    return std::clamp(at, left, right + 1);
  };
  graphics::SetColor(style.colours.waterFill);
  graphics::SetLineStyle(graphics::kSolidLn, 0, 1);
  for (int i = 0; i < rows.count; ++i) {
    const int y = lowest - i;
    const std::vector<double>& spans = s.water[size_t(i)];
    for (size_t k = 0; k + 1 < spans.size(); k += 2) {
      const int from = column(spans[k]);
      const int to = column(spans[k + 1]) - 1;
      if (from > to) continue;
      if (!style.ditherWater) {
        graphics::Line(from, y, to, y);
        continue;
      }
      for (int x = from; x <= to; ++x)
        if (WaterDotAt(x, y)) graphics::PutPixel(x, y, style.colours.waterFill);
    }
  }
}

enum class Pass : uint8_t { Shores, Rivers, Borders };

bool InPass(uint8_t kind, Pass pass, bool minorRivers) {
  switch (pass) {
    case Pass::Shores:
      return geography::format::IsShore(kind);
    case Pass::Rivers:
      return kind == static_cast<uint8_t>(geography::format::LineKind::MajorRiver) ||
             (minorRivers && kind == static_cast<uint8_t>(geography::format::LineKind::River));
    case Pass::Borders:
      return kind == static_cast<uint8_t>(geography::format::LineKind::Border);
  }
  return false;
}

}  // namespace

void DrawGeographyLayer(const OpenMap& m) {
  LayerState& s = State();
  s.drawn = false;
  if (!settings::Current().GeographyLayer || WindowWrapped(m.window)) return;
  const geography::Availability availability = geography::OpenGeography();
  if (availability != geography::Availability::Ready) {
    ShowNotice(m, availability);
    return;
  }
  const MapFrame& f = m.geometry.frame;
  const MapWindow& w = m.window;
  const double secondsPerPixel = double(w.latHigh - w.latLow) / f.height;
  const geography::GeoBox box{w.latLow, w.latHigh, w.lonLow, w.lonHigh};
  if (!geography::ReadGeography(box, secondsPerPixel, s.lines)) {
    // Damage found only now, in a tile this window needs.
    s.noticePending = true;
    ShowNotice(m, geography::OpenGeography());
    return;
  }
  s.noticePending = false;
  s.drawn = true;

  const LayerStyle style =
      StyleOfLayer(m.geometry.driver, settings::Current().TextColour, settings::Current().BackgroundColour);
  const geography::Index& index = geography::GeographyIndex();
  FillWater(m, index, geography::ChooseLevel(index, secondsPerPixel), style);

  const Projection at(f.left, m.geometry.screenHeight - f.top - 1, f.width, f.height, w.lonLow,
                      w.lonHigh - w.lonLow, w.latLow, w.latHigh - w.latLow);
  const LayerClip clip = ClipOfFrame(f);
  const bool dotMap = m.mode == kDotMap;
  const bool minorRivers = !dotMap && GridCount(w) <= kMinorRiversUpTo;
  // Borders last: where a border runs along a shore or a river, it shows.
  for (const Pass pass : {Pass::Shores, Pass::Rivers, Pass::Borders}) {
    if (pass == Pass::Rivers && dotMap) continue;
    const int colour = pass == Pass::Shores   ? style.colours.shore
                       : pass == Pass::Rivers ? style.colours.river
                                              : style.colours.nationalBorder;
    const uint16_t pattern = pass == Pass::Shores   ? style.shorePattern
                             : pass == Pass::Rivers ? style.riverPattern
                                                    : style.borderPattern;
    SetLayerPen(colour, pattern);
    for (const geography::Polyline& line : s.lines.polylines) {
      if (!InPass(line.kind, pass, minorRivers)) continue;
      const geography::GeoPoint* p = &s.lines.points[line.first];
      DrawLayerPolyline(line.count, [&](uint32_t i) { return PixelPoint{at.X(p[i]), at.Y(p[i])}; }, clip, pattern,
                        colour);
    }
  }
  graphics::SetLineStyle(graphics::kSolidLn, 0, 1);
  graphics::SetColor(settings::Current().TextColour);
}

bool GeographyDrawn() { return State().drawn; }

int GridColour(const OpenMap& m) {
  const int text = settings::Current().TextColour;
  const bool layered = State().drawn || BoundariesDrawn();
  if (!layered || m.geometry.driver == graphics::kCga || m.geometry.driver == graphics::kHercMono) return text;
  return ColoursOfLayers(text, settings::Current().BackgroundColour).grid;
}

void ToggleGeographyLayer() {
  settings::Current().GeographyLayer = !settings::Current().GeographyLayer;
  if (settings::Current().GeographyLayer) State().noticePending = true;
}

}  // namespace map
