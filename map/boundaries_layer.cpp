// Drawing the boundaries layer: the borders of the area file that meet the
// window, from its coarsest level fine enough for the map's scale,
// projected like the towns and clipped to the frame.
#include "map/boundaries_layer.h"

#include <cmath>
#include <string>

#include "geography/areas/areas.h"
#include "map/geography_layer.h"
#include "map/layer_lines.h"
#include "map/map_view.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "settings/messages.h"
#include "settings/settings.h"

namespace map {
namespace {

constexpr int kNoticeY = 1;  // right-aligned, clear of the geography's notice on the left
constexpr double kSecondsPerUnit = 3600.0 / 100000.0;  // a grid unit of the area file is 1e-5 degree
constexpr double kUnitsPerSecond = 100000.0 / 3600.0;

struct LayerState {
  bool noticePending = true;  // a notice is due on the next map that cannot show the layer
  bool reported = false;      // the line on standard error is written once a run
  bool drawn = false;         // the layer is on this redraw's map
  areas::Borders borders;     // kept to reuse their memory from one redraw to the next
};

LayerState& State() {
  static LayerState state;
  return state;
}

bool WindowWrapped(const MapWindow& w) { return w.lonHigh < w.lonLow || w.latHigh < w.latLow; }

// The window in degrees.
areas::DegreeBox BoxOfWindow(const MapWindow& w) {
  return {(w.latLow + geo::kStoredLatitudeOrigin) / 3600.0, (w.lonLow + geo::kStoredLongitudeOrigin) / 3600.0,
          (w.latHigh + geo::kStoredLatitudeOrigin) / 3600.0, (w.lonHigh + geo::kStoredLongitudeOrigin) / 3600.0};
}

// As the towns are projected, from grid units, signed: lines run on beyond
// the window.
struct Projection {
  double left, bottom;  // the pixel of the window's south-west corner
  double westSeconds, southSeconds;
  double xScale, yScale;  // pixels per second
  PixelPoint operator()(const areas::GridPoint& p) const {
    return {static_cast<int>(std::floor(left + (p.x * kSecondsPerUnit - westSeconds) * xScale + 0.5)),
            static_cast<int>(std::floor(bottom - (p.y * kSecondsPerUnit - southSeconds) * yScale + 0.5))};
  }
};

void ShowNotice(const OpenMap& m, areas::Availability availability) {
  LayerState& s = State();
  if (!s.reported) {
    dos::WriteStandardError("bruvex: the maps are drawn without boundaries: " + areas::AreaFault());
    s.reported = true;
  }
  if (!s.noticePending) return;
  s.noticePending = false;
  const settings::MessageId id = availability == areas::Availability::Missing ? settings::MessageId::NoBoundariesFile
                                                                             : settings::MessageId::BoundariesFileDamaged;
  const std::string text = settings::MessageText(id);
  graphics::SetTextStyle(graphics::kDefaultFont, graphics::kHorizDir, 1);
  const MapFrame& f = m.geometry.frame;
  graphics::OutTextXY(f.left + f.width - graphics::TextWidth(text), kNoticeY, text);
}

}  // namespace

void DrawBoundariesLayer(const OpenMap& m) {
  LayerState& s = State();
  s.drawn = false;
  if (!settings::Current().BoundariesLayer || m.mode == kDotMap || WindowWrapped(m.window)) return;
  const areas::Availability availability = areas::OpenAreas();
  if (availability != areas::Availability::Ready) {
    ShowNotice(m, availability);
    return;
  }
  const MapFrame& f = m.geometry.frame;
  const MapWindow& w = m.window;
  const double lonSpan = w.lonHigh - w.lonLow, latSpan = w.latHigh - w.latLow;
  const bool withComuni = GridCount(w) <= kComuniBordersUpTo;
  std::string fault;
  if (!areas::BordersInWindow(*areas::Areas(), BoxOfWindow(w), lonSpan / f.width * kUnitsPerSecond, withComuni,
                              s.borders, fault)) {
    // Damage found only now, in a tile this window needs.
    areas::MarkAreasDamaged(fault);
    s.noticePending = true;
    ShowNotice(m, areas::OpenAreas());
    return;
  }
  s.noticePending = false;
  s.drawn = true;

  const LayerStyle style =
      StyleOfLayer(m.geometry.driver, settings::Current().TextColour, settings::Current().BackgroundColour);
  const Projection at{static_cast<double>(f.left),
                      static_cast<double>(m.geometry.screenHeight - f.top - 1),
                      static_cast<double>(w.lonLow + geo::kStoredLongitudeOrigin),
                      static_cast<double>(w.latLow + geo::kStoredLatitudeOrigin),
                      f.width / lonSpan,
                      f.height / latSpan};
  const LayerClip clip = ClipOfFrame(f);
  struct Pass {
    areas::BorderKind kind;
    int colour;
    uint16_t pattern;
  };
  // The finer borders first, so that a coarser one over them shows; the
  // national border only where the geography does not draw its own.
  const Pass passes[] = {{areas::BorderKind::Comune, style.colours.comuneBorder, style.comuneBorderPattern},
                         {areas::BorderKind::Province, style.colours.provinceBorder, style.provinceBorderPattern},
                         {areas::BorderKind::National, style.colours.nationalBorder, style.borderPattern}};
  for (const Pass& pass : passes) {
    if (pass.kind == areas::BorderKind::National && GeographyDrawn()) continue;
    SetLayerPen(pass.colour, pass.pattern);
    for (const areas::BorderLine& line : s.borders.lines) {
      if (line.kind != pass.kind) continue;
      const areas::GridPoint* p = &s.borders.points[line.first];
      DrawLayerPolyline(line.count, [&](uint32_t i) { return at(p[i]); }, clip, pass.pattern, pass.colour);
    }
  }
  graphics::SetLineStyle(graphics::kSolidLn, 0, 1);
  graphics::SetColor(settings::Current().TextColour);
}

void ToggleBoundariesLayer() {
  settings::Current().BoundariesLayer = !settings::Current().BoundariesLayer;
  if (settings::Current().BoundariesLayer) State().noticePending = true;
}

bool BoundariesDrawn() { return State().drawn; }

}  // namespace map
