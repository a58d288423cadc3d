// Names that do not overprint: the map's names taken in order of
// importance, each drawn only where its pixels keep clear of every text
// drawn before it and inside the frame (internal to map/). Pure
// arithmetic on boxes; the drawing measures the boxes with the kernel.
#pragma once

#include <cstdint>
#include <vector>

#include "map/map_geometry.h"

namespace map {

// Inclusive pixel bounds.
struct LabelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// A record whose name the map would write, and where.
struct LabelCandidate {
  uint8_t kind = 0;
  uint16_t value = 0;
  uint32_t order = 0;  // in the order of the town scan
  PixelPoint at;       // where the name starts
  uint16_t nameIndex = 0;
};

// Towns by population, then lakes and islands by area, then peaks and
// passes by altitude, then localities, then any other kind; a value of 0
// counts as the 200 its marker is drawn with; ties in the order of the
// scan, so that the result never depends on the sort.
bool MoreImportant(const LabelCandidate& a, const LabelCandidate& b);

// Kinds 6 to 8, the entries the map's H leaves out.
bool IsLocality(uint8_t kind);

// The texts a redraw has written so far, and where a name may go: the
// inside of the frame (the frame's lines excluded).
struct LabelSpace {
  LabelBox inside;
  std::vector<LabelBox> taken;
};

// Nothing taken yet, inside this frame.
void ClearSpace(LabelSpace& space, const MapFrame& frame);

// Whether a name's box keeps one blank pixel from every box taken and from
// the frame's lines.
bool IsFree(const LabelSpace& space, const LabelBox& box);
void Take(LabelSpace& space, const LabelBox& box);

bool Overlap(const LabelBox& a, const LabelBox& b);

}  // namespace map
