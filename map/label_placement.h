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
  uint64_t importance = 0;  // ImportanceOf: the smaller, the sooner placed
  PixelPoint at;            // where the name starts
  uint16_t nameIndex = 0;
};

// Towns by population, then lakes and islands by area, then peaks and
// passes by altitude, then localities, then any other kind; a value of 0
// counts as the 200 its marker is drawn with; ties in the order of the
// scan (order counts the records met), so that no two are equal.
uint64_t ImportanceOf(uint8_t kind, uint16_t value, uint32_t order);
bool MoreImportant(const LabelCandidate& a, const LabelCandidate& b);

// Kinds 6 to 8, the entries the map's H leaves out.
bool IsLocality(uint8_t kind);

// The pixels a redraw's texts have taken so far, one bit each, and where a
// name may go: the inside of the frame (the frame's lines excluded).
struct LabelSpace {
  LabelBox inside;
  int width = 0, height = 0;  // the screen's
  int wordsPerRow = 0;
  std::vector<uint64_t> taken;
};

// Nothing taken yet, on a screen of this size with this frame.
void ClearSpace(LabelSpace& space, const MapFrame& frame, int screenWidth, int screenHeight);

// Whether a name's box keeps one blank pixel from every box taken and from
// the frame's lines.
bool IsFree(const LabelSpace& space, const LabelBox& box);
// Takes the box's pixels on the screen.
void Take(LabelSpace& space, const LabelBox& box);

}  // namespace map
